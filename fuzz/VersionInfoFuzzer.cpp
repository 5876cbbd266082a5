// The published version information as the options program downloads it.
//
// Input: the document's bytes.
// Properties: a document that does not load leaves the table empty, and selecting this
// product's item from a failed load or a table without it reports a problem and leaves the
// item unchanged; a selected item is the table's item with the product's letter and a version.
#include "FuzzCheck.h"
#include "PublishedVersionInfo.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPublishedVersionInfo info;
    const int loaded = info.loadText(reinterpret_cast<const char*>(data), static_cast<int64>(size));
    if (loaded != 0)
        FUZZ_CHECK(info.count() == 0, "a document that does not load leaves no items");

    PublishedVersionInfoItem item;
    item.Name = "untouched";
    DString problem;
    const int selected = SelectProductItem(info, loaded, item, problem);
    const PublishedVersionInfoItem* found = info.findItemWithCode(kProductCodeLetter);
    if (selected != 0) {
        FUZZ_CHECK(std::strcmp(item.Name.str(), "untouched") == 0 && item.Version.isBlank(), "a failure reports no item");
        FUZZ_CHECK(!problem.isBlank(), "a failure says why");
        FUZZ_CHECK(loaded != 0 || !found || found->Version.isBlank(), "an item with a version is selected");
        return 0;
    }
    FUZZ_CHECK(loaded == 0 && found && problem.isBlank(), "only a loaded table's item is selected");
    FUZZ_CHECK(std::strchr(item.Code.str(), kProductCodeLetter) && !item.Version.isBlank(), "the item is this product's release");

    CXmlWriter writer;
    info.writeTable(writer);
    return 0;
}
