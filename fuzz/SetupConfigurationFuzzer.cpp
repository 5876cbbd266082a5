// The setup engine's readers of outside text: a configuration file "krvsetup_*.xml", the check of
// the names it gives, and the version texts of Version.xml and the registry.
#include "FuzzCheck.h"
#include "SetupItem.h"
#include "SetupNames.h"
#include "VersionParsing.h"
#include "XmlReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    CXmlReader reader;
    if (reader.parse(text.data(), static_cast<int64>(text.size()), nullptr)) {
        SetupItem item;
        const int result = item.read(reader);
        FUZZ_CHECK(result == 0 || result == -1, "read answers 0 or -1");
        FUZZ_CHECK(result != 0 || !item.packageName.isBlank(), "an accepted item names its package");
        item.mapEdition();
        FUZZ_CHECK(!item.msiUpgradeCode.isBlank(), "the edition mapping leaves no blank code");
        DString description;
        item.describe(description);
        SetupItem copy;
        copy = item;
        FUZZ_CHECK(copy.dependencies.count() == item.dependencies.count(), "a copy keeps the dependencies");
    }

    // The input's bytes as one name (each byte one character): a name the check lets through has
    // no stream or drive colon and no ".." component.
    std::wstring name;
    for (size_t i = 0; i < size && data[i] != 0; ++i)
        name += static_cast<wchar_t>(data[i]);
    if (IsContainedName(name.c_str())) {
        FUZZ_CHECK(name.find(L':') == std::wstring::npos, "a contained name has no colon");
        const std::wstring framed = L"\\" + name + L"\\";
        for (const wchar_t* up : {L"\\..\\", L"\\../", L"/..\\", L"/../"})
            FUZZ_CHECK(framed.find(up) == std::wstring::npos, "a contained name has no .. component");
    }

    int32 version[4];
    ParseFourPartVersion(version, text.c_str());
    EngineVersionInfo record{};
    ParseVersionText(record, text.c_str());
    KorvaneVersionImage image(record);
    EngineVersionInfo fromXml{};
    if (ReadVersionXmlText(fromXml, text.c_str()))
        FUZZ_CHECK(fromXml.versionName[sizeof fromXml.versionName - 1] == 0, "the version name stays terminated");
    return 0;
}
