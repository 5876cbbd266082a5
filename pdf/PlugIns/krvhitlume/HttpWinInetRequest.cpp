/*
 * Performs one GET over WinInet for a CHttpRequestInfo record, trying a local protocol handler
 * first, and fills the record's result, status, headers and error fields. Get clears the record,
 * opens the shared session on first use, cracks the URL, connects and opens the request. It then
 * reads status, body and raw headers, and turns a status of 300 or more or a failed read into an
 * error. Redirects are never followed, because RequestFlagsFor always adds
 * INTERNET_FLAG_NO_AUTO_REDIRECT.
 */
#include "HttpWinInetRequest.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "SystemMessage.h"
#include "TextCompare.h"
#include "UrlForLog.h"
#include "WinInetHttp.h"

#include <cstring>

namespace {

const char* const kDefaultUserAgent = "Korvane Utility";
const char* const kBlankAgentFallback = "KorvaneUtility";
// The response headers are read into at most this many characters.
const DWORD kMaxHeaderUnits = 0x10000;

// The WinInet session serves every request of the process with the agent and time-outs of the
// first. It is never closed: WinInet handles must not be closed while the module unloads.
WinInetHttp::CInternetHandle& Session()
{
    // The session is created on the first call and never deleted, so no destructor closes the
    // handle during unload.
    static WinInetHttp::CInternetHandle* const session = new WinInetHttp::CInternetHandle;
    return *session;
}

void OpenSession(const CHttpRequestInfo& info)
{
    // A blank user agent is replaced by the fallback text rather than sent as blank.
    const DWString agent = info.userAgent.isBlank() ? DWString(kBlankAgentFallback) : info.userAgent;
    DebugLog(L"InternetOpen", agent.str());
    WinInetHttp::CInternetHandle& session = Session();
    HINTERNET h = InternetOpenW(agent.str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    // Time-outs are set only when the handle attached and a time-out was given; 0 leaves them
    // unset.
    if (session.Attach(h, "InternetOpen") && info.timeoutMs != 0)
        session.SetTimeouts(info.timeoutMs);
}

DString UrlForLog(const DWString& url)
{
    // The wide URL is turned into narrow text first, as AppendUrlForLog takes narrow text.
    DString utf8(url.str());
    DString masked;
    AppendUrlForLog(masked, utf8.str());
    return masked;
}

// The first error of handle, when it has one, becomes the record's error.
void TakeError(CHttpRequestInfo& info, const WinInetHttp::CInternetHandle& handle)
{
    if (handle.errorCode() == 0 && handle.errorText().isEmpty())
        return;
    // When the handle holds an error, errorText becomes non-empty, so the SetError call that
    // follows only logs it instead of reading GetLastError.
    info.errorText = DString(handle.errorText().str());
    info.errorCode = static_cast<int32>(handle.errorCode());
}

int32 QueryStatusCode(WinInetHttp::CRequest& request)
{
    DWORD status = 0;
    // size is in and out: WinInet writes the number of bytes used back into it.
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request.GetHandle(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr)) {
        request.queryError = GetLastError();
        DebugLog("HttpQueryInfo status failed", request.queryError);
        // A failed query gives status 0, which Get treats as below 300, so the request is then
        // judged by the body read alone.
        return 0;
    }
    DebugLog("Status: ", static_cast<uint32>(status));
    return static_cast<int32>(status);
}

// One response header (HTTP_QUERY_*) into out, or the raw headers; the buffer starts at 4096
// characters and doubles while the answer does not fit, up to kMaxHeaderUnits.
bool QueryHeader(WinInetHttp::CRequest& request, DWORD query, DWString& out)
{
    out.clear();
    // Sizes tried are 4096, 8192, 16384, 32768 and 65536 characters, so there are five tries at
    // most.
    for (DWORD units = 4096; units <= kMaxHeaderUnits; units *= 2) {
        out.clearAndReserve(units);
        // WinInet takes and returns the size in bytes, so it is converted from characters and
        // back.
        DWORD bytes = units * sizeof(wchar_t);
        if (HttpQueryInfoW(request.GetHandle(), query, out.data(), &bytes, nullptr)) {
            out.setLength(static_cast<ptrdiff_t>(bytes / sizeof(wchar_t)));
            return true;
        }
        request.queryError = GetLastError();
        // Any error other than a too-small buffer, or a needed size past the cap, ends the loop,
        // and out is left empty.
        if (request.queryError != ERROR_INSUFFICIENT_BUFFER || bytes / sizeof(wchar_t) > kMaxHeaderUnits)
            break;
    }
    out.clear();
    return false;
}

bool IsUrlHeader(const char* line, int64 length)
{
    // Only the name prefix is compared, ignoring case, so "location: ..." matches too; the length
    // test keeps a shorter line from being read past its end.
    for (const char* name : {"Location:", "Content-Location:"}) {
        const int64 n = static_cast<int64>(std::strlen(name));
        if (length >= n && EqualNoCase(line, name, n))
            return true;
    }
    return false;
}

// Secret header values masked, and user information in the URLs of Location headers.
void LogResponseHeaders(const DWString& headers)
{
    if (!IsDebugLogOn())
        return;
    const DString utf8(headers.str());
    DString text("Headers:\n");
    const char* start = utf8.str();
    // Lines are split at any run of CR and LF characters, so blank lines are skipped.
    while (*start) {
        const char* end = start + std::strcspn(start, "\r\n");
        DString line;
        line.append(start, end - start);
        if (IsUrlHeader(line.str(), line.length())) {
            // colon is never null here, because the matched header name ends with ':'.
            const char* colon = std::strchr(line.str(), ':');
            text.append(line.str(), colon + 1 - line.str());
            AppendUrlForLog(text, colon + 1);
        } else {
            AppendHeadersForLog(text, line.str());
        }
        text << "\n";
        start = end + std::strspn(end, "\r\n");
    }
    DebugLog(text.str());
    DebugLog("\n------------\n\n");
}

// A redirect or an error status fails the request; the body stays in info.result for the log.
void SetStatusError(CHttpRequestInfo& info, WinInetHttp::CRequest& request)
{
    DString text;
    // Statuses from 300 to 399 reach here because auto-redirect is off; the Location value is
    // added when the header can be read.
    if (info.statusCode < 400) {
        text << "Redirect not followed: HTTP status " << info.statusCode;
        DWString location;
        if (QueryHeader(request, HTTP_QUERY_LOCATION, location)) {
            text << ", Location: ";
            AppendUrlForLog(text, DString(location.str()).str());
        }
    } else {
        text << "HTTP status " << info.statusCode;
    }
    info.errorText = text;
    info.errorCode = info.statusCode;
    DebugLog(text.str());
}

}  // namespace

CHttpRequestInfo::CHttpRequestInfo() : userAgent(kDefaultUserAgent) {}

CHttpRequestInfo::~CHttpRequestInfo() = default;

void CHttpRequestInfo::SetError(const char* operation, const char* detail)
{
    // An error already recorded, such as one taken by TakeError, is kept and only logged.
    if (!errorText.isEmpty()) {
        DebugLog("Failed", operation, detail, errorText.str());
        return;
    }
    // Read first on this path, before the calls below can overwrite the thread's last error.
    const uint32 lastError = GetLastError();
    if (lastError != 0) {
        // A known WinInet error name is preferred; an empty name falls back to the system message
        // text.
        const char* name = GetInternetErrorName(static_cast<int>(lastError));
        if (*name) {
            errorText = name;
        } else {
            GetSystemMessage(lastError, errorText);
            errorText.trimRight();
        }
        errorText << " (";
        errorText.appendHex(lastError);
        errorText << ") ";
    }
    DWString response;
    uint32 responseCode = 0;
    // Any last-response text is appended with its code in hexadecimal.
    if (WinInetHttp::GetLastResponse(response, responseCode)) {
        errorText << DString(response.str()) << " (";
        errorText.appendHex(responseCode);
        errorText << ")";
    }
    // The last error wins; the response code is used only when GetLastError gave 0, and both 0
    // give errorCode 0.
    errorCode = static_cast<int32>(lastError != 0 ? lastError : responseCode);
    DString line("Failed: ");
    line << TextOrEmpty(operation) << "(" << TextOrEmpty(detail) << ")";
    DebugLog(line.str());
    DebugLog(errorText.str());
}

uint32 HttpWinInetRequest::RequestFlagsFor(uint32 requestFlags, uint32 securityFlags, bool httpsUrl)
{
    // Secure and certificate flags from the caller are cleared first, then set only from the URL
    // scheme and securityFlags, so an http URL never carries INTERNET_FLAG_SECURE.
    uint32 flags = requestFlags & ~static_cast<uint32>(INTERNET_FLAG_SECURE | INTERNET_FLAG_IGNORE_CERT_CN_INVALID |
                                                       INTERNET_FLAG_IGNORE_CERT_DATE_INVALID);
    if (httpsUrl)
        flags |= INTERNET_FLAG_SECURE;
    flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (securityFlags & SECURITY_FLAG_IGNORE_CERT_CN_INVALID)
        flags |= INTERNET_FLAG_IGNORE_CERT_CN_INVALID;
    if (securityFlags & SECURITY_FLAG_IGNORE_CERT_DATE_INVALID)
        flags |= INTERNET_FLAG_IGNORE_CERT_DATE_INVALID;
    return flags;
}

bool HttpWinInetRequest::Get(CHttpRequestInfo& info)
{
    CDebugLogScope scope("HttpWinInetRequest::Get()");
    // Only the certificate-related security flags are passed on, and any one of them makes the
    // request ignore certificate errors.
    const uint32 relaxable = info.securityFlags & WinInetHttp::kCertificateSecurityFlags;
    info.ignoreCertificateErrors = relaxable != 0;
    // Every output field is reset, so nothing from an earlier call on the same record survives a
    // failure.
    info.errorText.clear();
    info.result.clear();
    info.responseHeaders.clear();
    info.errorCode = 0;
    info.statusCode = 0;
    if (info.securityFlags != 0)
        DebugLog("Security Flags: ", info.securityFlags);

    int32 returnCode = 0;
    // A local protocol answer ends the request before any network work; only NotOffered goes on to
    // WinInet.
    switch (TryLocalProtocolGet(info.url.str(), info.result, info.maxBytes, returnCode)) {
    case LocalProtocolAnswer::Succeeded:
        return true;
    case LocalProtocolAnswer::Failed:
        // A 200 that still failed means the handler gave more than maxBytes; any other code is
        // reported as answered.
        info.errorText = returnCode == 200 ? "Local protocol library gave more data than allowed: answer "
                                           : "Local protocol library answered ";
        info.errorText << returnCode;
        info.errorCode = returnCode;
        DebugLog(info.errorText.str());
        return false;
    case LocalProtocolAnswer::NotOffered:
        break;
    }

    // The session is opened on first use with this record's agent and time-out, which later
    // requests share.
    if (!Session().IsOpen())
        OpenSession(info);

    WinInetHttp::CUrlComponents url;
    if (!url.Crack(info.url.str())) {
        info.SetError("Parse URL", UrlForLog(info.url).str());
        return false;
    }
    const uint32 requestFlags = RequestFlagsFor(info.requestFlags, info.securityFlags,
                                                url.schemeNumber == INTERNET_SCHEME_HTTPS);
    DebugLog("Request Flags:  ", requestFlags);
    DebugLog(L"Host: ", url.host.str());
    DebugLog("Port: ", url.port);
    if (!url.user.isBlank())
        DebugLog(L"User: ", url.user.str());
    if (!url.password.isBlank())
        DebugLog("Password: ********");

    WinInetHttp::CConnection connection;
    connection.host = url.host;
    connection.user = url.user;
    connection.password = url.password;
    connection.flags = requestFlags;
    connection.port = static_cast<uint32>(url.port);
    connection.parentHandle = Session().GetHandle();
    HINTERNET h = InternetConnectW(connection.parentHandle, connection.host.str(),
                                   static_cast<INTERNET_PORT>(connection.port),
                                   connection.user.isEmpty() ? nullptr : connection.user.str(),
                                   connection.password.isEmpty() ? nullptr : connection.password.str(),
                                   INTERNET_SERVICE_HTTP, connection.flags, connection.context);
    // The connection's own error is taken first, so SetError then only logs it.
    if (!connection.Attach(h, "InternetConnect")) {
        TakeError(info, connection);
        info.SetError("Connect", UrlForLog(info.url).str());
        return false;
    }
    DebugLog(L"Connected OK to host", connection.host.str());

    DWString objectName;
    url.GetObjectName(objectName);
    WinInetHttp::CRequest request;
    request.requestFlags = requestFlags;
    request.securityFlags = relaxable;
    request.timeoutMs = info.timeoutMs;
    if (!request.OpenGet(objectName.str(), connection, info.ignoreCertificateErrors)) {
        TakeError(info, request);
        info.SetError("OpenGet", DString(objectName.str()).str());
        return false;
    }
    DebugLog("OpenGet OK");
    // The status is read before the body; a failed query leaves it at 0.
    info.statusCode = QueryStatusCode(request);
    // Zero or negative maxBytes becomes 0 before the unsigned cast, so -1 never turns into
    // 0xFFFFFFFF.
    const int32 maxBytes = info.maxBytes > 0 ? info.maxBytes : 0;
    const bool read = request.GetResult(info.result, static_cast<uint32>(maxBytes));
    LogResponseText("Result: \n", info);
    DebugLog("\n------------\n\n");
    // Raw headers are read and logged whether or not the request then fails.
    QueryHeader(request, HTTP_QUERY_RAW_HEADERS_CRLF, info.responseHeaders);
    LogResponseHeaders(info.responseHeaders);

    // The status is judged before the read result, so a redirect or error status is reported even
    // when the body was read.
    if (info.statusCode >= 300) {
        DebugLog("GetResult failed");
        SetStatusError(info, request);
        return false;
    }
    if (!read) {
        DebugLog("GetResult failed");
        TakeError(info, request);
        return false;
    }
    DebugLog("GetResult OK");
    return true;
}

void LogResponseText(const char* title, const CHttpRequestInfo& info)
{
    if (!IsDebugLogOn())
        return;
    DebugLog(title);
    const char* text = info.result.str();
    const int64 length = info.result.length();
    int64 start = 0;
    while (start < length) {
        int64 end = start;
        // A line ends at a CR or LF, and start then skips only that one character, so a CRLF
        // leaves an empty line that the end > start test drops.
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end > start) {
            DString line;
            line.appendLogEscaped(text + start, end - start, true);
            DebugLog(line.str());
        }
        start = end + 1;
    }
}
