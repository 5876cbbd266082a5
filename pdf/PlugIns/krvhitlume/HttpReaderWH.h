#pragma once
// CHttpReaderWH: the page reader over WinHttp. One request per ReadPage with GET, HEAD or POST;
// authentication challenges are answered by the session (Basic only when the options allow it),
// redirects are left to the reader base, and the page-size limit is kept before and while the
// body is read. Built into the plug-in; nothing there calls it yet.

#include "HttpReader.h"
#include "WinHttpSession.h"

class CHttpReaderWH : public HttpReader::CHttpReader {
public:
    CHttpReaderWH();
    ~CHttpReaderWH() override;

    int32 ReadPage(const char* url, const char* verb, const void* body, int32 bodyLength) override;
    const char* GetReaderName() override;

    CWinHttpSession& session() { return session_; }
    // The raw headers of the last response.
    const DString& responseHeaders() const { return responseHeaders_; }

    // Largest buffer reserved ahead of a body whose length the server announced, when no
    // page-size limit is set; longer bodies still grow as they arrive.
    static constexpr int64 kMaxReservation = 16 * 1024 * 1024;

private:
    void takeResults();
    // Records why the request failed: the session's own error, else the HTTP status of 400 or
    // more. Redirect and other 3xx statuses are left to the reader base.
    void reportFailure();
    int32 readBody(const char* url);

    CWinHttpSession session_;
    DString responseHeaders_;
};

// A new reader; null when memory runs out.
CHttpReaderWH* CreateHttpReaderWH();
