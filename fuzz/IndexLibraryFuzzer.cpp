// The index library file and the engine's configuration table files, both read from outside.
//
// Input: a file's bytes (up to the first NUL).
// Properties: each parser answers 0 or -1; a library read from either form holds every index
// name and every index path once (ignoring case), and each lookup finds its own item.
#include "ConfigTables.h"
#include "FuzzCheck.h"
#include "IndexLibraryDocument.h"
#include "InternalIndexLibrary.h"

#include <string>

namespace {

void CheckLibrary(CInternalIndexLibrary& library, int result)
{
    FUZZ_CHECK(result == 0 || result == -1, "result " + std::to_string(result));
    for (int i = 0; i < library.count(); ++i) {
        const IndexLibraryItem& item = library.items[i];
        for (int k = i + 1; k < library.count(); ++k) {
            FUZZ_CHECK(!SameIndexText(item.IndexName.str(), library.items[k].IndexName.str()), "a name twice");
            FUZZ_CHECK(!SameIndexText(item.IndexPath.str(), library.items[k].IndexPath.str()), "a path twice");
        }
        FUZZ_CHECK(library.findName(item.IndexName.str()) == i, "name lookup of item " + std::to_string(i));
        FUZZ_CHECK(library.findPath(item.IndexPath.str()) == i, "path lookup of item " + std::to_string(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = InputText(data, size);
    DStringList lines;
    lines.setLines(DString(text.c_str()), true);

    // Kept between inputs: a library's lookups are costly to make and cheap to empty.
    static CInternalIndexLibrary fromXml;
    fromXml.clear();
    CheckLibrary(fromXml, fromXml.parseXml(text.c_str(), "C:\\Libraries\\lib.xml"));
    static CInternalIndexLibrary fromText;
    fromText.clear();
    CheckLibrary(fromText, fromText.parseText(lines, "C:\\Libraries\\lib.txt"));

    CFileSplittingRules rules;
    FUZZ_CHECK(rules.parseLines(lines) != 0 || rules.count() <= lines.count(), "more rules than lines");
    CTextFieldTable fields;
    fields.parseLines(lines);
    CUserThesaurus thesaurus;
    thesaurus.parseLines(lines);
    CMacroTable macros;
    macros.parseText(DString(text.c_str()));
    CMappingTable mappings;
    const int mapped = mappings.parseLines(lines);
    FUZZ_CHECK((mapped == 0) == (mappings.count() > 0), "mapping result and count disagree");
    return 0;
}
