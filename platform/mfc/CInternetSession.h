#pragma once
// The framework's internet classes as the page reader uses them, as a thin layer over WinInet:
// a session (the root handle with its options), HTTP connections, request files and the
// framework's exception for a failed WinInet call, thrown by pointer and ended with Delete().
// Handles are owned by the system library's UniqueInternetHandle; URLs are cracked by its
// CUrlComponents.

#include "CString.h"
#include "WinInetHttp.h"

#include <windows.h>
#include <wininet.h>

// Service types of AfxParseURL.
enum : DWORD {
    AFX_INET_SERVICE_UNK = 0,
    AFX_INET_SERVICE_HTTP = 3,
    AFX_INET_SERVICE_HTTPS = 4,
};

class CException {
public:
    virtual ~CException();
    // The exception was thrown by pointer: its catcher ends it.
    void Delete() { delete this; }
    // The message into text (at most maxUnits units with the NUL); FALSE when there is none.
    virtual BOOL GetErrorMessage(wchar_t* text, UINT maxUnits, UINT* helpContext = nullptr) const;
};

class CInternetException : public CException {
public:
    explicit CInternetException(DWORD error, DWORD_PTR context = 0) : m_dwError(error), m_dwContext(context) {}
    // WinInet's message for the error, else the system's; "WinInet error N" when neither has one.
    BOOL GetErrorMessage(wchar_t* text, UINT maxUnits, UINT* helpContext = nullptr) const override;

    DWORD m_dwError;
    DWORD_PTR m_dwContext;
};

// Throws a new CInternetException for error (0: the thread's last error).
[[noreturn]] void AfxThrowInternetException(DWORD_PTR context, DWORD error = 0);

// One request. The methods marked so throw CInternetException* when WinInet fails.
class CHttpFile {
public:
    CHttpFile(HINTERNET request, DWORD_PTR context) : handle_(request), context_(context) {}
    virtual ~CHttpFile();
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    BOOL AddRequestHeaders(const wchar_t* headers, DWORD flags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    // Throws.
    BOOL SendRequest(const wchar_t* headers = nullptr, DWORD headersLength = 0, void* optional = nullptr,
                     DWORD optionalLength = 0);
    BOOL QueryInfoStatusCode(DWORD& status) const;
    // The header (HTTP_QUERY_*) as text; FALSE (value empty) when the response has none.
    BOOL QueryInfo(DWORD level, CString& value) const;
    // Up to count bytes of the body; 0 at its end. Throws.
    UINT Read(void* buffer, UINT count);
    BOOL SetOption(DWORD option, DWORD value);
    BOOL QueryOption(DWORD option, DWORD& value) const;
    void Close() { handle_.reset(); }
    HINTERNET GetHandle() const { return handle_.get(); }

private:
    UniqueInternetHandle handle_;
    DWORD_PTR context_;
};

class CHttpConnection {
public:
    CHttpConnection(HINTERNET connection, DWORD_PTR context) : handle_(connection), context_(context) {}
    virtual ~CHttpConnection();
    CHttpConnection(const CHttpConnection&) = delete;
    CHttpConnection& operator=(const CHttpConnection&) = delete;

    // A new request the caller deletes. Throws.
    CHttpFile* OpenRequest(const wchar_t* verb, const wchar_t* objectName, const wchar_t* referer = nullptr,
                           DWORD_PTR context = 1, const wchar_t** acceptTypes = nullptr,
                           const wchar_t* version = nullptr, DWORD flags = 0);
    void Close() { handle_.reset(); }
    HINTERNET GetHandle() const { return handle_.get(); }

private:
    UniqueInternetHandle handle_;
    DWORD_PTR context_;
};

class CInternetSession {
public:
    // InternetOpenW with these settings. Throws.
    explicit CInternetSession(const wchar_t* agent = nullptr, DWORD_PTR context = 1,
                              DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, const wchar_t* proxyName = nullptr,
                              const wchar_t* proxyBypass = nullptr, DWORD flags = 0);
    virtual ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    BOOL SetOption(DWORD option, DWORD value);
    // A new connection the caller deletes. Throws.
    CHttpConnection* GetHttpConnection(const wchar_t* server, DWORD flags, INTERNET_PORT port,
                                       const wchar_t* userName = nullptr, const wchar_t* password = nullptr);
    void Close() { handle_.reset(); }
    HINTERNET GetHandle() const { return handle_.get(); }

private:
    UniqueInternetHandle handle_;
    DWORD_PTR context_;
};

// Splits an http or https URL: serviceType AFX_INET_SERVICE_HTTP or _HTTPS, server, object (path
// and query) and port (the scheme's default when the URL names none). FALSE for any other URL.
BOOL AfxParseURL(const wchar_t* url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port);
