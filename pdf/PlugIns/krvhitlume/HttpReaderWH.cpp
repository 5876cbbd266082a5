/*
 * Reads one HTTP page through a WinHttp session into the reader base's fields. ReadPage hands the
 * options to the session, sends the request and copies the response fields. It then refuses an
 * announced length above the limit, records a failure, or reads the body in chunks, and the
 * request is closed on every path. readBody checks the size limit and CheckAbort again after each
 * chunk.
 */
#include "HttpReaderWH.h"

#include "DebugLog.h"
#include "TextCompare.h"

#include <new>

CHttpReaderWH* CreateHttpReaderWH()
{
    return new (std::nothrow) CHttpReaderWH();
}

CHttpReaderWH::CHttpReaderWH() = default;

CHttpReaderWH::~CHttpReaderWH() = default;

const char* CHttpReaderWH::GetReaderName()
{
    return "CHttpReaderWH (WinHttp)";
}

int32 CHttpReaderWH::ReadPage(const char* url, const char* verb, const void* body, int32 bodyLength)
{
    session_.TakeOptions(options);
    int32 result = session_.Request(url, verb, body, bodyLength);
    takeResults();
    // The announced length is checked before the request result, so even a failed or error
    // response that announces too much is reported as page too large.
    if (maxPageSize > 0 && maxPageSize < contentLength) {
        result = SetError(HttpErrorPageTooLarge, "Page skipped because it is too large");
    } else if (result != 0) {
        reportFailure();
        // Whatever code reportFailure passed to SetError, ReadPage itself returns -1.
        result = -1;
    } else if (CompareNoCase(verb, "HEAD") != 0) {
        result = readBody(url);
    }
    session_.CloseRequest();
    return result;
}

void CHttpReaderWH::takeResults()
{
    responseHeaders_ = session_.rawHeaders;
    contentType = session_.contentType;
    lastModified = session_.date;
    location = session_.redirectLocation;
    pageUrl = session_.contentLocation;
    contentLength = session_.contentLength;
    httpStatus = session_.statusCode;
}

void CHttpReaderWH::reportFailure()
{
    if (session_.errorCode != 0) {
        // A refused scheme is offered to the credentials callback as a status of its own.
        if (session_.errorCode == HttpErrorAuthentication)
            httpStatus = HttpErrorAuthentication;
        SetError(session_.errorCode, session_.errorText.str());
    } else if (httpStatus >= 400) {
        SetError(httpStatus, session_.statusText.str());
    } else if (httpStatus == 0) {
        SetError(HttpErrorCannotConnect, nullptr);
    }
}

int32 CHttpReaderWH::readBody(const char* url)
{
    page.clear();
    if (contentLength > 0) {
        // The reservation is capped: with no limit and an announced 100 MB, 16 MB is reserved, and
        // the rest grows as chunks arrive.
        const int64 cap = maxPageSize > 0 ? maxPageSize : kMaxReservation;
        const int64 reservation = contentLength < cap ? contentLength : cap;
        if (!page.tryReserve(reservation)) {
            DebugLog("Failed to allocate buffer for size", reservation);
            return SetError(HttpErrorOutOfMemory, nullptr);
        }
    }
    // Checked once before the first read, so an abort requested during the request stops before
    // any body is read.
    if (CheckAbort() != 0)
        return -1;
    DString chunk;
    for (;;) {
        const int32 count = session_.ReadData(chunk);
        if (count < 0) {
            reportFailure();
            return -1;
        }
        // A count of 0 from ReadData ends the body with success; a negative count is a session
        // failure.
        if (count == 0)
            return 0;
        if (!page.tryAppend(chunk.str(), count)) {
            DebugLog("Failed to allocate buffer for size", page.length() + count);
            return SetError(HttpErrorOutOfMemory, nullptr);
        }
        OnProgress(url, contentLength, static_cast<int32>(page.length()));
        // The limit is checked after the chunk is stored, so the error comes once the page has
        // grown past it.
        if (maxPageSize > 0 && maxPageSize < page.length())
            return SetError(HttpErrorPageTooLarge, "Page skipped because it is too large");
        if (CheckAbort() != 0)
            return -1;
    }
}
