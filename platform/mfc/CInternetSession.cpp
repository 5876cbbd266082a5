/*
 * Wraps WinInet's session, connection and request handles. A failed call in the session
 * constructor, GetHttpConnection, OpenRequest, SendRequest or Read becomes a heap-allocated
 * CInternetException carrying the error code and a context. Work runs from the session through
 * GetHttpConnection to OpenRequest, and each returns a new object the caller deletes, built on the
 * handle of the step before. Headers, sending, header queries and body reads then happen on the
 * request. The connection gets the session's context, while a request uses the context passed to
 * OpenRequest. AfxParseURL cracks http and https URLs into the server, path and port those calls
 * take.
 */
#include "CInternetSession.h"

#include <cwchar>

CException::~CException() = default;

BOOL CException::GetErrorMessage(wchar_t* text, UINT maxUnits, UINT* helpContext) const
{
    // The help context is always 0, and the text is emptied so a caller that prints it after FALSE
    // prints nothing.
    if (helpContext)
        *helpContext = 0;
    if (text && maxUnits > 0)
        text[0] = 0;
    return FALSE;
}

BOOL CInternetException::GetErrorMessage(wchar_t* text, UINT maxUnits, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (!text || maxUnits == 0)
        return FALSE;
    DWORD n = 0;
    // GetModuleHandleW does not load the library, so WinInet's own message table is searched only
    // when wininet.dll is already loaded. FORMAT_MESSAGE_FROM_SYSTEM adds the system table as a
    // second source.
    if (HMODULE wininet = GetModuleHandleW(L"wininet.dll"))
        n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           wininet, m_dwError, 0, text, maxUnits, nullptr);
    // n is 0 when neither table has the code; swprintf then writes a numeric fallback truncated to
    // maxUnits.
    if (n == 0)
        swprintf(text, maxUnits, L"WinInet error %lu", static_cast<unsigned long>(m_dwError));
    // Without the line end the system puts after a message.
    for (size_t length = std::wcslen(text); length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r');)
        text[--length] = 0;
    return TRUE;
}

void AfxThrowInternetException(DWORD_PTR context, DWORD error)
{
    // An error of 0 takes the thread's last error, so this must run before any other call can
    // overwrite it. The object is thrown by pointer, and the catcher ends it with Delete().
    throw new CInternetException(error != 0 ? error : GetLastError(), context);
}

CHttpFile::~CHttpFile() = default;

BOOL CHttpFile::AddRequestHeaders(const wchar_t* headers, DWORD flags)
{
    // A length of -1 tells WinInet that headers is NUL-terminated.
    return HttpAddRequestHeadersW(handle_.get(), headers, static_cast<DWORD>(-1), flags);
}

BOOL CHttpFile::SendRequest(const wchar_t* headers, DWORD headersLength, void* optional, DWORD optionalLength)
{
    // Failure throws with the request's context, so when the call returns it always returns TRUE.
    if (!HttpSendRequestW(handle_.get(), headers, headersLength, optional, optionalLength))
        AfxThrowInternetException(context_);
    return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const
{
    DWORD size = sizeof status;
    // HTTP_QUERY_FLAG_NUMBER delivers the status as a DWORD instead of text.
    return HttpQueryInfoW(handle_.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
}

BOOL CHttpFile::QueryInfo(DWORD level, CString& value) const
{
    value.Empty();
    DWORD bytes = 256 * sizeof(wchar_t);
    for (int attempt = 0; attempt < 4; ++attempt) {
        // One unit more than the byte size allows, so the string always has room for a terminator.
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = bytes;
        if (HttpQueryInfoW(handle_.get(), level, &buffer[0], &size, nullptr)) {
            // On success, size is the text's length in bytes without the terminator, so 40 bytes
            // become 20 units.
            value = CString(buffer.c_str(), static_cast<int>(size / sizeof(wchar_t)));
            return TRUE;
        }
        // Any other error, such as a missing header, answers FALSE with value left empty.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return FALSE;
        // On a short buffer, WinInet puts the needed byte count in size. One unit is added and the
        // query retried, at most four times in all.
        bytes = size + sizeof(wchar_t);
    }
    return FALSE;
}

UINT CHttpFile::Read(void* buffer, UINT count)
{
    DWORD got = 0;
    // A successful read that gets 0 bytes marks the end of the body.
    if (!InternetReadFile(handle_.get(), buffer, count, &got))
        AfxThrowInternetException(context_);
    return got;
}

BOOL CHttpFile::SetOption(DWORD option, DWORD value)
{
    return InternetSetOptionW(handle_.get(), option, &value, sizeof value);
}

BOOL CHttpFile::QueryOption(DWORD option, DWORD& value) const
{
    DWORD size = sizeof value;
    return InternetQueryOptionW(handle_.get(), option, &value, &size);
}

CHttpConnection::~CHttpConnection() = default;

CHttpFile* CHttpConnection::OpenRequest(const wchar_t* verb, const wchar_t* objectName, const wchar_t* referer,
                                        DWORD_PTR context, const wchar_t** acceptTypes, const wchar_t* version,
                                        DWORD flags)
{
    // HttpOpenRequestW takes the version before the referer, which differs from this method's own
    // parameter order.
    HINTERNET request = HttpOpenRequestW(handle_.get(), verb, objectName, version, referer, acceptTypes, flags, context);
    if (!request)
        AfxThrowInternetException(context);
    return new CHttpFile(request, context);
}

CInternetSession::CInternetSession(const wchar_t* agent, DWORD_PTR context, DWORD accessType, const wchar_t* proxyName,
                                   const wchar_t* proxyBypass, DWORD flags)
    : handle_(InternetOpenW(agent, accessType, proxyName, proxyBypass, flags)), context_(context)
{
    // Throwing here means no session object exists without a handle.
    if (!handle_)
        AfxThrowInternetException(context);
}

CInternetSession::~CInternetSession() = default;

BOOL CInternetSession::SetOption(DWORD option, DWORD value)
{
    return InternetSetOptionW(handle_.get(), option, &value, sizeof value);
}

CHttpConnection* CInternetSession::GetHttpConnection(const wchar_t* server, DWORD flags, INTERNET_PORT port,
                                                     const wchar_t* userName, const wchar_t* password)
{
    HINTERNET connection = InternetConnectW(handle_.get(), server, port, userName, password,
                                            INTERNET_SERVICE_HTTP, flags, context_);
    if (!connection)
        AfxThrowInternetException(context_);
    return new CHttpConnection(connection, context_);
}

BOOL AfxParseURL(const wchar_t* url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port)
{
    serviceType = AFX_INET_SERVICE_UNK;
    server.Empty();
    object.Empty();
    port = 0;
    // Only text containing "://" is passed to the cracker.
    if (!url || !std::wcsstr(url, L"://"))
        return FALSE;
    WinInetHttp::CUrlComponents parts;
    if (!parts.Crack(url))
        return FALSE;
    if (parts.schemeNumber == INTERNET_SCHEME_HTTP)
        serviceType = AFX_INET_SERVICE_HTTP;
    else if (parts.schemeNumber == INTERNET_SCHEME_HTTPS)
        serviceType = AFX_INET_SERVICE_HTTPS;
    else
        return FALSE;
    DWString objectName;
    parts.GetObjectName(objectName);
    server = parts.host.str();
    // An empty path becomes "/", so OpenRequest always gets an object name.
    object = objectName.isEmpty() ? L"/" : objectName.str();
    // The cracked port is narrowed to INTERNET_PORT.
    port = static_cast<INTERNET_PORT>(parts.port);
    return TRUE;
}
