#pragma once
// CHttpReaderMFC: the page reader's transport over the framework's internet classes (a session
// made on first use and kept for the reader's life, one connection and request per ReadPage).
// Redirects are left to the reader base; the secure flags follow the URL's scheme; the body is
// read in pieces of at most 1024 bytes until the server's Content-Length, or until the end when
// there is none (never cut short); the page-size limit, the time limit and the cancel check are
// kept between the pieces. Certificate checks are relaxed only when
// options.ignoreCertificateErrors asks for it.

#include "HttpReader.h"

#include <memory>

class CException;
class CInternetSession;

class CHttpReaderMFC : public HttpReader::CHttpReader {
public:
    CHttpReaderMFC();
    ~CHttpReaderMFC() override;

    int32 ReadPage(const char* url, const char* verb, const void* body, int32 bodyLength) override;
    const char* GetReaderName() override;

    // Makes the session when there is none, with the options' user agent and time-outs.
    void StartSession();
    // SetError (code, the exception's message).
    void SetErrorFromException(int32 code, const CException* e);

    static constexpr int32 kBufferSize = 1025;
    int32 requestCount = 0;

private:
    // The options' receive (else the time limit), send and connect time-outs that are not 0.
    template <typename Handle>
    void applyTimeouts(Handle& handle) const;
    int32 readPage(const char* url, const char* verb, const void* body, int32 bodyLength);

    std::unique_ptr<char[]> readBuffer_;
    std::unique_ptr<CInternetSession> session_;
};

// A new reader; null when memory runs out.
CHttpReaderMFC* CreateHttpReaderMFC();
