/*
 * Wraps the WinInet calls of one synchronous HTTP GET. CInternetHandle owns a handle and keeps
 * only the first error since Attach or Close. That error's text is built from the server's last
 * response, the operation, the code in decimal and hex, its symbolic name and the message from
 * wininet.dll or the system. CRequest opens a request on a connection handle, sets time-outs when
 * asked and sends it, with one retry after a certificate error. GetResult then pulls the body in
 * chunks through a reused read buffer. CUrlComponents cracks a URL into pre-sized wide strings and
 * joins path and extra information again.
 */
#include "WinInetHttp.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "TextCompare.h"

#include <cwchar>
#include <new>

namespace WinInetHttp {

namespace {

// Units offered to InternetGetLastResponseInfoW; when the response does not fit, that call fails
// and GetLastResponse returns false.
const int kResponseTextUnits = 4096;
// Capacity of the read buffer; it is above kReadChunk, so each read of at most 4096 bytes fits in
// it.
const int64 kReadBufferBytes = 4224;
const DWORD kReadChunk = 4096;
const ptrdiff_t kUrlPartUnits = 4096;

void AppendHex(DWString& out, uint32 value)
{
    DString hex;
    hex.appendHex(value);
    out.appendAscii(hex.str());
}

// The server's last response on this thread: its text, " (", the code in hex, ")"; nothing when
// there is none.
void AppendServerResponse(DWString& out)
{
    DWString text;
    uint32 code = 0;
    if (!GetLastResponse(text, code))
        return;
    out.append(text.str());
    out.appendAscii(" (");
    AppendHex(out, code);
    out.appendAscii(")");
}

// The message of code from wininet.dll's message table, else from the system's.
void AppendErrorMessage(DWString& out, uint32 code)
{
    wchar_t text[2048];
    DWORD n = 0;
    // GetModuleHandleW takes no reference, so nothing is freed here; when wininet.dll is not
    // loaded, only the system table is tried.
    if (HMODULE wininet = GetModuleHandleW(L"wininet.dll"))
        n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, wininet, code,
                           LANG_USER_DEFAULT, text, 2048, nullptr);
    // n stays 0 when wininet.dll is not loaded or its table has no message for code.
    if (n == 0)
        n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                           LANG_USER_DEFAULT, text, 2048, nullptr);
    if (n > 0)
        out.append(text, static_cast<ptrdiff_t>(n));
}

bool IsCertificateError(DWORD error)
{
    return error == ERROR_INTERNET_SEC_CERT_DATE_INVALID || error == ERROR_INTERNET_SEC_CERT_CN_INVALID ||
           error == ERROR_INTERNET_INVALID_CA;
}

}  // namespace

bool GetLastResponse(DWString& text, uint32& code)
{
    wchar_t buffer[kResponseTextUnits] = {};
    DWORD responseCode = 0;
    DWORD length = kResponseTextUnits;
    text.clear();
    code = 0;
    if (!InternetGetLastResponseInfoW(&responseCode, buffer, &length))
        return false;
    // A successful call with code 0 and a blank text means no response is recorded on this thread.
    if (responseCode == 0 && IsBlank(buffer))
        return false;
    text.assign(buffer);
    code = responseCode;
    return true;
}

// ---- CInternetHandle ----

void CInternetHandle::clearError()
{
    errorCode_ = 0;
    errorText_.clear();
}

bool CInternetHandle::Attach(HINTERNET h, const char* operation)
{
    // Saved so that the failure of the call that gave h reaches SetError, whatever reset and
    // clearError do to the thread's last error.
    const DWORD lastError = GetLastError();
    handle_.reset(h);
    clearError();
    // A null h still closes the old handle and clears the error, so SetError records this failure
    // as the first one.
    if (!h) {
        SetLastError(lastError);
        return SetError(operation);
    }
    DString hex;
    hex.appendHex(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
    DebugLog("Handle", hex.str());
    return true;
}

void CInternetHandle::Close()
{
    handle_.reset();
    clearError();
}

bool CInternetHandle::SetError(const char* operation)
{
    // Read first, because the response query, message formatting and logging below may change it;
    // it is restored before returning.
    const DWORD lastError = GetLastError();
    if (errorCode_ != 0)
        return false;
    errorCode_ = lastError;
    AppendServerResponse(errorText_);
    // With last error 0, only the server response (if any) forms the text, and errorCode_ stays 0,
    // so a later SetError can still record an error.
    if (errorCode_ != 0) {
        if (!IsBlank(operation))
            errorText_.appendAscii(operation).appendAscii(": ");
        errorText_.appendAscii("Error ");
        errorText_ << static_cast<int>(errorCode_);
        errorText_.appendAscii(" (");
        AppendHex(errorText_, errorCode_);
        errorText_.appendAscii(") ");
        errorText_.appendAscii(GetInternetErrorName(static_cast<int>(errorCode_))).appendAscii(" ");
        AppendErrorMessage(errorText_, errorCode_);
    }
    if (!errorText_.isEmpty())
        DebugLog(errorText_.str());
    SetLastError(lastError);
    return false;
}

bool CInternetHandle::SetError(uint32 code, const char* text)
{
    if (errorCode_ != 0)
        return false;
    errorCode_ = code;
    errorText_ = DWString(text);
    DebugLog(text);
    return false;
}

bool CInternetHandle::SetFlags(uint32 flags)
{
    CDebugLogScope scope("SetFlags", INTERNET_OPTION_SECURITY_FLAGS);
    DebugLog("To set: ", flags);
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!InternetQueryOptionW(GetHandle(), INTERNET_OPTION_SECURITY_FLAGS, &value, &size))
        return SetError("InternetQueryOption");
    DebugLog("Before: ", value);
    value |= flags;
    if (!InternetSetOptionW(GetHandle(), INTERNET_OPTION_SECURITY_FLAGS, &value, sizeof value))
        return SetError("InternetSetOption");
    value = 0;
    size = sizeof value;
    // Queried again to log the value WinInet actually holds after the set.
    if (!InternetQueryOptionW(GetHandle(), INTERNET_OPTION_SECURITY_FLAGS, &value, &size))
        return SetError("InternetQueryOption - after set");
    DebugLog("After: ", value);
    return true;
}

bool CInternetHandle::SetSecurityFlags(uint32 flags)
{
    DebugLog("SetSecurityFlags: ", flags);
    // Stored even without a handle, so OpenGet's retry and send() still see the certificate bits.
    securityFlags = flags;
    if (!IsOpen())
        return false;
    return SetFlags(flags);
}

void CInternetHandle::SetTimeouts(int ms)
{
    // Failures of single options are ignored, so one option that is refused does not stop the
    // others.
    DWORD value = static_cast<DWORD>(ms);
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_CONTROL_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT})
        InternetSetOptionW(GetHandle(), option, &value, sizeof value);
}

// ---- CRequest ----

CRequestBase::~CRequestBase() = default;

CRequest::CRequest() : readBuffer_(static_cast<int64>(127)) {}

CRequest::~CRequest() = default;

bool CRequest::send()
{
    // A connection whose certificate checks may be relaxed must not serve a later request of the
    // process from the connection pool: the server is asked to close it after the answer.
    if (securityFlags & kCertificateSecurityFlags)
        return HttpSendRequestW(GetHandle(), L"Connection: close\r\n", static_cast<DWORD>(-1), nullptr, 0) != FALSE;
    return HttpSendRequestW(GetHandle(), nullptr, 0, nullptr, 0) != FALSE;
}

bool CRequest::OpenGet(const wchar_t* objectName, const CInternetHandle& connection, bool retryAfterCertificateError)
{
    DebugLog("OpenGet", objectName, nullptr);
    const wchar_t* acceptTypes[] = {L"*/*", nullptr};
    HINTERNET h = HttpOpenRequestW(connection.GetHandle(), L"GET", objectName, nullptr, nullptr, acceptTypes,
                                   requestFlags, context);
    // Attach has already recorded the open failure, so this second SetError only returns false.
    if (!Attach(h, "HttpOpenRequest"))
        return SetError("HttpOpenRequest failed");
    DebugLog("HttpOpenRequest OK");
    // Set after the open and before the send, so they cover the connect and the send.
    if (timeoutMs != 0)
        SetTimeouts(timeoutMs);
    if (send())
        return true;

    // Taken at once, because the logging and SetSecurityFlags below may change the thread's last
    // error.
    const DWORD error = GetLastError();
    const uint32 relaxable = securityFlags & kCertificateSecurityFlags;
    // Example: a certificate error such as 12045, with securityFlags holding 0x3100 and retry
    // allowed, adds 0x3100 to the request and sends once more; otherwise the first failure is
    // recorded.
    if (IsCertificateError(error) && retryAfterCertificateError && relaxable != 0) {
        DebugLog("Retrying after cert error", error);
        // This also replaces securityFlags with just the certificate bits, so the retried send
        // still asks for Connection: close; if the retry fails, its own error is recorded.
        SetSecurityFlags(relaxable);
        if (send())
            return true;
    } else {
        SetLastError(error);
    }
    return SetError("HttpSendRequest failed");
}

bool CRequest::GetResult(DString& result, uint32 maxBytes)
{
    DebugLog("GetResult...");
    // The buffer is grown once to kReadBufferBytes; failing to grow it throws, while running out
    // of memory for the result returns false.
    if (readBuffer_.maxLength() < kReadBufferBytes && !readBuffer_.tryReserve(kReadBufferBytes))
        throw std::bad_alloc();
    result.clear();
    const uint32 limit = maxBytes != 0 ? maxBytes : 0x7FFFFFFFu;
    // One byte beyond the limit tells a body that does not fit from one that just fits.
    int64 budget = static_cast<int64>(limit) + 1;
    bool got = false;
    bool more = true;
    while (more && budget > 0) {
        DWORD available = 0;
        // A failed query ends the reading like the end of the body, without recording an error.
        more = InternetQueryDataAvailable(GetHandle(), &available, 0, context) && available > 0;
        if (more)
            DebugLog("BytesAvail: ", available);
        else
            DebugLog("Done reading");
        while (more && available > 0 && budget > 0) {
            DWORD n = available;
            // Example: 10000 available with budget 5000 reads 4096 bytes, then 904 once the budget
            // has dropped to 904.
            if (static_cast<int64>(n) > budget)
                n = static_cast<DWORD>(budget);
            if (n > kReadChunk)
                n = kReadChunk;
            DebugLog("InternetReadFile, to read = ", n);
            DWORD read = 0;
            if (!InternetReadFile(GetHandle(), readBuffer_.data(), n, &read))
                return SetError("InternetReadFile");
            DebugLog("InternetReadFile -- bytes read = ", read);
            if (read == 0) {
                DebugLog("InternetReadFile returned zero bytes");
                more = false;
                break;
            }
            // Clamped so that a read larger than the reported count cannot wrap the unsigned
            // count.
            available -= read < available ? read : available;
            budget -= read;
            // A failed append returns false without recording an error.
            if (!result.tryAppend(readBuffer_.data(), read)) {
                DebugLog("Insufficient memory to read data");
                return false;
            }
            DebugLog("Bytes read: ", read);
            got = true;
        }
    }
    DebugLog("GetResult...Done", got ? 1 : 0);
    DebugLog("Data size returned: ", result.length());
    if (result.length() > static_cast<int64>(limit)) {
        DString text("InternetReadFile: the response is larger than the limit of ");
        text.appendGrouped(static_cast<long long>(limit), nullptr);
        text << " bytes";
        return SetError(ERROR_FILE_TOO_LARGE, text.str());
    }
    // got is false for an empty body, and that is not recorded as an error.
    return got;
}

// ---- CUrlComponents ----

bool CUrlComponents::Crack(const wchar_t* url)
{
    DWString full;
    if (!url || !std::wcsstr(url, L"://"))
        full.append(L"http://");
    full.append(url);

    scheme.clear();
    schemeNumber = 0;
    port = 0;
    DWString* const parts[] = {&host, &user, &password, &path, &extra};
    for (DWString* part : parts) {
        part->clear();
        // Each part gets room before its buffer is handed to InternetCrackUrlW, which writes into
        // it and reports the length written.
        part->reserve(kUrlPartUnits);
    }
    URL_COMPONENTSW components = {};
    components.dwStructSize = sizeof components;
    components.dwSchemeLength = 1; // the scheme as a pointer into the URL
    components.lpszHostName = host.data();
    components.dwHostNameLength = kUrlPartUnits;
    components.lpszUserName = user.data();
    components.dwUserNameLength = kUrlPartUnits;
    components.lpszPassword = password.data();
    components.dwPasswordLength = kUrlPartUnits;
    components.lpszUrlPath = path.data();
    components.dwUrlPathLength = kUrlPartUnits;
    components.lpszExtraInfo = extra.data();
    components.dwExtraInfoLength = kUrlPartUnits;
    if (!InternetCrackUrlW(full.str(), static_cast<DWORD>(full.length()), 0, &components)) {
        DebugLog("Parse filed", static_cast<uint32>(GetLastError()));
        for (DWString* part : parts)
            part->clear();
        return false;
    }
    // The lengths now hold the units written, so setLength fits each string to its text; host
    // "example.com" gets 11.
    host.setLength(components.dwHostNameLength);
    user.setLength(components.dwUserNameLength);
    password.setLength(components.dwPasswordLength);
    path.setLength(components.dwUrlPathLength);
    extra.setLength(components.dwExtraInfoLength);
    // lpszScheme points into full, which ends with this call, so the scheme is copied now with its
    // reported length.
    if (components.lpszScheme)
        scheme.assign(components.lpszScheme, static_cast<ptrdiff_t>(components.dwSchemeLength));
    schemeNumber = components.nScheme;
    port = components.nPort;
    DebugLog("Parse URL OK", host.str(), path.str());
    return true;
}

void CUrlComponents::GetObjectName(DWString& out) const
{
    // Example: path "/a/b" and extra "?x=1" give "/a/b?x=1".
    out.assign(path);
    out.append(extra.str());
}

}  // namespace WinInetHttp
