/*
 * Pure text rules the update check applies to downloaded data. Dotted versions are compared piece
 * by piece as numbers, and web addresses and installer names are accepted only in narrow forms
 * before they become the download or release notes address. Each refusal leaves the address empty
 * and the reason in problem.
 */
#include "UpdateRules.h"

#include "DStringList.h"
#include "DUrl.h"
#include "PublishedVersionInfo.h"
#include "TextCompare.h"

#include <cstring>

// Only the first three pieces count, so "1.20.1053.7" compares as 1.20.1053. A null text is read
// as an empty one.
ReleaseVersion ReleaseVersion::FromText(const char* dotted)
{
    DStringList pieces;
    pieces.appendTokens(dotted ? dotted : "", '.', false);
    ReleaseVersion version;
    version.major = pieces.itemAsInt(0);
    version.minor = pieces.itemAsInt(1);
    version.build = pieces.itemAsInt(2);
    return version;
}

// Pieces compare as numbers, not text: 1.9.500 is older than 1.10.0 because minor 9 < 10.
bool ReleaseVersion::operator<(const ReleaseVersion& other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    return build < other.build;
}

bool IsNewerRelease(const char* installed, const char* released)
{
    return ReleaseVersion::FromText(installed) < ReleaseVersion::FromText(released);
}

namespace {

// Refuses space, every byte below it and DEL; bytes of 0x80 and above pass, so UTF-8 names are
// allowed.
bool HasBlankOrControl(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= ' ' || *p == 0x7F)
            return true;
    return false;
}

} // namespace

// Blanks, control bytes and backslashes are rejected before parsing. The split must succeed and
// yield a host, and the scheme is matched with its "://" in any case.
bool IsWebAddress(const char* address)
{
    if (!address || HasBlankOrControl(address) || std::strchr(address, '\\'))
        return false;
    DString scheme, host, path, port;
    if (DUrl(address).split(scheme, host, path, port) != 0 || host.isEmpty())
        return false;
    return CompareNoCase(scheme.str(), "http://") == 0 || CompareNoCase(scheme.str(), "https://") == 0;
}

bool IsBareFileName(const char* name)
{
    // ".." is refused anywhere in the name, even inside "a..b".
    if (!name || !*name || HasBlankOrControl(name) || std::strstr(name, ".."))
        return false;
    // These characters would add a path segment, a drive, a query, a fragment or a percent escape
    // to the joined address.
    return std::strpbrk(name, "/\\:?#%") == nullptr;
}

bool MakeDownloadAddress(const PublishedVersionInfoItem& item, DString& address, DString& problem)
{
    address.clear();
    problem.clear();
    // Only the first DownloadFrom entry is ever considered.
    const char* folder = item.DownloadFrom.item(0);
    if (!IsWebAddress(folder)) {
        problem << "The download address is not an http or https address: " << folder;
        return false;
    }
    if (!IsBareFileName(item.FileName.str())) {
        problem << "The installer's file name is not a plain file name: " << item.FileName;
        return false;
    }
    DString joined(folder);
    joined.appendPath(item.FileName.str());
    // The address is set only after both checks pass, so a refusal leaves it empty.
    address = joined;
    return true;
}

bool MakeReleaseNotesAddress(const PublishedVersionInfoItem& item, DString& address, DString& problem)
{
    address.clear();
    problem.clear();
    if (!IsWebAddress(item.ReleaseNotesUrl.str())) {
        problem << "The release notes address is not an http or https address: " << item.ReleaseNotesUrl;
        return false;
    }
    address = item.ReleaseNotesUrl;
    return true;
}
