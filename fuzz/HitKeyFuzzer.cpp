// Hit-key texts as the registry holds them.
//
// Input: any text.
// Properties: a key is a digit, a letter, Space, Backspace or none; its text form parses back
// to the same key.
#include "FuzzCheck.h"
#include "PluginHitKey.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = InputText(data, size);
    PluginHitKey key;
    key.Parse(text.c_str());
    FUZZ_CHECK(key.keyCode == 0 || key.keyCode == PluginHitKey::kSpace || key.keyCode == PluginHitKey::kBackspace ||
                   IsAsciiAlnum(static_cast<char>(key.keyCode)),
               text);
    DString formatted;
    key.Format(formatted);
    PluginHitKey again;
    again.Parse(formatted.str());
    FUZZ_CHECK(again.keyCode == key.keyCode && again.ctrl == key.ctrl && again.shift == key.shift &&
                   again.alt == key.alt,
               text + " -> " + formatted.str());
    return 0;
}
