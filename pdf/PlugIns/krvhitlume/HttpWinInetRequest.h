#pragma once
// One HTTP GET over WinInet for the viewer plug-in and the browser helper, driven by a settings
// record that also receives the body, the response headers and the error. Requests for
// "http://localhost" are first offered to the family's local protocol library when that library
// is already loaded in the process. The WinInet session is opened by the first request and kept
// for the life of the process. Free of wininet.h, so callers need not include it.

#include "DString.h"
#include "DWString.h"
#include "Types.h"

struct CHttpRequestInfo {
    CHttpRequestInfo();
    ~CHttpRequestInfo();
    CHttpRequestInfo(const CHttpRequestInfo&) = delete;
    CHttpRequestInfo& operator=(const CHttpRequestInfo&) = delete;

    // Records a failure of operation (detail names what it was about) unless one is recorded.
    void SetError(const char* operation, const char* detail);

    // The response body, bytes as received.
    DString result;
    // The raw response headers (read for the log).
    DWString responseHeaders;
    // The text of the first error.
    DString errorText;
    // A Win32 or WinInet error, or the server's response code.
    int32 errorCode = 0;
    DWString url;
    // The user agent given to the WinInet session; "Korvane Utility" after construction.
    DWString userAgent;
    // WinInet security flags (SECURITY_FLAG_*); only the certificate bits 0x3100 are honoured.
    uint32 securityFlags = 0;
    // WinInet request flags (INTERNET_FLAG_*).
    uint32 requestFlags = 0;
    int32 timeoutMs = 30000;
    // Largest body accepted; 0 means no limit. A longer body fails the request.
    int32 maxBytes = 0x100000;
    // Set by HttpWinInetRequest::Get from securityFlags.
    bool ignoreCertificateErrors = false;
    // The HTTP status of the answer (0 when none was received or the local protocol library
    // answered).
    int32 statusCode = 0;
};

namespace HttpWinInetRequest {
// True with the body in info.result when at least one byte was read with a status below 300 and
// within info.maxBytes, or when the local protocol library answered 200. On failure info.result
// holds whatever was received and errorText/errorCode say why.
bool Get(CHttpRequestInfo& info);

// The request flags a request is made with: requestFlags without INTERNET_FLAG_SECURE and the
// INTERNET_FLAG_IGNORE_CERT_* bits, then INTERNET_FLAG_SECURE for an https URL (whatever the
// port), INTERNET_FLAG_NO_AUTO_REDIRECT, and INTERNET_FLAG_IGNORE_CERT_CN_INVALID / _DATE_INVALID
// only for the matching bits of securityFlags (0x1000, 0x2000).
uint32 RequestFlagsFor(uint32 requestFlags, uint32 securityFlags, bool httpsUrl);
}

// What the local protocol library made of a request.
enum class LocalProtocolAnswer {
    NotOffered, // not an http URL on the host "localhost", or the library is not loaded
    Succeeded,  // return code 200, the data in out
    Failed,     // another return code, or data larger than the buffer or the size limit
};

// Offers url to the local protocol library (qmzprot.dll, only when already loaded, only for an
// http URL whose host is exactly "localhost"). maxBytes limits the data (0: no limit);
// returnCode receives the library's return code (0 when it was not asked).
LocalProtocolAnswer TryLocalProtocolGet(const wchar_t* url, DString& out, int32 maxBytes, int32& returnCode);

// Logs title, then each non-empty line of info.result (escaped for the log).
void LogResponseText(const char* title, const CHttpRequestInfo& info);
