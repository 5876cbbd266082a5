#pragma once
// CProcessPipes: the redirection of a child's standard input, output and error. The child gets
// inheritable ends of two pipes; the parent keeps non-inheritable ends opened for overlapped
// I/O, so that it can feed the input and drain the output at the same time (a child that writes
// more than a pipe holds before it reads its input cannot block the parent) and give up after a
// time-out. Every handle is owned and closed on every path.

#include "DString.h"
#include "Types.h"
#include "UniqueHandle.h"

#include <windows.h>

// Closes *handle unless it is null and sets it to null: TRUE for a null handle, else the
// close's result. For raw handles that no owner type holds.
BOOL CloseHandleAndClear(HANDLE* handle);

class CProcessPipes {
public:
    CProcessPipes() = default;
    CProcessPipes(const CProcessPipes&) = delete;
    CProcessPipes& operator=(const CProcessPipes&) = delete;

    // Makes both pipes; false at the first failing call (the thread's last error tells why),
    // with every handle made so far closed.
    bool create();
    // create(), then the child's ends as standard input, output and error (STARTF_USESTDHANDLES).
    bool prepareStartupInfo(STARTUPINFOW& info);
    // After the child has started: closes the parent's copies of the child's ends, writes input
    // to the child (in pieces of kWriteChunk bytes, then closes the input) while it reads
    // everything the child writes into output, until the child has closed its output. Gives up
    // after milliseconds (INFINITE: never); a child that is watched through process and has
    // ended gets kDrainAfterExitMs more to close its output (processes it started may hold it).
    // False when it gave up; what was read stays in output.
    bool communicate(HANDLE process, uint32 milliseconds);
    // The two halves of communicate one after the other, for a child that reads all its input
    // before it writes more than a pipe holds: writeInput writes input in pieces of kWriteChunk
    // bytes until all is written or a write fails, then closes inputWrite (the child sees the
    // end of its input).
    void writeInput();
    // Closes the parent's copy of the child's output end (returns at once when that close fails),
    // then appends everything read from outputRead to output until the pipe's end. 0.
    int readOutput();
    void closeAll();

    // Bytes for the child's standard input.
    DString input;
    // What the child wrote to standard output and standard error.
    DString output;

    UniqueKernelHandle childInput;
    UniqueKernelHandle childOutput;
    UniqueKernelHandle inputWrite;
    UniqueKernelHandle outputRead;

    static constexpr uint32 kPipeBufferSize = 0x10000;
    static constexpr uint32 kWriteChunk = 512;
    static constexpr uint32 kReadChunk = 512;
    static constexpr uint32 kDrainAfterExitMs = 2000;
};
