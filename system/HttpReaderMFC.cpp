/*
 * Performs the reader's single request over the framework's internet classes. ReadPage wraps
 * readPage and turns framework exceptions into recorded errors, letting only allocation failures
 * through to the base. readPage opens the session on first use, then a connection and a request
 * per call, and applies time-outs. It sends the request, retrying once with relaxed certificate
 * checks when the options allow. It then copies the status and headers into the reader's fields
 * and reads the body into page in chunks, checking the size limit and abort between chunks.
 */
#include "HttpReaderMFC.h"

#include "CInternetSession.h"
#include "DWString.h"
#include "DebugLog.h"
#include "TextCompare.h"

#include <new>

namespace {

// No automatic redirects: the 3xx answer reaches the base, which follows it and compares origins.
const DWORD kConnectionFlags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_TRANSFER_BINARY;
// Every request goes to the server, and its answer is not written to the cache.
const DWORD kRequestFlags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD;

bool IsCertificateError(DWORD error)
{
    return error == ERROR_INTERNET_SEC_CERT_DATE_INVALID || error == ERROR_INTERNET_SEC_CERT_CN_INVALID ||
           error == ERROR_INTERNET_INVALID_CA;
}

// The header's value as UTF-8; empty when the response has none.
DString Header(const CHttpFile& request, DWORD level)
{
    CString value;
    request.QueryInfo(level, value);
    return DString(value.GetString());
}

} // namespace

CHttpReaderMFC* CreateHttpReaderMFC()
{
    return new (std::nothrow) CHttpReaderMFC();
}

CHttpReaderMFC::CHttpReaderMFC() : readBuffer_(new char[2 * kBufferSize]) {}

CHttpReaderMFC::~CHttpReaderMFC()
{
    if (session_)
        DebugLog("CHttpReaderMFC: releasing session");
}

const char* CHttpReaderMFC::GetReaderName()
{
    return "CHttpReaderMFC";
}

template <typename Handle>
void CHttpReaderMFC::applyTimeouts(Handle& handle) const
{
    // Example: receiveTimeout 0 and timeLimit 30000 set a 30000 ms receive time-out; send and
    // connect time-outs of 0 keep the handle's default.
    const int32 receive = options.receiveTimeout != 0 ? options.receiveTimeout : options.timeLimit;
    if (receive != 0)
        handle.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, static_cast<DWORD>(receive));
    if (options.sendTimeout != 0)
        handle.SetOption(INTERNET_OPTION_SEND_TIMEOUT, static_cast<DWORD>(options.sendTimeout));
    if (options.connectTimeout != 0)
        handle.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, static_cast<DWORD>(options.connectTimeout));
}

void CHttpReaderMFC::StartSession()
{
    // Made once per reader. Later changes to the user agent reach no session, but each request
    // still gets the current time-outs from applyTimeouts.
    if (session_)
        return;
    DebugLog("Starting Internet session");
    session_.reset(new CInternetSession(DWString(options.userAgent.str()).str(), 1, INTERNET_OPEN_TYPE_PRECONFIG));
    applyTimeouts(*session_);
}

void CHttpReaderMFC::SetErrorFromException(int32 code, const CException* e)
{
    wchar_t message[1024] = L"";
    if (e)
        e->GetErrorMessage(message, 1024);
    SetError(code, DString(message).str());
}

int32 CHttpReaderMFC::ReadPage(const char* url, const char* verb, const void* body, int32 bodyLength)
{
    try {
        return readPage(url, verb, body, bodyLength);
    } catch (CInternetException* e) {
        SetErrorFromException(HttpErrorCannotConnect, e);
        e->Delete();
    } catch (CException* e) {
        SetErrorFromException(static_cast<int32>(GetLastError()), e);
        e->Delete();
    } catch (const std::bad_alloc&) {
        // Rethrown so that GetPage records HttpErrorOutOfMemory.
        throw; // the reader base records it
    } catch (...) {
        SetError(-1, "Unknown Exception");
    }
    return -1;
}

int32 CHttpReaderMFC::readPage(const char* url, const char* verb, const void* body, int32 bodyLength)
{
    StartSession();
    // Counts every request, including redirect hops and credential retries.
    ++requestCount;
    const DWString wideUrl(url);
    const DWString userName(options.credentials.userName.str());
    const DWString password(options.credentials.password.str());
    DWORD service = 0;
    CString server;
    CString object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(wideUrl.str(), service, server, object, port))
        return SetError(HttpErrorInvalidUrl, nullptr);
    const bool secure = service == AFX_INET_SERVICE_HTTPS;

    std::unique_ptr<CHttpConnection> connection;
    try {
        connection.reset(session_->GetHttpConnection(server, kConnectionFlags | (secure ? INTERNET_FLAG_SECURE : 0), port,
                                                     userName.isEmpty() ? nullptr : userName.str(),
                                                     password.isEmpty() ? nullptr : password.str()));
    } catch (CInternetException* e) {
        e->Delete();
        return SetError(HttpErrorCannotConnect, "Unable to open server");
    }

    // Any verb other than HEAD or POST, matched without case, is sent as GET.
    const wchar_t* method = L"GET";
    if (CompareNoCase(verb, "HEAD") == 0)
        method = L"HEAD";
    else if (CompareNoCase(verb, "POST") == 0)
        method = L"POST";
    const bool head = method[0] == L'H';
    std::unique_ptr<CHttpFile> request;
    try {
        request.reset(connection->OpenRequest(method, object, nullptr, 1, nullptr, nullptr,
                                              kRequestFlags | (secure ? INTERNET_FLAG_SECURE : 0)));
    } catch (CInternetException* e) {
        e->Delete();
        return SetError(HttpErrorCannotConnect, "Unable to open file");
    }
    // Requests do not take every time-out from their session.
    applyTimeouts(*request);
    const bool relaxCertificates = secure && options.ignoreCertificateErrors;
    // A connection whose certificate checks were relaxed must not serve a stricter request later.
    if (relaxCertificates)
        request->AddRequestHeaders(L"Connection: close\r\n", HTTP_ADDREQ_FLAG_ADD);
    if (bodyLength > 0)
        request->AddRequestHeaders(L"Content-Type: application/x-www-form-urlencoded\r\n");
    void* optional = bodyLength > 0 ? const_cast<void*>(body) : nullptr;
    const DWORD optionalLength = bodyLength > 0 ? static_cast<DWORD>(bodyLength) : 0;
    try {
        request->SendRequest(nullptr, 0, optional, optionalLength);
    } catch (CInternetException* e) {
        // Only certificate errors on a relaxed request are retried, once, with the matching ignore
        // flags. A second failure reaches ReadPage and is recorded as HttpErrorCannotConnect.
        if (!relaxCertificates || !IsCertificateError(e->m_dwError))
            throw;
        e->Delete();
        DWORD flags = 0;
        request->QueryOption(INTERNET_OPTION_SECURITY_FLAGS, flags);
        request->SetOption(INTERNET_OPTION_SECURITY_FLAGS, flags | SECURITY_FLAG_IGNORE_UNKNOWN_CA |
                                                               SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                                                               SECURITY_FLAG_IGNORE_CERT_DATE_INVALID);
        request->SendRequest(nullptr, 0, optional, optionalLength);
    }

    DWORD status = 0;
    // A status that cannot be read is taken as 200.
    httpStatus = request->QueryInfoStatusCode(status) ? static_cast<int32>(status) : 200;
    contentType = Header(*request, HTTP_QUERY_CONTENT_TYPE);
    pageUrl = Header(*request, HTTP_QUERY_CONTENT_LOCATION);
    lastModified = Header(*request, HTTP_QUERY_LAST_MODIFIED);
    location = Header(*request, HTTP_QUERY_LOCATION);
    contentLength = ParseContentLength(Header(*request, HTTP_QUERY_CONTENT_LENGTH).str());

    // A declared length above the limit skips the body; an unknown length (-1) is checked after
    // each chunk instead.
    if (maxPageSize > 0 && maxPageSize < contentLength) {
        DebugLogPageSkipped(contentLength, maxPageSize);
        return SetError(HttpErrorPageTooLarge, "Page skipped because it is too large");
    }
    const bool lengthKnown = contentLength >= 0;
    if (head) {
        // A HEAD answer has no body, so an unknown length becomes 0.
        if (!lengthKnown)
            contentLength = 0;
    } else {
        char* buffer = readBuffer_.get();
        int32 done = 0;
        for (;;) {
            // Example: contentLength 2500 reads 1024, 1024 and 452 bytes, then chunk 0 ends the
            // loop. With no length, each read asks for 1024 bytes until Read returns 0.
            const int32 wanted = lengthKnown ? contentLength - done : kBufferSize - 1;
            const UINT chunk = static_cast<UINT>(wanted < kBufferSize - 1 ? wanted : kBufferSize - 1);
            if (chunk == 0 || aborted || CheckAbort() != 0)
                break;
            const UINT got = request->Read(buffer, chunk);
            if (got == 0)
                break; // the base finds a page shorter than its length
            page.append(buffer, got);
            done += static_cast<int32>(got);
            OnProgress(url, lengthKnown ? contentLength : done, done);
            if (maxPageSize > 0 && maxPageSize < page.length())
                return SetError(HttpErrorPageTooLarge, "Page skipped because it is too large");
        }
    }
    // A 3xx or higher status gives -1 even after its body was read, so the base can act on the
    // status.
    if (httpStatus >= 300)
        return -1;
    return errorCode != 0 ? -1 : 0;
}
