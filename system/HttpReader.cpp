/*
 * Fetches one web page per GetPage call and keeps the records around that fetch. GetPage wraps
 * fetch. fetch opens a temporary output file, then calls the transport's ReadPage again and again.
 * It asks the credentials callback again after an authentication refusal and follows redirects,
 * until a page arrives or the loop gives up. Every failure passes through SetError, which builds
 * errorText, logs it with the URL masked and copies the result into the status block under its
 * lock. After every fetch, GetPage puts withheld credentials back and deletes any leftover
 * temporary file.
 */
#include "HttpReader.h"

#include "DUrl.h"
#include "DWString.h"
#include "DebugLog.h"
#include "MemoryExceptions.h"
#include "PathFunctions.h"
#include "UrlForLog.h"

#include <cstring>
#include <new>

namespace {

const char* const kDefaultUserAgent = "KorvaneTrevick";
const int32 kOutputFileMode = ModeRead | ModeWrite | ModeCreate | ModeTruncate;

// scheme, host and port of url, lower-cased, the port filled in from the scheme; empty when url
// cannot be split.
DString OriginOf(const char* url)
{
    DString scheme, host, path, port;
    DString origin;
    if (DUrl(url).split(scheme, host, path, port) != 0)
        return origin;
    scheme.toLower();
    host.toLower();
    if (port.isEmpty())
        port = scheme.startsWithNoCase("https") ? ":443" : ":80";
    origin << scheme << host << port;
    return origin;
}

// prefix followed by url, its user information masked.
void LogUrlLine(const char* prefix, const char* url)
{
    if (!IsDebugLogOn())
        return;
    DString line(prefix);
    AppendUrlForLog(line, url);
    DebugLog(line.str());
}

} // namespace

// ---- Records ----

int CHttpCredentials::requestCredentials(const char* url, int32 status)
{
    return authCallback ? authCallback(authContext, url, status, this) : 0;
}

void CHttpReaderOptions::reset()
{
    // Assigning a fresh default object resets every field, so userAgent becomes an empty string
    // rather than the reader's default. The certificate choice is therefore saved first and put
    // back.
    const bool keepIgnoreCertificateErrors = ignoreCertificateErrors;
    *this = CHttpReaderOptions();
    ignoreCertificateErrors = keepIgnoreCertificateErrors;
}

CHttpReaderStatus::CHttpReaderStatus()
{
    InitializeCriticalSection(&lock);
}

CHttpReaderStatus::~CHttpReaderStatus()
{
    DeleteCriticalSection(&lock);
}

void CHttpReaderStatus::setStatusText(const char* text)
{
    DCriticalSectionLock hold(lock);
    if (text)
        statusText = text;
    progressTotal = progressDone = 0;
}

void CHttpReaderStatus::setProgress(int32 total, int32 done)
{
    DCriticalSectionLock hold(lock);
    progressTotal = total;
    progressDone = done;
}

void CHttpReaderStatus::addPage(int32 size, bool pageOk, int32 httpStatus)
{
    DCriticalSectionLock hold(lock);
    totalBytes += size;
    ++pagesRead;
    // Total and done both become size, so a finished page reads as complete, e.g. 4096 of 4096.
    progressTotal = progressDone = size;
    ok = pageOk;
    lastHttpStatus = httpStatus;
}

void CHttpReaderStatus::setError(int32 code, const char* text, int32 httpStatus)
{
    DCriticalSectionLock hold(lock);
    lastErrorCode = code;
    lastErrorText = text ? text : "";
    lastHttpStatus = httpStatus;
    ok = code == 0;
}

void CHttpReaderStatus::resetCounts()
{
    DCriticalSectionLock hold(lock);
    progressTotal = progressDone = 0;
    totalBytes = 0;
    pagesRead = 0;
    lastErrorCode = 0;
    ok = false;
    lastHttpStatus = 0;
}

IHttpReaderObserver::~IHttpReaderObserver() = default;
void IHttpReaderObserver::onStatus(const char*, int64, int64) {}
void IHttpReaderObserver::notify(int32, int64) {}
void IHttpReaderObserver::onProgress(const char*, int32, int32) {}
void IHttpReaderObserver::onPageRead(const char*, int32, const char*) {}

IHttpReaderCancel::~IHttpReaderCancel() = default;

int32 ParseHttpDate(SYSTEMTIME& out, const char* text)
{
    // The fields are copied even when parsing fails, so a caller must check the result before
    // using out.
    out = SYSTEMTIME {};
    HttpDateFields fields;
    const int32 result = ParseHttpDateFields(fields, text);
    out.wYear = static_cast<WORD>(fields.year);
    out.wMonth = static_cast<WORD>(fields.month);
    out.wDay = static_cast<WORD>(fields.day);
    out.wHour = static_cast<WORD>(fields.hour);
    out.wMinute = static_cast<WORD>(fields.minute);
    out.wSecond = static_cast<WORD>(fields.second);
    return result;
}

namespace HttpReader {

CHttpReader::CHttpReader()
{
    setDefaultUserAgent();
}

CHttpReader::~CHttpReader()
{
    ResetPage();
}

void CHttpReader::setDefaultUserAgent()
{
    options.userAgent = kDefaultUserAgent;
}

void CHttpReader::ResetPage()
{
    page.clear();
    pageUrl.clear();
    contentType.clear();
    lastModified.clear();
    location.clear();
    url.clear();
    errorText.clear();
    errorCode = 0;
    httpStatus = 0;
    pageTime = SYSTEMTIME {};
    startTick = 0;
    // aborted goes back to 0, so a new fetch is not stopped by the previous one's cancel or time
    // limit.
    aborted = 0;
}

void CHttpReader::StartPage()
{
    ResetPage();
    startTick = GetTickCount64();
}

void CHttpReader::clearError()
{
    errorText.clear();
    errorCode = 0;
}

int32 CHttpReader::SetError(int32 code, const char* detail)
{
    // Builds the code, ": " and its description, then pageUrl and, when given, a space, detail and
    // a newline. E.g. SetError(404, nullptr) gives "404: Not found (404): " followed by pageUrl,
    // and httpStatus becomes 404.
    errorText.clear();
    errorCode = code;
    errorText.append(code);
    errorText << ": ";
    // The description helper returns true only for codes that are HTTP statuses, and only then
    // does httpStatus take the code. Reader errors such as the time limit leave it alone.
    if (AppendHttpErrorDescription(errorText, code, static_cast<uint32>(options.timeLimit)))
        httpStatus = code;
    const int64 descriptionLength = errorText.length();
    errorText << pageUrl;
    if (detail)
        errorText << ' ' << detail << '\n';

    if (IsDebugLogOn()) {
        DString line("CHttpReader error: ");
        line.append(errorText.str(), descriptionLength);
        AppendUrlForLog(line, pageUrl.str());
        if (detail)
            line << ' ' << detail;
        DebugLog(line.str());
    }
    status.setError(errorCode, errorText.str(), httpStatus);
    return -1;
}

int32 CHttpReader::CheckAbort()
{
    if (aborted)
        return -1;
    bool stop = false;
    // Read as unsigned, a negative timeLimit such as -1 becomes a limit of 4294967295 ms.
    const uint64 limit = static_cast<uint32>(options.timeLimit);
    if (limit != 0 && GetTickCount64() - startTick > limit) {
        SetError(HttpErrorTimeLimit, nullptr);
        stop = true;
    }
    if (!stop && cancelCheck && cancelCheck->isCancelRequested())
        stop = true;
    if (!stop)
        return 0;
    // Sticky: later calls return -1 at once, so the time-limit error is recorded only once per
    // fetch, and a cancel stops the fetch with errorCode untouched.
    aborted = 1;
    return -1;
}

int32 CHttpReader::GetPage(const char* requestedUrl)
{
    // Copied before the fetch because a redirect to another origin clears options.credentials. The
    // copy is put back only when that happened.
    const CHttpCredentials ownCredentials = options.credentials;
    credentialsWithheld_ = false;
    outputFileFailed_ = false;
    int32 result = -1;
    try {
        result = fetch(requestedUrl);
    } catch (const std::bad_alloc&) {
        recordOutOfMemory(requestedUrl);
    } catch (const allocator_exception&) {
        recordOutOfMemory(requestedUrl);
    }
    // Runs on every path. After success the temporary name is already empty, so this only closes
    // the file; after a failure it deletes the partial file.
    discardTemporaryOutput();
    if (credentialsWithheld_)
        options.credentials = ownCredentials;
    return result;
}

void CHttpReader::discardTemporaryOutput()
{
    outputFile.close();
    if (!temporaryOutputName_.isEmpty()) {
        DeleteFileW(DWString(temporaryOutputName_.str()).str());
        temporaryOutputName_.clear();
    }
}

void CHttpReader::withholdCredentials()
{
    if (options.credentials.userName.isEmpty() && options.credentials.password.isEmpty() &&
        !options.credentials.autoLogonIntranet && !options.credentials.autoLogonAlways)
        return;
    if (!quiet)
        DebugLog("HTTP-Redirect to another server: credentials are not sent there");
    options.credentials.userName.clear();
    options.credentials.password.clear();
    options.credentials.autoLogonIntranet = false;
    options.credentials.autoLogonAlways = false;
    credentialsWithheld_ = true;
}

void CHttpReader::recordOutOfMemory(const char* requestedUrl)
{
    // SetError builds strings and writes the log, so it can run out of memory the same way; the
    // catch keeps GetPage from throwing.
    try {
        LogUrlLine("Out of memory downloading ", requestedUrl);
        SetError(HttpErrorOutOfMemory, nullptr);
    } catch (...) {
        // No room even for the error text: the number alone tells.
        errorCode = HttpErrorOutOfMemory;
    }
}

int32 CHttpReader::fetch(const char* requestedUrl)
{
    if (!quiet)
        LogUrlLine("CHttpReader::GetPage ", requestedUrl);
    StartPage();
    url = requestedUrl ? requestedUrl : "";

    // The page goes into a temporary file beside the output file, which replaces it only when
    // the whole page has arrived: a failed fetch leaves an existing file as it was.
    if (!outputFileName.isBlank()) {
        discardTemporaryOutput();
        DString temporaryName(outputFileName);
        temporaryName << kTemporarySuffix;
        if (outputFile.open(temporaryName.str(), kOutputFileMode) != 0) {
            outputFileFailed_ = true;
            DString detail("Unable to open output file ");
            detail << outputFileName;
            return SetError(static_cast<int32>(outputFile.getLastError()), detail.str());
        }
        temporaryOutputName_ = temporaryName;
    }

    if (!IsHttpUrl(url.str()))
        return SetError(HttpErrorInvalidUrl, nullptr);
    OnStatus(url.str());

    int32 redirectBudget = kRedirectBudget;
    int32 credentialRetries = 0;
    // Computed once from the requested URL. Every redirect hop is compared with this original
    // origin, not with the previous hop, and credentials once withheld stay withheld for the rest
    // of this GetPage even if a later hop comes back.
    const DString origin = OriginOf(url.str());
    for (;;) {
        // Reset before each request, so a transport that finds no Content-Length leaves -1 and
        // checkLength skips its test.
        contentLength = -1;
        if (ReadPage(url.str(), "GET", nullptr, 0) != -1) {
            if (checkLength() == 0)
                break;
            return -1;
        }
        // Only authentication refusals are retried, at most kCredentialRetries times, and only
        // while the callback answers non-zero. E.g. the sixth 401 in a row ends the fetch with
        // SetError(401).
        if (httpStatus >= 400) {
            if (!IsAuthenticationStatus(httpStatus) || credentialRetries >= kCredentialRetries ||
                !options.credentials.requestCredentials(url.str(), httpStatus))
                return SetError(httpStatus, nullptr);
            ++credentialRetries;
        } else if (IsRedirectStatus(httpStatus)) {
            // An exhausted budget, a blank location or a location equal to the current URL returns
            // -1 without recording an error.
            if (followRedirect(redirectBudget) != 0)
                return -1;
            if (!IsHttpUrl(url.str()))
                return SetError(HttpErrorInvalidUrl, "Redirect target is not an http or https URL");
            if (std::strcmp(OriginOf(url.str()).str(), origin.str()) != 0)
                withholdCredentials();
        } else {
            return -1; // the transport's error, if any, stays
        }
        // The body and error of the refusal or redirect are dropped before the next request
        // appends to page.
        clearError();
        page.clear();
    }

    SYSTEMTIME modified;
    if (ParseHttpDate(modified, lastModified.str()) == 0)
        pageTime = modified;
    else
        GetSystemTime(&pageTime);
    // Runs after the loop, so a relative Content-Location is resolved against the final URL after
    // redirects.
    finishPageUrl();
    OnPageRead(url.str(), static_cast<int32>(page.length()), contentType.str());
    if (!quiet) {
        LogUrlLine("CHttpReader::GetPage Done ", requestedUrl);
        DebugLog("Page size:", page.length());
        DebugLog("Page type:", contentType.str());
    }
    // A cancelled or timed-out fetch has still been reported through OnPageRead, with ok false,
    // but writes no output file.
    if (aborted)
        return -1;
    if (outputFile.isOpen() && writeOutputFile() != 0)
        return -1;
    return 0;
}

int32 CHttpReader::checkLength()
{
    // Passes when the fetch was stopped, when the length is unknown (-1) or when at least
    // contentLength bytes arrived. E.g. 800 of 1000 bytes records HttpErrorCannotConnect with
    // "Page ended after 800 of 1000 bytes".
    if (aborted || contentLength < 0 || page.length() >= contentLength)
        return 0;
    DString detail("Page ended after ");
    detail.append(page.length());
    detail << " of " << contentLength << " bytes";
    return SetError(HttpErrorCannotConnect, detail.str());
}

int32 CHttpReader::followRedirect(int32& budget)
{
    // budget starts at kRedirectBudget (8), so the ninth redirect in one GetPage returns -1 here.
    if (budget == 0)
        return -1;
    --budget;
    if (location.isBlank() || std::strcmp(location.str(), url.str()) == 0)
        return -1;
    if (!quiet) {
        LogUrlLine("HTTP-Redirect to: ", location.str());
        DebugLog("HTTP-Redirect code =", httpStatus);
    }
    // An absolute http or https location is taken as it is. Anything else is resolved against the
    // current URL, and fetch rejects the result if it is not http or https.
    if (IsHttpUrl(location.str())) {
        url = location;
        return 0;
    }
    DUrl target(location.str());
    target.convertSlashes('/');
    target.makeAbsolute(url.str());
    url = target;
    if (!quiet)
        LogUrlLine("HTTP-Redirect resolved to: ", url.str());
    return 0;
}

void CHttpReader::finishPageUrl()
{
    if (pageUrl.isBlank()) {
        pageUrl = url;
        return;
    }
    if (IsUrl(pageUrl.str()))
        return;
    DUrl absolute(pageUrl.str());
    absolute.convertSlashes('/');
    absolute.makeAbsolute(url.str());
    pageUrl = absolute;
}

int32 CHttpReader::writeOutputFile()
{
    DebugLog("Writing output to file:", outputFileName.str());
    bool failed = false;
    try {
        failed = outputFile.write(page.str(), page.length()) != page.length();
        outputFile.close();
    } catch (const DFileException& e) {
        DebugLog("Error writing output", e.message);
        failed = true;
    }
    uint32 code = outputFile.getLastError();
    // The existing output file is replaced only after the whole page was written. Write-through
    // makes the call return only once the move has reached the disk.
    if (!failed && !MoveFileExW(DWString(temporaryOutputName_.str()).str(), DWString(outputFileName.str()).str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failed = true;
        code = GetLastError();
    }
    if (!failed) {
        // Cleared because the temporary file no longer exists under that name. On failure the name
        // stays, so GetPage's cleanup deletes the partial file.
        temporaryOutputName_.clear();
        return 0;
    }
    outputFileFailed_ = true;
    DString detail("Unable to write to output file ");
    detail << outputFileName;
    // A failure with no system code still gets the non-zero ERROR_WRITE_FAULT, so errorCode shows
    // the failure.
    return SetError(code != 0 ? static_cast<int32>(code) : ERROR_WRITE_FAULT, detail.str());
}

void CHttpReader::OnStatus(const char* text, int64 a, int64 b)
{
    if (observer)
        observer->onStatus(text, a, b);
    status.setStatusText(text);
}

void CHttpReader::OnPageRead(const char* pageAddress, int32 size, const char* type)
{
    if (observer)
        observer->onPageRead(pageAddress, size, type);
    status.addPage(size, aborted == 0 && errorCode == 0, httpStatus);
}

void CHttpReader::OnProgress(const char* pageAddress, int32 total, int32 done)
{
    if (observer)
        observer->onProgress(pageAddress, total, done);
    status.setProgress(total, done);
}

void CHttpReader::NotifyObserver(int32 event, int64 value)
{
    if (observer)
        observer->notify(event, value);
}

} // namespace HttpReader
