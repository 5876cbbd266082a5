/*
 * Runs HTTP requests one at a time over WinHttp. Request parses the URL, opens the session on
 * first use with the proxy, timeouts and a policy of never redirecting, and then connects. It then
 * sends the request and reads its headers for up to kMaxRounds rounds, answering each 401 or 407
 * with credentials. The session handle lasts across requests, while Connect replaces the
 * connection and request handles each time. ReadData then pulls the last request's body in chunks.
 * Every failing step goes through SetError, which fills errorCode and errorText, logs the
 * operation with the URL, and returns -1.
 */
#include "WinHttpSession.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "HttpReaderText.h"
#include "ProxySettingsText.h"
#include "TextCompare.h"
#include "UrlForLog.h"

#include <windows.h>
#include <winhttp.h>

#include <vector>

// The close step for UniqueHandle over WinHttp handles, so that session, connection and request
// handles are closed when they are reset or destroyed.
void WinHttpHandleTraits::close(Value handle)
{
    WinHttpCloseHandle(handle);
}

namespace {

// Frees the buffer that FormatMessageW allocates when FORMAT_MESSAGE_ALLOCATE_BUFFER is set.
struct LocalMemoryTraits {
    using Value = HLOCAL;
    static Value empty() { return nullptr; }
    static void close(Value memory) { LocalFree(memory); }
};

struct NamedCode {
    uint32 code;
    const char* name;
};

// Pairs each constant with its own spelling, so the log shows a name instead of a bare number.
#define KRV_NAMED(code) {code, #code}

const NamedCode kAuthSchemeNames[] = {
    KRV_NAMED(WINHTTP_AUTH_SCHEME_NEGOTIATE), KRV_NAMED(WINHTTP_AUTH_SCHEME_NTLM),
    KRV_NAMED(WINHTTP_AUTH_SCHEME_PASSPORT),  KRV_NAMED(WINHTTP_AUTH_SCHEME_DIGEST),
    KRV_NAMED(WINHTTP_AUTH_SCHEME_BASIC),
};

// Only the codes listed here get a name in SetError's log line; any other code appears in
// hexadecimal alone.
const NamedCode kErrorNames[] = {
    KRV_NAMED(ERROR_NOT_ENOUGH_MEMORY),
    KRV_NAMED(ERROR_WINHTTP_OUT_OF_HANDLES),
    KRV_NAMED(ERROR_WINHTTP_TIMEOUT),
    KRV_NAMED(ERROR_WINHTTP_INTERNAL_ERROR),
    KRV_NAMED(ERROR_WINHTTP_INVALID_URL),
    KRV_NAMED(ERROR_WINHTTP_UNRECOGNIZED_SCHEME),
    KRV_NAMED(ERROR_WINHTTP_NAME_NOT_RESOLVED),
    KRV_NAMED(ERROR_WINHTTP_INVALID_OPTION),
    KRV_NAMED(ERROR_WINHTTP_OPTION_NOT_SETTABLE),
    KRV_NAMED(ERROR_WINHTTP_SHUTDOWN),
    KRV_NAMED(ERROR_WINHTTP_LOGIN_FAILURE),
    KRV_NAMED(ERROR_WINHTTP_OPERATION_CANCELLED),
    KRV_NAMED(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE),
    KRV_NAMED(ERROR_WINHTTP_INCORRECT_HANDLE_STATE),
    KRV_NAMED(ERROR_WINHTTP_CONNECTION_ERROR),
    KRV_NAMED(ERROR_WINHTTP_RESEND_REQUEST),
    KRV_NAMED(ERROR_WINHTTP_SECURE_CERT_DATE_INVALID),
    KRV_NAMED(ERROR_WINHTTP_SECURE_CERT_CN_INVALID),
    KRV_NAMED(ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED),
    KRV_NAMED(ERROR_WINHTTP_SECURE_INVALID_CA),
    KRV_NAMED(ERROR_WINHTTP_SECURE_CERT_REV_FAILED),
    KRV_NAMED(ERROR_WINHTTP_CANNOT_CALL_BEFORE_OPEN),
    KRV_NAMED(ERROR_WINHTTP_CANNOT_CALL_BEFORE_SEND),
    KRV_NAMED(ERROR_WINHTTP_CANNOT_CALL_AFTER_SEND),
    KRV_NAMED(ERROR_WINHTTP_HEADER_NOT_FOUND),
    KRV_NAMED(ERROR_WINHTTP_SECURE_CHANNEL_ERROR),
    KRV_NAMED(ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT),
    KRV_NAMED(ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT),
    KRV_NAMED(ERROR_WINHTTP_SECURE_INVALID_CERT),
    KRV_NAMED(ERROR_WINHTTP_SECURE_CERT_REVOKED),
    KRV_NAMED(ERROR_WINHTTP_NOT_INITIALIZED),
    KRV_NAMED(ERROR_WINHTTP_SECURE_FAILURE),
    KRV_NAMED(ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE),
    KRV_NAMED(ERROR_WINHTTP_AUTODETECTION_FAILED),
    KRV_NAMED(ERROR_WINHTTP_HEADER_COUNT_EXCEEDED),
    KRV_NAMED(ERROR_WINHTTP_HEADER_SIZE_OVERFLOW),
    KRV_NAMED(ERROR_WINHTTP_CHUNKED_ENCODING_HEADER_SIZE_OVERFLOW),
    KRV_NAMED(ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW),
};

#undef KRV_NAMED

// The certificate checks a reader may relax when its options ask: unknown authority, wrong host
// name, out of date.
const uint32 kCertificateFlags =
    SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID;

// A linear search of kErrorNames; it returns null for a code that is not listed.
const char* ErrorName(uint32 code)
{
    for (const NamedCode& entry : kErrorNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// "0x12 = WINHTTP_AUTH_SCHEME_NEGOTIATE WINHTTP_AUTH_SCHEME_NTLM".
void AppendSchemeNames(DString& out, uint32 schemes)
{
    out << "0x";
    out.appendHex(schemes);
    out << " =";
    // Each listed scheme bit that is set adds its name, and bits outside the table show only in
    // the hexadecimal value.
    for (const NamedCode& entry : kAuthSchemeNames)
        if (schemes & entry.code)
            out << ' ' << entry.name;
}

void LogSchemes(const char* title, uint32 schemes)
{
    // The line is built only when the log is on, so logging costs nothing otherwise.
    if (!IsDebugLogOn())
        return;
    DString line(title);
    AppendSchemeNames(line, schemes);
    DebugLog(line.str());
}

// The message for code from WinHttp's message table, else the system's.
void GetWinHttpMessage(uint32 code, DString& out)
{
    // winhttp.dll is tried first, then winhttp5.dll. FORMAT_MESSAGE_FROM_SYSTEM stays set either
    // way, so system codes still get text when neither module is loaded.
    out.clear();
    HMODULE module = GetModuleHandleW(L"winhttp.dll");
    if (!module)
        module = GetModuleHandleW(L"winhttp5.dll");
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                        (module ? FORMAT_MESSAGE_FROM_HMODULE : 0);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of the pointer, hence
    // the cast. The returned length excludes the NUL.
    const DWORD length =
        FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    UniqueHandle<LocalMemoryTraits> owner(text);
    if (length > 0)
        out.assignWide(text, length);
    // trimRight drops the trailing line end of the message. When no text remains, out becomes
    // "Error " followed by the code in decimal.
    out.trimRight();
    if (out.isEmpty()) {
        out << "Error ";
        out.append(code);
    }
}

} // namespace

CWinHttpSession::CWinHttpSession()
{
    DebugLog("CWinHttpSession::CWinHttpSession");
}

CWinHttpSession::~CWinHttpSession()
{
    DebugLog("CWinHttpSession::~CWinHttpSession");
    // The handles close in order: request first, then connection, then session.
    CloseSession();
}

void CWinHttpSession::TakeOptions(const CHttpReaderOptions& options)
{
    // These values are only copied. The session options are used only when OpenSession next runs,
    // and Request calls it only when no session is open yet. The request options are used on each
    // SendRequest and Authenticate.
    userAgent_ = DWString(options.userAgent.str());
    connectTimeout_ = options.connectTimeout;
    receiveTimeout_ = options.receiveTimeout;
    sendTimeout_ = options.sendTimeout;
    // timeLimit serves as the receive timeout when receiveTimeout is 0.
    fallbackReceiveTimeout_ = options.timeLimit;
    userName_ = DWString(options.credentials.userName.str());
    password_ = DWString(options.credentials.password.str());
    allowBasic_ = options.credentials.allowBasicAuthentication;
    autoLogonIntranet_ = options.credentials.autoLogonIntranet;
    autoLogonAlways_ = options.credentials.autoLogonAlways;
    bypassDefaultProxy_ = options.proxy.bypassDefaultProxy != 0;
    useNamedProxy_ = options.proxy.useNamedProxy != 0;
    proxyHost_ = options.proxy.proxyHost;
    proxyPort_ = options.proxy.proxyPort;
    relaxCertificateChecks_ = options.ignoreCertificateErrors;
}

void CWinHttpSession::clearResponse()
{
    contentLocation.clear();
    contentType.clear();
    contentTransferEncoding.clear();
    date.clear();
    // -1 stands for a length that is not known, as opposed to an empty body.
    contentLength = -1;
    statusCode = 0;
    statusText.clear();
    rawHeaders.clear();
    redirectLocation.clear();
    errorCode = 0;
    errorText.clear();
}

int32 CWinHttpSession::Request(const char* requestUrl, const char* verb, const void* data, int32 length)
{
    // The fields are cleared before anything can fail, so no value from an earlier request
    // survives even a URL error.
    clearResponse();
    if (CrackUrl(requestUrl, verb, data, length) != 0)
        return -1;
    // The session is opened only once and reused by later requests; OpenSession failing leaves
    // session_ empty, so the next Request tries again.
    if (!session_ && OpenSession() != 0)
        return -1;
    if (Connect() != 0)
        return -1;
    // Round 0 opens a request, and later rounds resend it after Authenticate. Any status other
    // than 401 or 407 ends the loop: below 300 gives 0, and 300 or above gives -1. This includes
    // redirects, because they are never followed.
    for (int32 round = 0; round < kMaxRounds; ++round) {
        if (SendRequest(round > 0) != 0 || ReadHeaders() != 0)
            return -1;
        if (statusCode != 401 && statusCode != 407)
            return statusCode < 300 ? 0 : -1;
        if (Authenticate() != 0)
            return -1;
    }
    // Reaching this line means every round ended in 401 or 407.
    DebugLog("CWinHttpSession::Request, authentication rounds used up:", kMaxRounds);
    return -1;
}

int32 CWinHttpSession::CrackUrl(const char* requestUrl, const char* verb, const void* data, int32 length)
{
    // A null URL becomes empty, which WinHttpCrackUrl then rejects through SetError.
    url = requestUrl ? requestUrl : "";
    const DWString wideUrl(url.str());
    verb_ = DWString(verb && *verb ? verb : "GET");
    // Post data counts only with a positive length. Otherwise it is null with length 0, and
    // SendRequest then adds no Content-Type and reuses the request handle on later rounds.
    postData_ = length > 0 ? data : nullptr;
    postLength_ = postData_ ? length : 0;

    URL_COMPONENTS parts {};
    parts.dwStructSize = sizeof(parts);
    // Lengths of -1 make WinHttpCrackUrl return pointers into wideUrl instead of copies, so host_
    // and path_ must be copied while wideUrl still exists.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wideUrl.str(), 0, 0, &parts))
        return SetError("WinHttpCrackUrl");
    host_.assign(parts.lpszHostName, parts.dwHostNameLength);
    path_.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The request path is the URL path followed by its extra part; nPort is the URL's explicit
    // port or the scheme's default port.
    path_.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    port_ = parts.nPort;
    secure_ = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return 0;
}

int32 CWinHttpSession::setDwordOption(void* handle, uint32 option, uint32 value)
{
    DWORD data = value;
    if (!WinHttpSetOption(handle, option, &data, sizeof(data)))
        return SetError("WinHttpSetOption");
    return 0;
}

int32 CWinHttpSession::OpenSession()
{
    // Any earlier session and its handles are closed first, so options changed by TakeOptions take
    // effect.
    CloseSession();
    DebugLog("CWinHttpSession::OpenSession");
    // The proxy choice is the system default unless bypassDefaultProxy is set. In that case it is
    // either no proxy, or the named proxy "host:port" built by AppendProxyServer when
    // useNamedProxy is also set.
    DWORD access = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
    DWString proxyName;
    if (bypassDefaultProxy_) {
        access = WINHTTP_ACCESS_TYPE_NO_PROXY;
        if (useNamedProxy_) {
            access = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
            DString text;
            AppendProxyServer(text, proxyHost_.str(), proxyPort_);
            proxyName = DWString(text.str());
        }
    }
    session_.reset(WinHttpOpen(userAgent_.str(), access,
                               access == WINHTTP_ACCESS_TYPE_NAMED_PROXY ? proxyName.str() : WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session_)
        return SetError("WinHttpOpen");

    // Each option is tried even after an earlier one has failed. Each failure overwrites
    // errorCode, so the last failure's code is the one kept. Any failure makes result -1.
    int32 result = 0;
    if (connectTimeout_ != 0)
        result |= setDwordOption(session_.get(), WINHTTP_OPTION_CONNECT_TIMEOUT, connectTimeout_);
    // A receive timeout of 0 with no timeLimit leaves WinHttp's default; a non-zero value is
    // applied both to reads and to waiting for the response.
    const int32 receiveTimeout = receiveTimeout_ != 0 ? receiveTimeout_ : fallbackReceiveTimeout_;
    if (receiveTimeout != 0) {
        result |= setDwordOption(session_.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, receiveTimeout);
        result |= setDwordOption(session_.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, receiveTimeout);
    }
    if (sendTimeout_ != 0)
        result |= setDwordOption(session_.get(), WINHTTP_OPTION_SEND_TIMEOUT, sendTimeout_);
    // Automatic redirects are off, so a 3xx reaches ReadHeaders, which stores its Location for the
    // caller.
    result |= setDwordOption(session_.get(), WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
    // A session with options missing is dropped, so the next Request opens a fresh one.
    if (result != 0)
        session_.reset();
    return result != 0 ? -1 : 0;
}

void CWinHttpSession::CloseRequest()
{
    // The request handle is closed before the connection it belongs to.
    request_.reset();
    connection_.reset();
}

void CWinHttpSession::CloseSession()
{
    CloseRequest();
    if (session_) {
        DebugLog("CWinHttpSession::CloseSession, closing WinHttp Session");
        session_.reset();
    }
}

int32 CWinHttpSession::Connect()
{
    // Connect uses the host_ and port_ set by CrackUrl; the old request and connection are closed
    // first.
    CloseRequest();
    connection_.reset(WinHttpConnect(session_.get(), host_.str(), static_cast<INTERNET_PORT>(port_), 0));
    if (!connection_)
        return SetError("WinHttpConnect");
    return 0;
}

int32 CWinHttpSession::SendRequest(bool repeat)
{
    if (repeat && !request_)
        return SetError("SendRequest", WinHttpErrorMissingRequestHandle, "Missing request handle");
    // A new request handle is opened on the first round and on every round with post data. A
    // repeat without post data resends the same handle, which keeps the credentials set on it.
    if (!repeat || postData_) {
        request_.reset();
        if (!connection_ && Connect() != 0)
            return -1;
        // WINHTTP_FLAG_REFRESH bypasses caches; WINHTTP_FLAG_SECURE is set for https URLs.
        const DWORD flags = WINHTTP_FLAG_REFRESH | (secure_ ? WINHTTP_FLAG_SECURE : 0);
        request_.reset(WinHttpOpenRequest(connection_.get(), verb_.str(), path_.str(), nullptr, WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
        if (!request_)
            return SetError("WinHttpOpenRequest");
        // Automatic logon with the user's own credentials goes to any server when autoLogonAlways
        // is set (LOW), only to intranet servers when autoLogonIntranet is set (MEDIUM), and
        // otherwise never (HIGH).
        const uint32 logonPolicy = autoLogonAlways_     ? WINHTTP_AUTOLOGON_SECURITY_LEVEL_LOW
                                   : autoLogonIntranet_ ? WINHTTP_AUTOLOGON_SECURITY_LEVEL_MEDIUM
                                                        : WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
        if (setDwordOption(request_.get(), WINHTTP_OPTION_AUTOLOGON_POLICY, logonPolicy) != 0)
            return -1;
    }
    // The certificate flags are applied again before every send, including sends on a reused
    // handle.
    if (relaxCertificateChecks_ && SetSecurityFlagsOnRequest() != 0)
        return -1;
    // A length of -1 tells WinHttp that the header text ends at its NUL. REPLACE together with ADD
    // sets the header whether or not it is already there.
    if (postData_ &&
        !WinHttpAddRequestHeaders(request_.get(), L"Content-Type: application/x-www-form-urlencoded",
                                  static_cast<DWORD>(-1), WINHTTP_ADDREQ_FLAG_REPLACE | WINHTTP_ADDREQ_FLAG_ADD))
        return SetError("WinHttpAddRequestHeaders");
    // The whole body goes out in this one call, with the total length equal to the optional data's
    // length.
    if (!WinHttpSendRequest(request_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, const_cast<void*>(postData_),
                            static_cast<DWORD>(postLength_), static_cast<DWORD>(postLength_), 0))
        return SetError("WinHttpSendRequest");
    if (!WinHttpReceiveResponse(request_.get(), nullptr))
        return SetError("WinHttpReceiveResponse");
    return 0;
}

int32 CWinHttpSession::SetSecurityFlagsOnRequest()
{
    CDebugLogScope scope("Setting security flags on request");
    // An empty request handle returns 0 here, not an error.
    if (!request_) {
        DebugLog("No handle, returning");
        return 0;
    }
    return SetFlags(request_.get(), WINHTTP_OPTION_SECURITY_FLAGS, kCertificateFlags);
}

int32 CWinHttpSession::SetFlags(void* handle, uint32 option, uint32 flags)
{
    if (IsDebugLogOn()) {
        DString line("SetFlags ");
        line.appendValue(option);
        line << ' ';
        line.appendValue(flags);
        DebugLog(line.str());
    }
    // The flags are read, modified and written back, so flags already set on the handle stay set.
    // The final query is there only to log the value in force.
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (!WinHttpQueryOption(handle, option, &value, &size))
        return SetError("WinHttpQueryOption (SetFlags)");
    value |= flags;
    if (!WinHttpSetOption(handle, option, &value, sizeof(value)))
        return SetError("WinHttpSetOption");
    size = sizeof(value);
    if (!WinHttpQueryOption(handle, option, &value, &size))
        return SetError("WinHttpQueryOption (verify)");
    DebugLog("Result:", static_cast<int64>(value));
    return 0;
}

int32 CWinHttpSession::queryHeader(uint32 info, DString& out)
{
    out.clear();
    // The header is first read into 64 characters. On ERROR_INSUFFICIENT_BUFFER, size holds the
    // bytes needed, and the buffer grows to that many characters plus one before the retry. A
    // missing header returns -1 without SetError, leaving out empty.
    std::vector<wchar_t> buffer(64);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (WinHttpQueryHeaders(request_.get(), info, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &size,
                                WINHTTP_NO_HEADER_INDEX)) {
            // On success size counts the bytes of the text without its NUL.
            out.assignWide(buffer.data(), static_cast<int64>(size / sizeof(wchar_t)));
            return 0;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_WINHTTP_HEADER_NOT_FOUND)
            return -1;
        if (error != ERROR_INSUFFICIENT_BUFFER || size / sizeof(wchar_t) < buffer.size())
            return SetError("WinHttpQueryHeaders");
        buffer.resize(size / sizeof(wchar_t) + 1);
    }
}

int32 CWinHttpSession::ReadHeaders()
{
    // Only the raw headers are required; a missing optional header just leaves its field empty.
    if (queryHeader(WINHTTP_QUERY_RAW_HEADERS_CRLF, rawHeaders) != 0)
        return -1;
    queryHeader(WINHTTP_QUERY_CONTENT_LOCATION, contentLocation);
    queryHeader(WINHTTP_QUERY_CONTENT_TYPE, contentType);
    queryHeader(WINHTTP_QUERY_CONTENT_TRANSFER_ENCODING, contentTransferEncoding);
    DString lengthText;
    queryHeader(WINHTTP_QUERY_CONTENT_LENGTH, lengthText);
    contentLength = ParseContentLength(lengthText.str());

    DWORD status = 0;
    DWORD size = sizeof(status);
    // The status code is asked for as a number, so no text parsing is needed.
    if (!WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return SetError("WinHttpQueryHeaders");
    statusCode = static_cast<int32>(status);

    if (IsRedirectStatus(statusCode)) {
        queryHeader(WINHTTP_QUERY_LOCATION, redirectLocation);
        while (!redirectLocation.isEmpty() &&
               (redirectLocation.lastChar() == '?' || IsWhiteSpace(redirectLocation.lastChar())))
            redirectLocation.truncate(-1);
        if (IsDebugLogOn()) {
            DString line("Redirect to: ");
            AppendUrlForLog(line, redirectLocation.str());
            DebugLog(line.str());
        }
    }
    queryHeader(WINHTTP_QUERY_STATUS_TEXT, statusText);
    queryHeader(WINHTTP_QUERY_LAST_MODIFIED, date);
    // date takes Last-Modified and falls back to the Date header when that is blank.
    if (date.isBlank())
        queryHeader(WINHTTP_QUERY_DATE, date);
    return 0;
}

int32 CWinHttpSession::ReadData(DString& chunk)
{
    chunk.clear();
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request_.get(), &available))
        return SetError("WinHttpQueryDataAvailable");
    // No data available marks the end of the body: the result is 0 with an empty chunk.
    if (available == 0)
        return 0;
    // Each call reads at most kChunkSize bytes, so a caller loops until the result is 0 or -1.
    const DWORD wanted = available < kChunkSize ? available : kChunkSize;
    // tryReserve lets a failed allocation become an error code rather than an exception.
    if (!chunk.tryReserve(wanted))
        return SetError("ReadData", ERROR_NOT_ENOUGH_MEMORY, "Not enough memory for the data");
    DWORD read = 0;
    if (!WinHttpReadData(request_.get(), chunk.data(), wanted, &read))
        return SetError("WinHttpReadData");
    // A positive result is the number of bytes read into chunk.
    chunk.setLength(read);
    return static_cast<int32>(read);
}

uint32 CWinHttpSession::chooseAuthScheme(uint32 supported)
{
    LogSchemes("Supported Schemes ", supported);
    // Schemes are preferred in the order Negotiate, NTLM, Passport, then Digest.
    if (supported & WINHTTP_AUTH_SCHEME_NEGOTIATE) {
        DebugLog("Authentication type: Negotiate");
        return WINHTTP_AUTH_SCHEME_NEGOTIATE;
    }
    if (supported & WINHTTP_AUTH_SCHEME_NTLM) {
        DebugLog("Authentication type: NTLM");
        return WINHTTP_AUTH_SCHEME_NTLM;
    }
    if (supported & WINHTTP_AUTH_SCHEME_PASSPORT) {
        DebugLog("Authentication type: Passport");
        return WINHTTP_AUTH_SCHEME_PASSPORT;
    }
    if (supported & WINHTTP_AUTH_SCHEME_DIGEST) {
        DebugLog("Authentication type: Digest");
        return WINHTTP_AUTH_SCHEME_DIGEST;
    }
    // Basic is chosen whenever none of the other four is offered, even when the server's list does
    // not include it.
    DebugLog("Basic");
    return WINHTTP_AUTH_SCHEME_BASIC;
}

int32 CWinHttpSession::Authenticate()
{
    DebugLog("CWinHttpSession::Authenticate");
    DWORD supported = 0;
    DWORD first = 0;
    DWORD target = 0;
    // target says whether the server or a proxy asked, and it is passed on to
    // WinHttpSetCredentials so that a 407 is answered with proxy credentials.
    if (!WinHttpQueryAuthSchemes(request_.get(), &supported, &first, &target))
        return SetError("Authenticate");
    LogSchemes("Supported authentication: ", supported);
    LogSchemes("First scheme: ", first);
    DebugLog("Target: ", static_cast<int64>(target));
    const uint32 scheme = chooseAuthScheme(supported);
    // Basic is refused unless the credentials allow it, and Request then returns -1 with this
    // error.
    if (scheme == WINHTTP_AUTH_SCHEME_BASIC && !allowBasic_)
        return SetError("Authenticate", HttpErrorAuthentication, "Basic Authentication disallowed by security settings");
    // The credentials attach to request_, and the next round sends them on the same handle when
    // there is no post data.
    if (!WinHttpSetCredentials(request_.get(), target, scheme, userName_.str(), password_.str(), nullptr))
        return SetError("Authenticate");
    return 0;
}

int32 CWinHttpSession::SetError(const char* operation, int32 code, const char* text)
{
    // A non-blank text sets the code as given. Otherwise GetLastError is read before any other
    // call can overwrite it, and its message is looked up.
    if (text && !IsBlank(text)) {
        errorCode = code;
        errorText = text;
    } else {
        const DWORD lastError = GetLastError();
        errorCode = static_cast<int32>(lastError);
        GetWinHttpMessage(lastError, errorText);
    }
    if (IsDebugLogOn()) {
        DString line("CWinHttpSession error ");
        line << (operation ? operation : "") << ' ';
        AppendUrlForLog(line, url.str());
        DebugLog(line.str());
        DString codeLine("    Code: 0x");
        codeLine.appendHex(static_cast<uint32>(errorCode));
        // A name is added only for codes listed in kErrorNames.
        if (const char* name = ErrorName(static_cast<uint32>(errorCode)))
            codeLine << " = " << name;
        DebugLog(codeLine.str());
    }
    return -1;
}
