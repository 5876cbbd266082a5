#pragma once
// The update check's rules on text: comparing the installed and the released version, and the
// web addresses taken from the downloaded version information. The document comes from the web,
// so an address is used only when it is an absolute http or https URL and an installer name
// only when it is a bare file name; anything else is refused with a reason, never launched.

#include "DString.h"

struct PublishedVersionInfoItem;

// A dotted version: the first three pieces of the text split at '.' (blank pieces skipped); a
// missing, empty or blank piece is -1.
struct ReleaseVersion {
    int minor = -1;
    int major = -1;
    int build = -1;

    static ReleaseVersion FromText(const char* dotted);
    // By major, then minor, then build.
    bool operator<(const ReleaseVersion& other) const;
};

// released is newer than installed (an empty installed version is older than any release).
bool IsNewerRelease(const char* installed, const char* released);

// An absolute "http://" or "https://" URL (scheme in any case) with a host, and no blank,
// control character or backslash anywhere.
bool IsWebAddress(const char* address);
// A name that can only be the last segment of a URL path: not empty, no '/', '\', ':', '?',
// '#', '%', no blank or control character, and no "..".
bool IsBareFileName(const char* name);

// The release's installer address: its first DownloadFrom folder joined with its FileName by a
// '/' (none doubled). True with address set when both parts pass the checks; false with the
// reason in problem (address emptied) otherwise.
bool MakeDownloadAddress(const PublishedVersionInfoItem& item, DString& address, DString& problem);
// The release notes address: true with address set when ReleaseNotesUrl is a web address;
// false with the reason in problem (address emptied) otherwise.
bool MakeReleaseNotesAddress(const PublishedVersionInfoItem& item, DString& address, DString& problem);
