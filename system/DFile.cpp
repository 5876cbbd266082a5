/*
 * Wraps a Windows file handle with a tracked position and length, a sticky first error code,
 * optional retries and optional exceptions. open and attachHandle decode a mode word into access,
 * share and disposition flags before openHandle calls CreateFileW through the long-path helpers.
 * readBlock and writeBlock check the cached length and permissions, then os_read and os_write
 * split large transfers and retry failures. Errors flow through saveLastError, reportError and
 * formatError, which log the text and can throw DFileException. The free functions at the end pass
 * each narrow path through WidePath, so all of them get the same long-path handling.
 */
#include "DFile.h"

#include "CopyText.h"
#include "DebugLog.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <ctime>
#include <cwchar>

#include <cstring>

const char* TempFilePrefix = "~~KorvaneTemp_";

namespace {

// One system read or write moves at most this much; larger requests are made in pieces.
const int64 kLargestTransfer = 1LL << 30;

// A conversion failure leaves the FILETIME zero.
FILETIME ToFileTime(const DDateTime& time)
{
    FILETIME out {};
    time.toFileTime(out, false);
    return out;
}

DWString WidePath(const char* path)
{
    DWString wide;
    // A null path becomes empty before the prefix is considered.
    wide.assign(path ? path : "", -1);
    AddLongPathPrefix(wide, false);
    return wide;
}

} // namespace

// ---- DFileTimes ----

void DFileTimes::readFromHandle(HANDLE handle)
{
    *this = DFileTimes();
    // The three flags are set even when GetFileTime fails; valid is the only sign of success.
    valid = GetFileTime(handle, &creation, &lastAccess, &lastWrite) != FALSE;
    hasCreation = hasLastAccess = hasLastWrite = true;
}

void DFileTimes::setFromHandleInfo(const BY_HANDLE_FILE_INFORMATION& info)
{
    lastAccess = info.ftLastAccessTime;
    creation = info.ftCreationTime;
    lastWrite = info.ftLastWriteTime;
    valid = hasLastAccess = hasCreation = hasLastWrite = true;
}

BOOL DFileTimes::applyToHandle(HANDLE handle) const
{
    // A null pointer makes SetFileTime leave that time unchanged, so only flagged times are
    // written.
    return SetFileTime(handle, hasCreation ? &creation : nullptr, hasLastAccess ? &lastAccess : nullptr,
                       hasLastWrite ? &lastWrite : nullptr);
}

// ---- DFileException ----

DFileException::DFileException()
{
    message[0] = 0;
    fileName[0] = 0;
}

DFileException::DFileException(DFile& file) : DFileException()
{
    // The length and position are captured only while the file is open.
    CopyText(fileName, file.getFileName(), sizeof fileName);
    if (file.isOpen()) {
        length = file.getLength();
        position = file.getPosition();
        isSet = true;
    }
}

void DFileException::setError(int64 code)
{
    errorCode = code;
    // A zero code clears isSet even when a message was set earlier.
    isSet = code != 0;
}

void DFileException::setMessage(const char* text)
{
    // A null text empties the message but leaves isSet as it was.
    if (!text) {
        message[0] = 0;
        return;
    }
    CopyText(message, text, sizeof message);
    isSet = true;
}

// ---- DFile ----

DFile::DFile() = default;

DFile::~DFile()
{
    try {
        // close can throw through reportError when throwOnError_ is set.
        close();
    } catch (const DFileException& e) {
        // The exception cannot leave the destructor; the text already reached the log.
        DebugLog("Unreported file error while closing: ", e.message);
    }
}

void DFile::reset()
{
    handle_ = INVALID_HANDLE_VALUE;
    access_ = shareMode_ = 0;
    ownsHandle_ = deleteOnClose_ = false;
    canRead_ = canWrite_ = create_ = truncate_ = shareRead_ = shareWrite_ = keepAccessTime_ = false;
    lastError_ = 0;
    position_ = length_ = 0;
    mode_ = 0;
    fileName_.clear();
}

void DFile::decodeMode(int32 mode)
{
    mode_ = mode;
    canRead_ = (mode & ModeRead) != 0;
    canWrite_ = (mode & ModeWrite) != 0;
    // Creation needs both ModeWrite and ModeCreate; ModeCreate alone opens an existing file only.
    create_ = (mode & (ModeWrite | ModeCreate)) == (ModeWrite | ModeCreate);
    truncate_ = (mode & ModeTruncate) != 0;
    shareWrite_ = (mode & ModeShareWrite) != 0;
    // A file opened without write access always shares reading.
    shareRead_ = (mode & ModeShareRead) != 0 || !canWrite_;
    keepAccessTime_ = (mode & ModeKeepAccessTime) != 0;
    // Non-conflicting sharing adds read sharing. For a reader it also allows others to write.
    if (mode & ModeShareNonConflicting) {
        shareRead_ = true;
        if (!canWrite_)
            shareWrite_ = true;
    }
    access_ = (canRead_ ? GENERIC_READ : 0) | (canWrite_ ? GENERIC_WRITE : 0);
    shareMode_ = (shareRead_ ? FILE_SHARE_READ : 0) | (shareWrite_ ? FILE_SHARE_WRITE : 0);
}

DWORD DFile::disposition() const
{
    // create with truncate gives CREATE_ALWAYS; create alone gives OPEN_ALWAYS; truncate alone
    // gives TRUNCATE_EXISTING; neither gives OPEN_EXISTING.
    if (create_)
        return truncate_ ? CREATE_ALWAYS : OPEN_ALWAYS;
    return truncate_ ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

bool DFile::openHandle(DWORD disposition)
{
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (refuseLinks_) {
        // Open a link itself, never what it points to; truncate only after the checks.
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
        // Without this downgrade, a file reached through a link would be emptied before isLinked
        // could reject it. open truncates afterwards through setLength.
        if (disposition == CREATE_ALWAYS)
            disposition = OPEN_ALWAYS;
        else if (disposition == TRUNCATE_EXISTING)
            disposition = OPEN_EXISTING;
    }
    if (keepAccessTime_) {
        // FILE_WRITE_ATTRIBUTES is needed for the SetFileTime call that follows.
        handle_ = OpenFileHandle(fileName_.str(), access_ | FILE_WRITE_ATTRIBUTES, shareMode_, nullptr,
                                 disposition, flags, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE) {
            FILETIME keep;
            // All bits set in both halves tells SetFileTime to stop this handle's operations from
            // updating the last access time.
            keep.dwLowDateTime = keep.dwHighDateTime = 0xFFFFFFFF;
            SetFileTime(handle_, nullptr, &keep, nullptr);
        }
    }
    // Also covers the case where the attempt with the extra access right failed.
    if (handle_ == INVALID_HANDLE_VALUE)
        handle_ = OpenFileHandle(fileName_.str(), access_, shareMode_, nullptr, disposition, flags, nullptr);
    return handle_ != INVALID_HANDLE_VALUE;
}

bool DFile::isLinked() const
{
    BY_HANDLE_FILE_INFORMATION info;
    // A handle whose links cannot be checked is treated as linked.
    if (!GetFileInformationByHandle(handle_, &info))
        return true;
    // A reparse point or a file with more than one hard link counts as linked.
    return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || info.nNumberOfLinks > 1;
}

int32 DFile::open(const char* name, int32 mode)
{
    fileName_ = name ? name : "";
    decodeMode(mode);
    closeHandle();
    if (!openHandle(disposition())) {
        // Only the first error is kept; lastError_ is not reset by open.
        saveLastError();
        return -1;
    }
    ownsHandle_ = true;
    if (refuseLinks_ && isLinked()) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        ownsHandle_ = false;
        // A link refusal with no earlier error still leaves a nonzero code for callers.
        if (lastError_ == 0)
            lastError_ = ERROR_CANT_ACCESS_FILE;
        return -1;
    }
    // This sets length_ and the cached times from the new handle.
    getHandleInfo();
    position_ = 0;
    // This is the deferred truncation for the case where openHandle did not truncate.
    if (canWrite_ && (mode & ModeTruncate))
        setLength(0);
    return 0;
}

int32 DFile::open(const wchar_t* name, int32 mode)
{
    const DString utf8(name ? name : L"");
    return open(utf8.str(), mode);
}

void DFile::close()
{
    closeHandle();
    // Only writable files whose name contains the temporary prefix are deleted.
    if (deleteOnClose_ && canWrite_ && fileName_.find(TempFilePrefix) >= 0)
        RemoveFile(fileName_.str());
    mode_ = 0;
}

void DFile::closeHandle()
{
    if (!isOpen())
        return;
    // The members are cleared before CloseHandle, so a throw from reportError still leaves the
    // object closed.
    const HANDLE handle = handle_;
    const bool owned = ownsHandle_;
    handle_ = INVALID_HANDLE_VALUE;
    ownsHandle_ = false;
    if (owned && !CloseHandle(handle))
        reportError("closeHandle", 0, true);
}

HANDLE DFile::detachHandle()
{
    const HANDLE handle = handle_;
    // reset drops ownership, so this object will not close the returned handle again.
    reset();
    return handle;
}

void DFile::attachHandle(HANDLE handle, int32 mode, bool owns)
{
    reset();
    handle_ = handle;
    ownsHandle_ = owns;
    decodeMode(mode);
    // An invalid handle is accepted; the object then stays closed.
    if (isOpen())
        getHandleInfo();
}

void DFile::attachHandle(HANDLE handle, int32 mode, bool owns, const char* name)
{
    attachHandle(handle, mode, owns);
    fileName_ = name ? name : "";
}

int32 DFile::seek(int64 position)
{
    // position_ changes even when SetFilePointerEx fails.
    position_ = position;
    LARGE_INTEGER to;
    to.QuadPart = position;
    return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) ? 0 : -1;
}

int32 DFile::setLength(int64 length)
{
    if (!canWrite_)
        return -1;
    // SetEndOfFile cuts the file at the file pointer, which also leaves position_ at the new
    // length.
    seek(length);
    if (!SetEndOfFile(handle_))
        return reportError("setLength", length, false);
    length_ = length;
    return 0;
}

int64 DFile::readBlock(void* data, int64 size)
{
    if (size < 0)
        return -1;
    // Past the end or without read access, the whole buffer is zeroed and -1 is returned.
    if (position_ >= length_ || !canRead_) {
        std::memset(data, 0, static_cast<size_t>(size));
        return -1;
    }
    int64 count;
    // Example: length 100, position 90, size 20 reads 10 bytes and zeroes the other 10.
    if (position_ + size > length_) {
        const int64 available = length_ - position_;
        count = os_read(data, available);
        std::memset(static_cast<char*>(data) + available, 0, static_cast<size_t>(size - available));
    } else {
        count = os_read(data, size);
    }
    position_ += count;
    return count;
}

int64 DFile::writeBlock(const void* data, int64 size)
{
    if (!canWrite_ || !isOpen() || size < 0)
        return -1;
    const int64 count = os_write(data, size);
    position_ += count;
    // The cached length grows only when a write passes the old end.
    if (position_ > length_)
        length_ = position_;
    return count;
}

int64 DFile::os_read(void* data, int64 size)
{
    char* bytes = static_cast<char*>(data);
    int64 total = 0;
    while (total < size) {
        // Each call asks for at most 1 GiB, which also keeps the count within a DWORD.
        const DWORD want = static_cast<DWORD>(size - total < kLargestTransfer ? size - total : kLargestTransfer);
        DWORD got = 0;
        BOOL ok = ReadFile(handle_, bytes + total, want, &got, nullptr);
        // Up to three retries, each after a delay and a seek back to where this chunk started.
        for (int retry = 0; !ok && retryOnError_ && retry < 3; ++retry) {
            const uint32 error = GetLastError();
            Sleep(retryDelayMs_);
            seek(position_ + total);
            ok = ReadFile(handle_, bytes + total, want, &got, nullptr);
            logRetry(error, "os_read", size, ok != FALSE);
        }
        if (!ok) {
            got = 0;
            // This may throw; otherwise the loop ends with the bytes read so far.
            reportError("os_read", size, true);
        }
        total += got;
        // A short read means end of file, so the loop stops.
        if (got < want)
            break;
    }
    // The unread tail is zeroed so callers never see stale buffer contents.
    if (total < size)
        std::memset(bytes + total, 0, static_cast<size_t>(size - total));
    return total;
}

int64 DFile::os_write(const void* data, int64 size)
{
    const char* bytes = static_cast<const char*>(data);
    int64 total = 0;
    while (total < size) {
        const DWORD want = static_cast<DWORD>(size - total < kLargestTransfer ? size - total : kLargestTransfer);
        DWORD put = 0;
        BOOL ok = WriteFile(handle_, bytes + total, want, &put, nullptr);
        for (int retry = 0; !ok && retryOnError_ && retry < 3; ++retry) {
            const uint32 error = GetLastError();
            Sleep(retryDelayMs_);
            // Seeking back ensures a partly completed write is redone from the start of the chunk.
            seek(position_ + total);
            ok = WriteFile(handle_, bytes + total, want, &put, nullptr);
            logRetry(error, "os_write", size, ok != FALSE);
        }
        if (!ok) {
            reportError("os_write", size, true);
            // The file pointer is put back where this object believes the end of the data is.
            seek(position_ + total);
            return total;
        }
        total += put;
        // A short write stops the loop, and the count tells the caller how much landed.
        if (put < want)
            break;
    }
    return total;
}

void DFile::getHandleInfo()
{
    if (!isOpen())
        return;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle_, &info)) {
        reportError("getHandleInfo", 0, false);
        return;
    }
    // The high part is shifted above the low: high 1 and low 16 give 4294967312.
    length_ = (static_cast<int64>(info.nFileSizeHigh) << 32) + info.nFileSizeLow;
    creationTime_.setFromFileTime(&info.ftCreationTime);
    lastWriteTime_.setFromFileTime(&info.ftLastWriteTime);
    fileTimes_.setFromHandleInfo(info);
}

int64 DFile::getLengthFromHandle()
{
    if (!isOpen())
        return -1;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle_, &info)) {
        reportError("getLengthFromHandle", 0, false);
        return -1;
    }
    return (static_cast<int64>(info.nFileSizeHigh) << 32) + info.nFileSizeLow;
}

int32 DFile::flushFileBuffers()
{
    if (!isOpen())
        return -1;
    if (FlushFileBuffers(handle_))
        return 0;
    return reportError("flushFileBuffers", 0, false);
}

int32 DFile::reopen()
{
    closeHandle();
    // truncate_ is suspended so that reopening never empties the file; create_ is kept.
    const bool truncate = truncate_;
    truncate_ = false;
    const bool opened = openHandle(disposition());
    truncate_ = truncate;
    if (!opened) {
        saveLastError();
        return -1;
    }
    ownsHandle_ = true;
    return 0;
}

int32 DFile::reopenAtPosition()
{
    const int64 position = position_;
    closeHandle();
    const bool create = create_;
    const bool truncate = truncate_;
    // Both flags are suspended, so the file must already exist and keeps its data.
    create_ = truncate_ = false;
    const bool opened = openHandle(disposition());
    create_ = create;
    truncate_ = truncate;
    if (!opened)
        saveLastError();
    else
        ownsHandle_ = true;
    // The seek is made even when the open failed, and its result is returned.
    return seek(position);
}

int32 DFile::createTempFile(const char* name, bool deleteOnClose)
{
    // A name nobody else can have taken: created with CREATE_NEW, a new number on a clash.
    for (int attempt = 0; attempt < 100; ++attempt) {
        DString text(TempFilePrefix);
        text << '_' << TextOrEmpty(name);
        // The process id and this object's address keep names from different processes and objects
        // apart.
        text.appendHex(static_cast<unsigned long>(GetCurrentProcessId()));
        text << '_';
        text.appendHex(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
        const uint32 seconds = static_cast<uint32>(std::time(nullptr));
        // Adding the attempt number changes the name on each retry.
        const uint32 ticks = static_cast<uint32>(std::clock()) + static_cast<uint32>(attempt);
        // Example: seconds ending in 12345 and ticks of 678 give 1234500678, appended in hex.
        text.appendHex((seconds % 100000) * 100000ULL + ticks % 100000);
        DString path;
        GetTempFilePath(path, text.str());
        path.setExtension(".tmp");

        fileName_ = path;
        decodeMode(167);
        closeHandle();
        // CREATE_NEW fails with an existing-file error on a clash instead of opening someone
        // else's file.
        if (openHandle(CREATE_NEW)) {
            ownsHandle_ = true;
            deleteOnClose_ = deleteOnClose;
            getHandleInfo();
            position_ = 0;
            return 0;
        }
        // Any error other than a name clash ends the attempts at once.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            saveLastError();
            return -1;
        }
    }
    // All 100 names clashed.
    saveLastError();
    return -1;
}

void DFile::getLastAccessTime(DDateTime& out)
{
    FILETIME lastAccess;
    if (!GetFileTime(handle_, nullptr, &lastAccess, nullptr)) {
        out.clear();
        return;
    }
    out.setFromFileTime(&lastAccess);
}

int32 DFile::setLastAccessTime(const DDateTime& time)
{
    const FILETIME value = ToFileTime(time);
    // The time is written as stored, without conversion to local time.
    return SetFileTime(handle_, nullptr, &value, nullptr) ? 0 : -1;
}

int32 DFile::setLastWriteTime(const DDateTime& time)
{
    const FILETIME value = ToFileTime(time);
    return SetFileTime(handle_, nullptr, nullptr, &value) ? 0 : -1;
}

int32 DFile::setCreationAndWriteTime(const DDateTime& creation, const DDateTime& lastWrite)
{
    const FILETIME created = ToFileTime(creation);
    const FILETIME written = ToFileTime(lastWrite);
    return SetFileTime(handle_, &created, nullptr, &written) ? 0 : -1;
}

void DFile::saveLastError()
{
    // Keeps the first error: later failures never overwrite a code already saved.
    if (lastError_ == 0)
        lastError_ = GetLastError();
}

int32 DFile::reportError(const char* operation, int64 value, bool mayThrow)
{
    saveLastError();
    const bool throwing = throwOnError_ && mayThrow;
    // The text is built only when it will be logged or thrown.
    if (IsDebugLogOn() || throwing) {
        DString text;
        formatError(text, operation, value, lastError_);
        if (throwing) {
            DFileException e(*this);
            e.setError(lastError_);
            e.setMessage(text.str());
            throw e;
        }
    }
    // Without throwing, every failure reports -1, and lastError_ holds the cause.
    return -1;
}

void DFile::formatError(DString& out, const char* operation, int64 value, uint32 errorCode)
{
    out << "File I/O error ";
    if (!IsBlank(operation))
        out << operation << ' ';
    if (value != 0)
        out.append(static_cast<long long>(value));
    if (errorCode != 0) {
        DString message;
        message.setSystemErrorText(static_cast<int>(errorCode));
        out << " error: ";
        out.append(static_cast<unsigned int>(errorCode));
        out << " \"" << message << '"';
    }
    out << '(';
    if (isOpen()) {
        out << "file size = ";
        out.append(static_cast<long long>(getLength()));
        out << " pos = ";
        out.append(static_cast<long long>(getPosition()));
        out << ' ';
    }
    out << "file = \"" << fileName_ << "\" )";
    // quiet_ stops logging, but the text is still returned in out.
    if (!quiet_)
        DebugLog(out.str());
}

void DFile::logRetry(uint32 errorCode, const char* operation, int64 value, bool succeeded)
{
    if (!IsDebugLogOn() || quiet_)
        return;
    DString text;
    // formatError writes the original error to the log unless quiet_; the retry outcome follows
    // it.
    formatError(text, operation, value, errorCode);
    DebugLog("Retry result: ", succeeded ? "OK" : "FAILED");
}

void DFile::throwIfError(const char* operation)
{
    if (lastError_ == 0)
        return;
    DString text;
    formatError(text, operation, 0, lastError_);
    DFileException e(*this);
    e.setError(lastError_);
    e.setMessage(text.str());
    throw e;
}

// ---- DScratchFile ----

DScratchFile::~DScratchFile()
{
    try {
        close();
    } catch (const DFileException&) {
    }
    // The file is deleted whether or not close threw.
    DeleteFileW(wideName_.str());
}

BOOL DScratchFile::closeAndDelete()
{
    close();
    return DeleteFileW(wideName_.str());
}

// ---- Names ----

void AddLongPathPrefix(DWString& path, bool always)
{
    // Doubled backslashes, except the two that start a UNC name.
    for (ptrdiff_t at = path.find(L"\\\\", 2); at >= 0; at = path.find(L"\\\\", at))
        path.remove(at, 1);
    // A trailing backslash is dropped, but a three-character root such as "C:\" is kept.
    const ptrdiff_t n = path.length();
    if (n > 3 && path[n - 1] == L'\\')
        path.truncate(n - 1);

    const wchar_t* text = path.str();
    const ptrdiff_t length = path.length();
    // Short paths get the prefix only when they end in a dot or blank and are not "." or ".."
    // forms. The prefix stops Windows from stripping that trailing character.
    if (!always && length < 255) {
        const wchar_t last = length > 0 ? text[length - 1] : 0;
        const bool trailingDotOrBlank = last == L'.' || last == L' ';
        const bool relativeMarker = path.endsWith(L"\\..") || path.endsWith(L"\\.") ||
                                    std::wcscmp(text, L"..") == 0 || std::wcscmp(text, L".") == 0;
        if (!trailingDotOrBlank || relativeMarker)
            return;
    }
    if (path.startsWith(L"\\\\?\\"))
        return;
    // A UNC name needs a server and a share: "\\server\share" becomes "\\?\UNC\server\share".
    const bool unc = length > 3 && text[0] == L'\\' && text[1] == L'\\' && text[2] != L'\\' &&
                     std::wcschr(text + 3, L'\\') != nullptr;
    if (unc) {
        path.remove(0, 2);
        path.insert(L"\\\\?\\UNC\\", 0);
    } else {
        path.insert(L"\\\\?\\", 0);
    }
}

HANDLE OpenFileHandle(const char* path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                      DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    // WidePath turns a null path into an empty one and applies the long-path prefix rules.
    const DWString wide = WidePath(path);
    return CreateFileW(wide.str(), access, shareMode, security, disposition, flagsAndAttributes, templateFile);
}

BOOL MakeDirectory(const char* path)
{
    return CreateDirectoryW(WidePath(path).str(), nullptr);
}

BOOL RemoveFile(const char* path)
{
    return DeleteFileW(WidePath(path).str());
}

BOOL RemoveFolder(const char* path)
{
    return RemoveDirectoryW(WidePath(path).str());
}

DWORD GetPathAttributes(const char* path)
{
    return GetFileAttributesW(WidePath(path).str());
}

BOOL SetPathAttributes(const char* path, DWORD attributes)
{
    return SetFileAttributesW(WidePath(path).str(), attributes);
}
