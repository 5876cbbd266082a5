#pragma once
// WinInetHttp: the WinInet handles of one HTTP GET. CInternetHandle owns one handle and keeps the
// first error met on it with a readable text; CRequest opens, sends and reads a GET on a
// connection; CConnection and CUrlComponents hold a connection's parameters and a cracked URL.
// Every step writes a line to the current debug log. All calls are synchronous.
//
// Include only in files that do not use WinHttp: wininet.h and winhttp.h cannot meet in one
// translation unit.

#include "DString.h"
#include "DWString.h"
#include "Types.h"
#include "UniqueHandle.h"
#include "WinInetErrorNames.h"

#include <windows.h>
#include <wininet.h>

struct InternetHandleTraits {
    using Value = HINTERNET;
    static Value empty() { return nullptr; }
    static void close(Value h) { InternetCloseHandle(h); }
};
// Session, connection and request handles of WinInet.
using UniqueInternetHandle = UniqueHandle<InternetHandleTraits>;

namespace WinInetHttp {

// The certificate checks a caller may relax (SECURITY_FLAG_IGNORE_UNKNOWN_CA,
// SECURITY_FLAG_IGNORE_CERT_CN_INVALID, SECURITY_FLAG_IGNORE_CERT_DATE_INVALID).
const uint32 kCertificateSecurityFlags = 0x3100;

// The server's last response on this thread (InternetGetLastResponseInfoW): false when there is
// none (code 0 and a blank text).
bool GetLastResponse(DWString& text, uint32& code);

class CInternetHandle {
public:
    CInternetHandle() = default;
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;

    // Closes the held handle, clears the error and holds h. A null h records the failure of
    // operation (the WinInet call that gave h). True when h is not null.
    bool Attach(HINTERNET h, const char* operation);
    // Closes the held handle and clears the error; securityFlags stays.
    void Close();
    HINTERNET GetHandle() const { return handle_.get(); }
    bool IsOpen() const { return static_cast<bool>(handle_); }

    // Records the thread's last error as the handle's error unless one is recorded already,
    // and logs the text: the server's last response (if any), then "operation: Error N (hex)
    // NAME message". Always false; the thread's last error is kept.
    bool SetError(const char* operation);
    // Records code with text (for failures that are not a WinInet call's) unless an error is
    // recorded already, and logs the text. Always false.
    bool SetError(uint32 code, const char* text);
    // Adds flags to the held handle's INTERNET_OPTION_SECURITY_FLAGS; never clears a bit.
    bool SetFlags(uint32 flags);
    // Keeps flags as securityFlags and, when a handle is held, adds them with SetFlags; false
    // (no option touched) without a handle.
    bool SetSecurityFlags(uint32 flags);
    // Sets the connect, send and receive time-outs of the held handle to ms; results ignored.
    void SetTimeouts(int ms);

    // The certificate checks this handle may relax (SECURITY_FLAG_* bits); kept by Attach and
    // Close.
    uint32 securityFlags = 0;

    // The first error since the handle was attached or closed; 0 and empty when none.
    uint32 errorCode() const { return errorCode_; }
    const DWString& errorText() const { return errorText_; }

private:
    void clearError();

    UniqueInternetHandle handle_;
    uint32 errorCode_ = 0;
    DWString errorText_;
};

// A request handle with its two operations.
class CRequestBase : public CInternetHandle {
public:
    virtual ~CRequestBase();
    // Opens a GET for objectName (path and extra information) on connection and sends it.
    virtual bool OpenGet(const wchar_t* objectName, const CInternetHandle& connection,
                         bool retryAfterCertificateError) = 0;
    // Replaces result with the response body; maxBytes 0 means 0x7FFFFFFF.
    virtual bool GetResult(DString& result, uint32 maxBytes) = 0;
};

class CRequest : public CRequestBase {
public:
    CRequest();
    ~CRequest() override;

    // HttpOpenRequestW with requestFlags; when timeoutMs is not 0 the request's time-outs are set
    // to it before the send. A certificate error (12037, 12038, 12045) is retried once, with
    // exactly the certificate bits of securityFlags added to the request, when
    // retryAfterCertificateError is set and securityFlags holds any of them; otherwise the
    // request sends once. A request whose securityFlags hold certificate bits asks for
    // "Connection: close", so that its connection never serves a stricter request later.
    // True when the request was sent.
    bool OpenGet(const wchar_t* objectName, const CInternetHandle& connection,
                 bool retryAfterCertificateError) override;
    // Reads the body into result, byte for byte (NUL bytes included). True when at least one
    // byte was read and the body holds at most maxBytes (0: 0x7FFFFFFF); a longer body is a
    // failure with an error naming the limit (result then holds maxBytes + 1 bytes). A read
    // failure keeps what was read before in result. An empty body gives false without an error.
    bool GetResult(DString& result, uint32 maxBytes) override;

    uint32 requestFlags = 0;
    DWORD_PTR context = 0;
    int timeoutMs = 0;
    // Not touched here: the request driver keeps the error of its header queries in it.
    uint32 queryError = 0;

private:
    bool send();

    DString readBuffer_;
};

// The connection handle with the parameters it was made with. The root handle it was made on
// (parentHandle) is not owned.
class CConnection : public CInternetHandle {
public:
    DWString host;
    DWString user;
    // Held in memory only; never logged.
    DWString password;
    uint32 flags = 0;
    DWORD_PTR context = 0;
    uint32 port = 80;
    HINTERNET parentHandle = nullptr;
};

// The parts of a URL cracked by InternetCrackUrlW.
class CUrlComponents {
public:
    // A URL without "://" is read as "http://" + URL. False (the error logged as "Parse filed")
    // when WinInet cannot crack it or a part is longer than 4095 characters.
    bool Crack(const wchar_t* url);
    // path followed by extra: what a request asks the server for.
    void GetObjectName(DWString& out) const;

    DWString scheme;
    int32 schemeNumber = 0;
    DWString host;
    int32 port = 0;
    DWString user;
    DWString password;
    DWString path;
    DWString extra;
};

}  // namespace WinInetHttp
