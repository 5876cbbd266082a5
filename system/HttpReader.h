#pragma once
// HttpReader::CHttpReader: fetches one web page into memory. The base validates the URL, follows
// redirects, asks a callback for credentials when access is refused, keeps the body with its
// type, own URL and time, can copy it into a file, and records every failure as a numbered error
// with a text. A derived transport performs the single request (ReadPage). A status block can be
// read by other threads under its lock, and an optional observer is told of progress.
//
// One thread drives a reader; it performs one fetch at a time.

#include "DFile.h"
#include "DFilename.h"
#include "DString.h"
#include "HttpReaderText.h"
#include "Types.h"

#include <windows.h>

struct CHttpCredentials;

// int (context, url, status, credentials): may fill in the credentials; non-zero sends the
// request again, 0 gives up.
typedef int (*HttpAuthCallback)(void* context, const char* url, int32 status, CHttpCredentials* credentials);

struct CHttpCredentials {
    DString userName;
    DString password;
    // Carried with the record; read by no transport.
    DString note;
    // A transport may answer a Basic challenge only when set.
    bool allowBasicAuthentication = false;
    // The logged-on user's credentials may go to intranet servers automatically.
    bool autoLogonIntranet = true;
    // ... to any server (wins over autoLogonIntranet).
    bool autoLogonAlways = false;
    HttpAuthCallback authCallback = nullptr;
    void* authContext = nullptr;

    // authCallback's answer; 0 when there is no callback.
    int requestCredentials(const char* url, int32 status);
};

// The proxy for transports that honour it: the system's default when bypassDefaultProxy is 0, no
// proxy when only bypassDefaultProxy is set, proxyHost:proxyPort when both flags are set.
struct CHttpProxySettings {
    int32 bypassDefaultProxy = 0;
    int32 useNamedProxy = 0;
    DString proxyHost;
    int32 proxyPort = 0;
};

// The request settings, copied whole into a reader. Time-outs of 0 leave the transport's default.
struct CHttpReaderOptions {
    // Carried with the record; read by no transport.
    DString note;
    int32 connectTimeout = 0;
    int32 receiveTimeout = 0;
    int32 sendTimeout = 0;
    // Limit for a whole GetPage from its start; 0 = none.
    int32 timeLimit = 0;
    CHttpCredentials credentials;
    CHttpProxySettings proxy;
    // For transports that can: accept certificates from an unknown authority, for another host
    // name or out of their dates. Off unless a user option asks.
    bool ignoreCertificateErrors = false;
    DString userAgent;

    // Every default again, but ignoreCertificateErrors keeps its value.
    void reset();
};

// The part of a reader other threads may read, under lock (taken by every setter).
class CHttpReaderStatus {
public:
    CHttpReaderStatus();
    ~CHttpReaderStatus();
    CHttpReaderStatus(const CHttpReaderStatus&) = delete;
    CHttpReaderStatus& operator=(const CHttpReaderStatus&) = delete;

    // statusText = text unless null; progress back to 0.
    void setStatusText(const char* text);
    void setProgress(int32 total, int32 done);
    // One more page of size bytes; progress = size of size.
    void addPage(int32 size, bool ok, int32 httpStatus);
    void setError(int32 code, const char* text, int32 httpStatus);
    // Progress, totals, page count, lastErrorCode, ok and lastHttpStatus back to 0.
    void resetCounts();

    DString statusText;
    int32 progressTotal = 0;
    int32 progressDone = 0;
    int64 totalBytes = 0;
    int32 pagesRead = 0;
    DString lastErrorText;
    int32 lastErrorCode = 0;
    bool ok = false;
    int32 lastHttpStatus = 0;
    CRITICAL_SECTION lock;
};

// Told of a reader's progress; the reader calls it outside the status lock.
class IHttpReaderObserver {
public:
    virtual ~IHttpReaderObserver();
    virtual void onStatus(const char* text, int64 a, int64 b);
    virtual void notify(int32 event, int64 value);
    virtual void onProgress(const char* url, int32 total, int32 done);
    virtual void onPageRead(const char* url, int32 size, const char* contentType);
};

// Asked between chunks whether the fetch should stop.
class IHttpReaderCancel {
public:
    virtual ~IHttpReaderCancel();
    // Non-zero stops the fetch.
    virtual int isCancelRequested() = 0;
};

// HTTP dates into a SYSTEMTIME (zeroed first; day of week and milliseconds 0); 0 when valid.
int32 ParseHttpDate(SYSTEMTIME& out, const char* text);

namespace HttpReader {

class CHttpReader {
public:
    // Texts empty, numbers 0, no observer or cancel check, no page-size limit, the options at
    // their defaults with the user agent "KorvaneTrevick".
    CHttpReader();
    virtual ~CHttpReader();
    CHttpReader(const CHttpReader&) = delete;
    CHttpReader& operator=(const CHttpReader&) = delete;

    // The transport: one request (verb "GET", "HEAD" or "POST"; body only with "POST") for url
    // with the options' credentials, time-outs and user agent. Fills httpStatus, contentType,
    // pageUrl (Content-Location), lastModified, location and contentLength; appends the body to
    // page, calling OnProgress after every chunk; stops when CheckAbort says so; refuses pages
    // above maxPageSize with HttpErrorPageTooLarge. -1 when the status is 300 or more or an error
    // was recorded, else 0. Never throws.
    virtual int32 ReadPage(const char* url, const char* verb, const void* body, int32 bodyLength) = 0;
    virtual const char* GetReaderName() = 0;
    virtual void OnStatus(const char* text, int64 a = 0, int64 b = 0);
    virtual void OnPageRead(const char* url, int32 size, const char* contentType);
    virtual void OnProgress(const char* url, int32 total, int32 done);
    virtual void NotifyObserver(int32 event, int64 value);

    // 0 when the page was fetched (into page), -1 otherwise, the reason in errorCode and
    // errorText (none for a redirect chain that ends early or a status below 400 that is no
    // redirect). A body shorter than its Content-Length is an error (HttpErrorCannotConnect); a
    // redirect must lead to an http or https URL (HttpErrorInvalidUrl); the user name, password
    // and automatic logon are not used after a redirect to another scheme, host or port (they
    // are back in options afterwards). With outputFileName the page is written to a temporary
    // file beside it that replaces the file only when the whole fetch succeeded. Never throws.
    int32 GetPage(const char* url);
    // Records code with its description, pageUrl and detail (when not null) in errorText, logs
    // it and tells the status block. Always -1.
    int32 SetError(int32 code, const char* detail);
    // -1 when the fetch must stop: it was stopped before, the time limit passed (recorded as
    // HttpErrorTimeLimit) or the cancel check asks; else 0.
    int32 CheckAbort();
    // Empties the per-page fields and the error; startTick and aborted 0.
    void ResetPage();
    // ResetPage, then startTick = now.
    void StartPage();
    void setOptions(const CHttpReaderOptions& newOptions) { options = newOptions; }
    void setDefaultUserAgent();

    DString errorText;
    int32 errorCode = 0;
    // The body, raw bytes (may hold NULs).
    DString page;
    // The Content-Location header made absolute, else the requested URL.
    DString pageUrl;
    DString contentType;
    // The Last-Modified time, or the time of the fetch when there is none.
    SYSTEMTIME pageTime {};
    DString lastModified;
    int32 httpStatus = 0;
    DString location;
    // The URL being requested; changes on redirects.
    DString url;
    // -1 when the response has no Content-Length.
    int32 contentLength = 0;
    CHttpReaderStatus status;
    // When not blank, the page is also written to this file.
    DFilename outputFileName;
    DFile outputFile;
    CHttpReaderOptions options;
    IHttpReaderObserver* observer = nullptr;
    IHttpReaderCancel* cancelCheck = nullptr;
    uint64 startTick = 0;
    int32 aborted = 0;
    // Page-size limit in bytes; 0 or less = none.
    int64 maxPageSize = 0;
    // No progress lines of the fetch in the log (error lines stay).
    bool quiet = false;

    // Redirects followed by one GetPage; the next one ends it.
    static constexpr int32 kRedirectBudget = 8;
    // Times one GetPage sends the request again after the credentials callback said so.
    static constexpr int32 kCredentialRetries = 5;

    // The last GetPage failed because the output file could not be made or written.
    bool outputFileFailed() const { return outputFileFailed_; }

    // Appended to outputFileName for the temporary file of a fetch.
    static constexpr const char* kTemporarySuffix = ".part";

private:
    int32 fetch(const char* requestedUrl);
    // SetError when the page is shorter than contentLength (and the fetch was not stopped).
    int32 checkLength();
    void withholdCredentials();
    void discardTemporaryOutput();
    // -1 when the redirect cannot be followed; else url is the new target.
    int32 followRedirect(int32& budget);
    void finishPageUrl();
    int32 writeOutputFile();
    // A new request follows: the error of the answer that led to it is no longer the fetch's.
    void clearError();
    void recordOutOfMemory(const char* requestedUrl);

    DString temporaryOutputName_;
    bool credentialsWithheld_ = false;
    bool outputFileFailed_ = false;
};

} // namespace HttpReader
