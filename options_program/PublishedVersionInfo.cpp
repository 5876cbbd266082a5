/*
 * Maps the published version document's elements to PublishedVersionInfoItem fields and picks this
 * product's item. Two tables of field names and member pointers drive both read and write, so each
 * text field is handled in one place and in one order. DownloadFrom, a list, is handled between
 * the two tables. SelectProductItem turns a load result and a table into either a copied item or a
 * problem text.
 */
#include "PublishedVersionInfo.h"

#include "TextCompare.h"

#include <cstring>

const char kPublishedVersionInfoFileName[] = "KorvaneLumivexVI.xml";
const char kPublishedVersionInfoPath[] = "/lmvx/KorvaneLumivexVI.xml";

namespace {

// Pairs an element name with a pointer to the DString member that holds it.
struct TextField {
    const char* name;
    DString PublishedVersionInfoItem::*field;
};

// Order matters because write emits the elements in this order, with DownloadFrom after this table
// and before the next.
const TextField kItemFieldsBeforeDownloads[] = {
    {"Name", &PublishedVersionInfoItem::Name},
    {"Code", &PublishedVersionInfoItem::Code},
    {"Version", &PublishedVersionInfoItem::Version},
    {"VersionName", &PublishedVersionInfoItem::VersionName},
    {"FileName", &PublishedVersionInfoItem::FileName},
    {"FileSize", &PublishedVersionInfoItem::FileSize},
    {"FileSig", &PublishedVersionInfoItem::FileSig},
    {"ReleaseNotesUrl", &PublishedVersionInfoItem::ReleaseNotesUrl},
};

const TextField kItemFieldsAfterDownloads[] = {
    {"LicenseFileText", &PublishedVersionInfoItem::LicenseFileText},
    {"LicenseFileHtml", &PublishedVersionInfoItem::LicenseFileHtml},
    {"LicenseFileRtf", &PublishedVersionInfoItem::LicenseFileRtf},
};

} // namespace

void PublishedVersionInfoItem::read(const CXmlReader& reader, const int range[2])
{
    for (const TextField& f : kItemFieldsBeforeDownloads)
        reader.getField(range, f.name, this->*f.field);
    reader.readDownloadFromField(range, DownloadFrom);
    for (const TextField& f : kItemFieldsAfterDownloads)
        reader.getField(range, f.name, this->*f.field);
}

void PublishedVersionInfoItem::write(CXmlWriter& writer) const
{
    for (const TextField& f : kItemFieldsBeforeDownloads)
        writer.writeElement(f.name, (this->*f.field).str());
    writer.writeElement("DownloadFrom", DownloadFrom);
    for (const TextField& f : kItemFieldsAfterDownloads)
        writer.writeElement(f.name, (this->*f.field).str());
}

CPublishedVersionInfo::~CPublishedVersionInfo() = default;

void CPublishedVersionInfo::readTableFields(const CXmlReader& reader, const int range[2])
{
    reader.getField(range, "StartDate", StartDate);
    reader.getField(range, "UpdaterVersionNeeded", UpdaterVersionNeeded);
    reader.getField(range, "NewUpdaterUrl", NewUpdaterUrl);
    reader.readSpanField(range, Span);
    reader.getField(range, "Overrides", Overrides);
}

void CPublishedVersionInfo::writeTableFields(CXmlWriter& writer) const
{
    writer.writeElement("StartDate", StartDate.str());
    writer.writeElement("UpdaterVersionNeeded", UpdaterVersionNeeded.str());
    writer.writeElement("NewUpdaterUrl", NewUpdaterUrl.str());
    writer.writeElement("Span", Span);
    writer.writeElement("Overrides", Overrides.str());
}

// The letter != 0 test matters because strchr finds the terminating zero, so without it a zero
// letter would match the first item.
const PublishedVersionInfoItem* CPublishedVersionInfo::findItemWithCode(char letter) const
{
    for (int i = 0; i < count(); ++i) {
        if (std::strchr((*this)[i].Code.str(), letter) && letter != 0)
            return &(*this)[i];
    }
    return nullptr;
}

int SelectProductItem(const CPublishedVersionInfo& info, int loadResult,
                      PublishedVersionInfoItem& item, DString& problem)
{
    // Cleared first, so success leaves problem empty.
    problem.clear();
    if (loadResult != 0) {
        problem = "The published version information could not be read.";
        return -1;
    }
    const PublishedVersionInfoItem* found = info.findItemWithCode(kProductCodeLetter);
    if (!found) {
        problem = "The published version information lists no release of this product.";
        return -1;
    }
    if (found->Version.isBlank()) {
        problem = "The published version information gives no version for this product.";
        return -1;
    }
    // The item is copied only after every check has passed, so on any failure the caller's item is
    // left unchanged.
    item = *found;
    return 0;
}
