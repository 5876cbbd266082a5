// One HTTP GET with the plug-in's request settings.
#include "PluginOptions.h"

#include "DWString.h"
#include "DebugLog.h"
#include "HttpWinInetRequest.h"

namespace {

// INTERNET_FLAG_RELOAD, INTERNET_FLAG_NO_CACHE_WRITE, INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP,
// INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS and INTERNET_FLAG_PRAGMA_NOCACHE.
const uint32 kHitDataRequestFlags = 0x8400C100;
const int32 kHitDataTimeoutMs = 5000;
const int32 kLargestHitDataAnswer = 0x100000;

} // namespace

bool KrvHitlumePluginOptions::HttpGetText(const wchar_t* url, DString& out) const
{
    CHttpRequestInfo info;
    info.url.assign(url != nullptr ? url : L"");
    info.userAgent.assign(L"krvhitlume.api");
    info.requestFlags = kHitDataRequestFlags;
    info.securityFlags = InternetSecurityFlags;
    info.timeoutMs = kHitDataTimeoutMs;
    info.maxBytes = kLargestHitDataAnswer;
    if (!HttpWinInetRequest::Get(info))
        return false;
    // A redirect or an error page is never hit data, whatever the transport made of it.
    if (info.statusCode >= 300) {
        DebugLog("HTTP status refused:", info.statusCode);
        return false;
    }
    out = info.result;
    return true;
}

bool KrvHitlumePluginOptions::HttpGetText(const char* url, DString& out) const
{
    DWString wide;
    wide.assign(url != nullptr ? url : "", -1);
    return HttpGetText(wide.str(), out);
}
