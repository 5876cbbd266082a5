// Requests for "http://localhost" answered by the family's local protocol library, when another
// part of the process has loaded it.
#include "HttpWinInetRequest.h"

#include "DebugLog.h"
#include "WinInetHttp.h"

#include <atomic>
#include <climits>
#include <cstring>

namespace {

// Fills buffer with up to bufferSize bytes of the answer to url; dataSize receives the size of
// the whole answer (larger than bufferSize: call again with a larger buffer), returnCode the
// HTTP status (200 = success).
typedef int (*QmzDoHttpGet)(const char* url, char* buffer, int bufferSize, int* dataSize, int* returnCode);

const int64 kFirstBufferBytes = 0x20000;

// Once a request for the local host found no library, later requests do not look again.
std::atomic<bool> g_tried {false};
std::atomic<bool> g_available {false};

// An http URL whose host is exactly "localhost" (any port).
bool IsLocalHostUrl(const wchar_t* url)
{
    DString utf8(url);
    if (std::strncmp(utf8.str(), "http://localhost", 16) != 0)
        return false;
    WinInetHttp::CUrlComponents parts;
    return parts.Crack(url) && parts.schemeNumber == INTERNET_SCHEME_HTTP &&
           wcscmp(parts.host.str(), L"localhost") == 0;
}

// Looked up at every request, so that an unloaded library is never called.
QmzDoHttpGet FindEntry()
{
    HMODULE module = GetModuleHandleW(L"qmzprot.dll");
    if (!module)
        return nullptr;
    auto entry = reinterpret_cast<QmzDoHttpGet>(reinterpret_cast<void*>(GetProcAddress(module, "qmzDoHttpGet")));
    if (!entry)
        DebugLog("No qmz get found");
    return entry;
}

// The room out offers the library.
int UsableSize(const DString& out)
{
    return static_cast<int>(MinOf(out.maxLength(), static_cast<int64>(INT_MAX)));
}

}  // namespace

LocalProtocolAnswer TryLocalProtocolGet(const wchar_t* url, DString& out, int32 maxBytes, int32& returnCode)
{
    returnCode = 0;
    if (g_tried && !g_available)
        return LocalProtocolAnswer::NotOffered;
    if (!url || !IsLocalHostUrl(url))
        return LocalProtocolAnswer::NotOffered;
    g_tried = true;
    const QmzDoHttpGet entry = FindEntry();
    g_available = entry != nullptr;
    if (!entry)
        return LocalProtocolAnswer::NotOffered;

    const int64 limit = maxBytes > 0 ? maxBytes : INT_MAX;
    const DString utf8Url(url);
    out.clear();
    out.reserve(kFirstBufferBytes);
    int size = UsableSize(out);
    int dataSize = 0;
    int code = 0;
    entry(utf8Url.str(), out.data(), size, &dataSize, &code);
    DebugLog("return code: ", code);
    if (dataSize > size && dataSize <= limit && out.tryReserve(dataSize)) {
        size = UsableSize(out);
        dataSize = 0;
        code = 0;
        entry(utf8Url.str(), out.data(), size, &dataSize, &code);
        DebugLog("return code: ", code);
    }
    returnCode = code;
    // The reported size is trusted only as far as the buffer and the limit reach.
    if (dataSize < 0 || dataSize > size || dataSize > limit) {
        DebugLog("too large: ", dataSize);
        out.clear();
        return LocalProtocolAnswer::Failed;
    }
    out.setLength(dataSize);
    DebugLog("Got data: ", dataSize);
    return code == 200 ? LocalProtocolAnswer::Succeeded : LocalProtocolAnswer::Failed;
}
