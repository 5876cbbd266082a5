#pragma once
// CWinHttpSession: the WinHttp session, connection and request behind the plug-in's page reader,
// and the protocol work of one request: URL cracking, proxy and time-out options, sending,
// answering authentication challenges, reading headers and body, and errors with their names.
// Free of winhttp.h, so that users of the reader need not include it.

#include "DString.h"
#include "DWString.h"
#include "HttpReader.h"
#include "Types.h"
#include "UniqueHandle.h"

// WinHttp handles (HINTERNET); closed with WinHttpCloseHandle.
struct WinHttpHandleTraits {
    using Value = void*;
    static Value empty() { return nullptr; }
    static void close(Value handle);
};
using UniqueWinHttpHandle = UniqueHandle<WinHttpHandleTraits>;

// Error numbers of this transport beside WinHttp's and the reader family's.
enum : int32 {
    WinHttpErrorMissingRequestHandle = 88000,
};

class CWinHttpSession {
public:
    // Authentication challenges answered within one request; the next one ends it.
    static constexpr int32 kMaxRounds = 5;
    // Largest piece ReadData takes at once.
    static constexpr uint32 kChunkSize = 0x10000;

    CWinHttpSession();
    ~CWinHttpSession();
    CWinHttpSession(const CWinHttpSession&) = delete;
    CWinHttpSession& operator=(const CWinHttpSession&) = delete;

    // The settings of the next request.
    void TakeOptions(const CHttpReaderOptions& options);

    // One request: cracks url, opens the session when none is open, connects, sends and reads the
    // headers, answering up to kMaxRounds 401 or 407 challenges. 0 when the last status is below
    // 300; -1 otherwise, with statusCode set when an answer came and errorCode/errorText when a
    // call failed. The request stays open for ReadData.
    int32 Request(const char* url, const char* verb, const void* data, int32 length);
    // Appends the next piece of the body to chunk (emptied first): the byte count, 0 at the end of
    // the body, -1 when reading failed (recorded).
    int32 ReadData(DString& chunk);

    int32 OpenSession();
    void CloseSession();
    // Closes the request and the connection; the session stays.
    void CloseRequest();
    int32 Connect();
    // Host, path (with query), port and the secure flag (scheme https, whatever the port) from
    // url; the verb and the post data kept for SendRequest.
    int32 CrackUrl(const char* url, const char* verb, const void* data, int32 length);
    // A repeat sends again on the request that received the credentials (unless there is post
    // data); otherwise a new request is opened.
    int32 SendRequest(bool repeat);
    int32 ReadHeaders();
    // Sets the credentials for the scheme chosen from the server's challenge; Basic only when
    // the options allow it (else the error HttpErrorAuthentication).
    int32 Authenticate();
    // ORs flags into a DWORD option of handle and reads it back.
    int32 SetFlags(void* handle, uint32 option, uint32 flags);
    // Relaxes the certificate checks (unknown authority, wrong name, out of date) on the request.
    int32 SetSecurityFlagsOnRequest();
    // Records code and text, or with a blank text the thread's last error and its message; logs
    // the operation, the URL and the code's name. Always -1.
    int32 SetError(const char* operation, int32 code = 0, const char* text = nullptr);

    const DWString& host() const { return host_; }
    const DWString& path() const { return path_; }
    int32 port() const { return port_; }
    bool secure() const { return secure_; }
    bool isOpen() const { return static_cast<bool>(session_); }

    // The last response.
    DString contentLocation;
    DString contentType;
    DString contentTransferEncoding;
    // Last-Modified, or Date when that is blank.
    DString date;
    // -1 when not given or not a number of 0 to 2147483647.
    int32 contentLength = -1;
    int32 statusCode = 0;
    DString statusText;
    DString rawHeaders;
    DString redirectLocation;
    // The last failure: a Win32, WinHttp or the transport's own code.
    int32 errorCode = 0;
    DString errorText;
    // The URL being fetched.
    DString url;

private:
    void clearResponse();
    // The header as UTF-8 in out (emptied first): 0; -1 when it is missing, or when the query
    // failed (then recorded).
    int32 queryHeader(uint32 info, DString& out);
    uint32 chooseAuthScheme(uint32 supported);
    int32 setDwordOption(void* handle, uint32 option, uint32 value);

    // Settings.
    DWString userAgent_;
    int32 connectTimeout_ = 0;
    int32 receiveTimeout_ = 0;
    int32 sendTimeout_ = 0;
    int32 fallbackReceiveTimeout_ = 0;
    DWString userName_;
    DWString password_;
    bool allowBasic_ = false;
    bool autoLogonIntranet_ = true;
    bool autoLogonAlways_ = false;
    bool bypassDefaultProxy_ = false;
    bool useNamedProxy_ = false;
    DString proxyHost_;
    int32 proxyPort_ = 0;
    bool relaxCertificateChecks_ = false;

    UniqueWinHttpHandle session_;
    UniqueWinHttpHandle connection_;
    UniqueWinHttpHandle request_;

    // The cracked request.
    DWString host_;
    DWString path_;
    DWString verb_;
    const void* postData_ = nullptr;
    int32 postLength_ = 0;
    bool secure_ = false;
    int32 port_ = 0;
};
