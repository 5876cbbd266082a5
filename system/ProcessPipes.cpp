/*
 * Creates two named pipes for a child process, one for its standard input and one shared by its
 * standard output and error, and moves data through them. The parent's ends use overlapped I/O.
 * create or prepareStartupInfo must run before the child starts. After that, the caller uses
 * either communicate, which feeds the input and drains the output in one wait loop, or writeInput
 * followed by readOutput. The anonymous helpers make one uniquely named pipe, run one waited
 * overlapped transfer, and cancel a pending operation before its stack buffers go away.
 */
#include "ProcessPipes.h"

#include <atomic>
#include <cstdio>

namespace {

// Incremented for every pipe. Because it is atomic, threads never get the same number, so names
// stay distinct within the process.
std::atomic<unsigned> gPipeSerial {0};

// A handle of CreateFileW or CreateNamedPipeW, or null when the call failed.
HANDLE NullIfInvalid(HANDLE handle)
{
    // Both calls report failure as INVALID_HANDLE_VALUE, not null, so mapping it to null lets the
    // owner's boolean test see failure as empty.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// One pipe: the parent's end overlapped and not inheritable, the child's end inheritable.
// parentReads chooses the direction. False when a call fails.
bool MakePipe(bool parentReads, UniqueKernelHandle& parentEnd, UniqueKernelHandle& childEnd)
{
    wchar_t name[96];
    // Process id, serial and tick count together keep two pipes from sharing a name.
    swprintf(name, 96, L"\\\\.\\pipe\\krv-launcher-%lu-%u-%llu", GetCurrentProcessId(), ++gPipeSerial,
             static_cast<unsigned long long>(GetTickCount64()));
    // FILE_FLAG_FIRST_PIPE_INSTANCE makes the call fail if the name already exists, instead of
    // joining someone else's pipe.
    const DWORD access = (parentReads ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) | FILE_FLAG_OVERLAPPED |
                         FILE_FLAG_FIRST_PIPE_INSTANCE;
    // A single instance with kPipeBufferSize bytes each way; null security attributes keep the
    // parent's end out of the child.
    parentEnd.reset(NullIfInvalid(CreateNamedPipeW(name, access, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                                                   CProcessPipes::kPipeBufferSize, CProcessPipes::kPipeBufferSize,
                                                   0, nullptr)));
    if (!parentEnd)
        return false;
    // bInheritHandle TRUE lets a process created with handle inheritance receive this end.
    SECURITY_ATTRIBUTES inherit {sizeof inherit, nullptr, TRUE};
    const DWORD childAccess = parentReads ? (GENERIC_WRITE | FILE_READ_ATTRIBUTES) : (GENERIC_READ | FILE_WRITE_ATTRIBUTES);
    // Opened without FILE_FLAG_OVERLAPPED, so the child does plain blocking I/O. On failure
    // parentEnd stays owned, and create closes it.
    childEnd.reset(NullIfInvalid(CreateFileW(name, childAccess, 0, &inherit, OPEN_EXISTING, 0, nullptr)));
    return static_cast<bool>(childEnd);
}

// One read or write on a pipe end opened for overlapped I/O, waited for; false when it failed.
bool WaitedTransfer(HANDLE handle, const char* writeFrom, char* readInto, DWORD count, DWORD& transferred)
{
    transferred = 0;
    // A fresh manual-reset event per call, signalled when the transfer completes.
    UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        return false;
    OVERLAPPED state {};
    state.hEvent = event.get();
    // A non-null writeFrom selects the write; the count is taken from GetOverlappedResult, so
    // nullptr is passed here.
    const BOOL done = writeFrom ? WriteFile(handle, writeFrom, count, nullptr, &state)
                                : ReadFile(handle, readInto, count, nullptr, &state);
    if (!done && GetLastError() != ERROR_IO_PENDING)
        return false;
    // TRUE blocks until the operation completes, whether it finished at once or was pending.
    return GetOverlappedResult(handle, &state, &transferred, TRUE) != FALSE;
}

// Ends a pending operation before its buffer and OVERLAPPED go away.
void CancelPending(HANDLE handle, OVERLAPPED& overlapped, bool& pending)
{
    if (!pending)
        return;
    // Waiting after CancelIo guarantees the system no longer writes into the caller's buffer or
    // OVERLAPPED.
    CancelIo(handle);
    DWORD ignored = 0;
    GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
    pending = false;
}

} // namespace

bool CProcessPipes::create()
{
    // The output pipe is made first; if either call fails, closeAll releases whatever exists.
    if (MakePipe(true, outputRead, childOutput) && MakePipe(false, inputWrite, childInput))
        return true;
    closeAll();
    return false;
}

bool CProcessPipes::prepareStartupInfo(STARTUPINFOW& info)
{
    if (!create())
        return false;
    info.hStdInput = childInput.get();
    info.hStdOutput = childOutput.get();
    // Error goes into the same pipe as output, so both end up in output.
    info.hStdError = childOutput.get();
    info.dwFlags |= STARTF_USESTDHANDLES;
    return true;
}

void CProcessPipes::closeAll()
{
    childInput.reset();
    childOutput.reset();
    inputWrite.reset();
    outputRead.reset();
}

bool CProcessPipes::communicate(HANDLE process, uint32 milliseconds)
{
    // While the parent holds a copy of the child's write end, reads on outputRead never see the
    // end of the pipe.
    childInput.reset();
    childOutput.reset();
    // One event per direction, since a read and a write can be pending together.
    UniqueKernelHandle readEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueKernelHandle writeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // A missing inputWrite only skips writing; outputRead is required.
    if (!readEvent || !writeEvent || !outputRead) {
        closeAll();
        return false;
    }
    OVERLAPPED readState {};
    readState.hEvent = readEvent.get();
    OVERLAPPED writeState {};
    writeState.hEvent = writeEvent.get();
    char readBuffer[4096];
    int64 written = 0;
    DWORD writing = 0; // bytes of the pending write
    bool reading = false;

    // At most one write is outstanding. Example: 1300 input bytes are written as 512, 512, 276,
    // then inputWrite is closed.
    auto startWrite = [&]() {
        if (!inputWrite)
            return;
        if (written >= input.length()) {
            inputWrite.reset(); // the child sees the end of its input
            return;
        }
        const int64 left = input.length() - written;
        const DWORD count = left < kWriteChunk ? static_cast<DWORD>(left) : kWriteChunk;
        if (WriteFile(inputWrite.get(), input.str() + written, count, nullptr, &writeState) ||
            GetLastError() == ERROR_IO_PENDING)
            writing = count;
        else
            inputWrite.reset(); // the child closed its input: the rest is not wanted
    };
    // reading is true only while a read is outstanding; a failed start, such as a broken pipe
    // after the child closed its output, ends the loop.
    auto startRead = [&]() {
        reading = ReadFile(outputRead.get(), readBuffer, sizeof readBuffer, nullptr, &readState) ||
                  GetLastError() == ERROR_IO_PENDING;
    };

    const ULONGLONG start = GetTickCount64();
    ULONGLONG exitSeen = 0;
    bool gaveUp = false;
    startWrite();
    startRead();
    while (reading) {
        HANDLE events[3];
        DWORD count = 0;
        events[count++] = readEvent.get();
        // The read event is always index 0; an absent event gets MAXDWORD, which no wait result
        // matches. Example: no write pending and process watched gives events {read, process} and
        // processIndex 1.
        const DWORD writeIndex = writing ? count : MAXDWORD;
        if (writing)
            events[count++] = writeEvent.get();
        // After exit the handle stays signalled and would end every wait at once, so it is
        // dropped.
        const DWORD processIndex = process && exitSeen == 0 ? count : MAXDWORD;
        if (processIndex != MAXDWORD)
            events[count++] = process;

        const ULONGLONG now = GetTickCount64();
        ULONGLONG wait = INFINITE;
        if (milliseconds != INFINITE)
            wait = now - start >= milliseconds ? 0 : milliseconds - (now - start);
        if (exitSeen != 0) {
            // Example: exit seen 300 ms ago caps the wait at 1700.
            const ULONGLONG drain = now - exitSeen >= kDrainAfterExitMs ? 0 : kDrainAfterExitMs - (now - exitSeen);
            if (drain < wait)
                wait = drain;
        }
        const DWORD result = WaitForMultipleObjects(count, events, FALSE, static_cast<DWORD>(wait));
        // A time-out covers both the overall deadline and the end of the drain period.
        if (result == WAIT_TIMEOUT || result == WAIT_FAILED) {
            gaveUp = true;
            break;
        }
        const DWORD index = result - WAIT_OBJECT_0;
        DWORD transferred = 0;
        if (index == 0) {
            reading = false;
            // The event is already signalled, so FALSE does not wait; a failure such as a broken
            // pipe leaves reading false and ends the loop.
            if (GetOverlappedResult(outputRead.get(), &readState, &transferred, FALSE)) {
                output.append(readBuffer, transferred);
                startRead();
            }
        } else if (index == writeIndex) {
            writing = 0;
            if (GetOverlappedResult(inputWrite.get(), &writeState, &transferred, FALSE)) {
                written += transferred;
                startWrite();
            } else {
                inputWrite.reset();
            }
        } else if (index == processIndex) {
            exitSeen = GetTickCount64();
        }
    }
    // A child that ended while its output is still held by another process is not a time-out.
    if (gaveUp && exitSeen != 0 && (milliseconds == INFINITE || GetTickCount64() - start < milliseconds))
        gaveUp = false;
    // Both cancels must run before readBuffer and the OVERLAPPEDs leave scope.
    CancelPending(outputRead.get(), readState, reading);
    bool writePending = writing != 0;
    CancelPending(inputWrite.get(), writeState, writePending);
    closeAll();
    return !gaveUp;
}

void CProcessPipes::writeInput()
{
    // A failed piece ends the loop; inputWrite is closed either way.
    for (int64 written = 0; inputWrite && written < input.length();) {
        const int64 left = input.length() - written;
        DWORD transferred = 0;
        if (!WaitedTransfer(inputWrite.get(), input.str() + written, nullptr,
                            left < kWriteChunk ? static_cast<DWORD>(left) : kWriteChunk, transferred))
            break;
        written += transferred;
    }
    inputWrite.reset();
}

int CProcessPipes::readOutput()
{
    // Without this close the read below would never see the end of the pipe. release keeps the
    // owner from closing the handle a second time.
    if (childOutput && !CloseHandle(childOutput.release()))
        return 0;
    char buffer[kReadChunk];
    DWORD transferred = 0;
    // Ends at a failed read (all writers closed) or a zero-byte read.
    while (outputRead && WaitedTransfer(outputRead.get(), nullptr, buffer, sizeof buffer, transferred) &&
           transferred > 0)
        output.append(buffer, transferred);
    return 0;
}

BOOL CloseHandleAndClear(HANDLE* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return TRUE;
    const BOOL closed = CloseHandle(*handle);
    *handle = nullptr;
    return closed;
}
