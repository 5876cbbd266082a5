#pragma once
// CWriterToFile: a CWriter into a file of its own (write, create, truncate) through a 64 KiB
// buffer. Destroying an open writer flushes and closes it.

#include "DFile.h"
#include "Writer.h"

class CWriterToFile : public CWriter {
public:
    // Opens fileName; a file that cannot be opened leaves a writer that is not ok.
    explicit CWriterToFile(const char* fileName);
    // With refuseLinks, a symbolic link, junction or hard-linked file at fileName is not written
    // through: the writer is not ok.
    CWriterToFile(const char* fileName, bool refuseLinks);
    ~CWriterToFile() override;

    // Opens fileName anew at offset 0 (the buffer is kept); 0, or -1 with the system's error in
    // getLastError.
    int open(const char* fileName);
    int writeBytes(const void* data, int32 length) override;
    // The file is open and nothing failed.
    bool isOk() override;
    // Flushes and closes; 0, or -1 when any byte could not be written. A writer whose file never
    // opened gives 0 when nothing was written to it and -1 when bytes were (they are lost).
    int close() override;
    uint32 getLastError() const { return file_.getLastError(); }

private:
    DFile file_;
    int64 position_ = 0;
};
