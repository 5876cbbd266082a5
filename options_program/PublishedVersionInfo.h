#pragma once
// The published version information: the maker's XML document that lists the current release
// of each product ("KorvaneLumivexVI.xml"), read as a table of items. It comes from the web, so
// a document that does not parse or lists no item for this product is a failure, never "no
// newer version".

#include "DString.h"
#include "DStringList.h"
#include "XmlTableOfItems.h"

// The document's file name and its path on the maker's web site.
extern const char kPublishedVersionInfoFileName[];
extern const char kPublishedVersionInfoPath[];
// The letter in the Code of this product's item.
const char kProductCodeLetter = 'H';

// One product's release. Every field is UTF-8 text, empty in a new item.
struct PublishedVersionInfoItem {
    DString Name;
    DString Code;            // product code letters
    DString Version;         // dotted numbers: major, minor, build
    DString VersionName;
    DString FileName;        // installer file name
    DString FileSize;
    DString FileSig;
    DString ReleaseNotesUrl;
    DStringList DownloadFrom; // download folder addresses
    DString LicenseFileText;
    DString LicenseFileHtml;
    DString LicenseFileRtf;

    // Each field from the element of its name in range (ASCII case ignored): a missing element
    // keeps the field, a blank one empties it. DownloadFrom is emptied, then split at blanks,
    // tabs and line breaks with '"' quoting.
    void read(const CXmlReader& reader, const int range[2]);
    // The non-blank fields as elements.
    void write(CXmlWriter& writer) const;
};

class CPublishedVersionInfo : public CXmlTableOfItems<PublishedVersionInfoItem> {
public:
    CPublishedVersionInfo() = default;
    ~CPublishedVersionInfo() override;

    const char* getRootName() const override { return "KorvaneVersionInfo"; }
    // StartDate, UpdaterVersionNeeded, NewUpdaterUrl, Span and Overrides from the root's range.
    void readTableFields(const CXmlReader& reader, const int range[2]) override;
    // The same fields; blank texts skipped, Span always written in decimal.
    void writeTableFields(CXmlWriter& writer) const override;

    // The first item (document order) whose Code contains letter (case-sensitive); null when
    // none.
    const PublishedVersionInfoItem* findItemWithCode(char letter) const;

    DString StartDate;
    int Span = 0; // decimal, or hexadecimal after "0x"
    DString UpdaterVersionNeeded;
    DString NewUpdaterUrl;
    DString Overrides;
};

// This product's item of a table that load answered loadResult for: 0 with item set; -1 with
// problem set (item unchanged) when the document did not load, lists no item whose Code holds
// kProductCodeLetter, or that item has no version.
int SelectProductItem(const CPublishedVersionInfo& info, int loadResult,
                      PublishedVersionInfoItem& item, DString& problem);

// Loads the downloaded document and selects this product's item as SelectProductItem does;
// the problem is also written to the debug log. Windows only.
int ReadProductVersionItem(const char* fileName, PublishedVersionInfoItem& item,
                           DString& problem);
