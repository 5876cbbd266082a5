// Core and AcroSupport: atoms, callbacks, exception frames, error texts, memory, file URLs.
#include "HostFunctions.h"

#include "GuardedCall.h"
#include "HostTables.h"
#include "ScriptText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Raising unwinds one frame. It counts the raise, keeps the code for ASGetExceptionErrorCode, and
// unlinks the top frame so the handler runs under the frame outside it. It then runs that frame's
// restore routine and longjmps to its mark; longjmp does not run destructors of C++ objects in
// between. With no frame pushed, the process exits at once with status 3.
void HostRaise(ASErrorCode code)
{
    Viewer& viewer = Viewer::current();
    ++viewer.raises;
    viewer.lastError = code;
    ASExceptionFrame* top = viewer.frameTop;
    if (top == nullptr) {
        std::fprintf(stderr, "krvviewer: error 0x%x raised outside every exception frame\n",
                     static_cast<unsigned>(code));
        std::fflush(stderr);
        std::_Exit(3);
    }
    viewer.frameTop = top->previous;
    top->errorCode = code;
    if (top->restore != nullptr)
        top->restore(top);
    // A restore routine must not return; jump to the mark in its place.
    std::longjmp(top->jump, 1);
}

// Known codes get fixed texts, and any other code gets "Unknown error".
const char* HostErrorText(ASErrorCode code)
{
    switch (code) {
    case kASErrNone: return "No error";
    case kASErrGeneral: return "General error";
    case kASErrNoMemory: return "Out of memory";
    case kASErrBadParameter: return "Bad parameter";
    case kASErrNoSuchEntry: return "The host function is not available";
    case kASErrBadPageNumber: return "Page number out of range";
    case kASErrBadHandle: return "Invalid object";
    case kASErrInjected: return "Injected fault";
    default: return "Unknown error";
    }
}

// Writes the code in hex, its text, and what it escaped from to the viewer's problem log.
void ReportEscapedError(Viewer& viewer, const char* what, ASErrorCode code)
{
    viewer.problem(std::string("error ") + HexText(static_cast<ASUns32>(code)) + " ("
                   + HostErrorText(code) + ") escaped from " + what);
}

void ReportUnbalancedFrames(Viewer& viewer, const char* what)
{
    viewer.problem(std::string("exception frames left pushed by ") + what);
}

ASAtom Host_ASAtomFromString(const char* text)
{
    HOST_FAULT_POINT(ASAtomNull);
    HOST_REQUIRE(text != nullptr, kASErrBadParameter);
    return Viewer::current().atomFor(text);
}

const char* Host_ASAtomGetString(ASAtom atom)
{
    HOST_FAULT_POINT(nullptr);
    const char* text = Viewer::current().atomText(atom);
    HOST_REQUIRE(text != nullptr, kASErrBadParameter);
    return text;
}

HostTable Host_ASExtensionMgrGetHFT(ASAtom name, ASUns32 version)
{
    HOST_FAULT_POINT(nullptr);
    Viewer& viewer = Viewer::current();
    const char* text = viewer.atomText(name);
    // A bad atom and a table the settings cannot serve both give null. This is logged as an event
    // rather than raised.
    HostTable table = text == nullptr ? nullptr : ServeHostTable(viewer.settings, text, version);
    if (table == nullptr)
        viewer.event(std::string("no table ") + (text != nullptr ? QuoteText(text) : "(bad atom)")
                     + " at version " + HexText(version));
    return table;
}

ASCallback Host_ASCallbackCreate(ExtensionID owner, void* proc)
{
    HOST_FAULT_POINT(nullptr);
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(proc != nullptr, kASErrBadParameter);
    // The owner must be a live extension handle, and the viewer owns the new record.
    HOST_REQUIRE(viewer.isLive(owner, HandleKind::Extension), kASErrBadHandle);
    viewer.callbacks.push_back(std::make_unique<_t_ASCallback>());
    ASCallback callback = viewer.callbacks.back().get();
    callback->owner = owner;
    callback->proc = proc;
    viewer.addHandle(callback, HandleKind::Callback);
    return callback;
}

void Host_ASCallbackDestroy(ASCallback callback)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(callback, HandleKind::Callback), kASErrBadHandle);
    // The handle is dropped first, so the callback is refused from now on.
    viewer.dropHandle(callback);
    for (auto& owned : viewer.callbacks) {
        if (owned.get() == callback) {
            // Menu items or notifications may still hold its procedure: keep the record.
            viewer.graveyard.emplace_back(std::move(owned));
            break;
        }
    }
    // Removes the null entry the move left behind.
    viewer.callbacks.erase(std::remove(viewer.callbacks.begin(), viewer.callbacks.end(), nullptr),
                           viewer.callbacks.end());
}

void Host_ASPushExceptionFrame(ASExceptionFrame* frame, ASRestoreProc restore)
{
    Viewer& viewer = Viewer::current();
    if (frame == nullptr) {
        // A null frame is logged rather than raised.
        viewer.problem("ASPushExceptionFrame without a frame");
        return;
    }
    // Frames form a stack linked through previous, with frameTop as its head. The frame's own
    // error code starts at none.
    frame->previous = viewer.frameTop;
    frame->restore = restore;
    frame->errorCode = kASErrNone;
    viewer.frameTop = frame;
}

void Host_ASPopExceptionFrame()
{
    Viewer& viewer = Viewer::current();
    if (viewer.frameTop == nullptr) {
        viewer.problem("ASPopExceptionFrame without a frame");
        return;
    }
    // HostRaise unlinks the frame it jumps to, so after a raise the top is already the outer
    // frame.
    viewer.frameTop = viewer.frameTop->previous;
}

void Host_ASRaise(ASErrorCode error)
{
    HostRaise(error);
}

ASErrorCode Host_ASGetExceptionErrorCode()
{
    // Holds the most recently raised code. Pushing a frame does not reset it.
    return Viewer::current().lastError;
}

char* Host_ASGetErrorString(ASErrorCode error, char* buffer, ASUns32 bufferSize)
{
    HOST_FAULT_POINT(buffer);
    // Nothing is written unless there is room for at least the terminator.
    if (buffer == nullptr || bufferSize == 0)
        return buffer;
    const char* text = HostErrorText(error);
    // The text is cut to fit along with its terminator. For example, a size of 4 gives "Bad" for a
    // bad parameter.
    const std::size_t length = std::min<std::size_t>(std::strlen(text), bufferSize - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

ASUns32 Host_ASGetHostTableVersion(HostTable table)
{
    HOST_FAULT_POINT(0);
    return ReportedTableVersion(Viewer::current().settings, table);
}

void* Host_ASmalloc(std::size_t size)
{
    HOST_FAULT_POINT(nullptr);
    // A zero request still gets a real block, while the map records the size asked for, which is
    // 0.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr)
        Viewer::current().blocks[block] = size;
    return block;
}

void Host_ASfree(void* block)
{
    HOST_FAULT_POINT_VOID();
    if (block == nullptr)
        return;
    Viewer& viewer = Viewer::current();
    auto found = viewer.blocks.find(block);
    // Freeing a block that is not in the map is logged, and the block is left alone.
    if (found == viewer.blocks.end()) {
        viewer.problem("ASfree of a block the viewer did not allocate");
        return;
    }
    viewer.blocks.erase(found);
    std::free(block);
}

char* Host_ASFileGetURL(ASFile file)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(file, HandleKind::File), kASErrBadHandle);
    const std::string& url = file->url;
    // The copy comes from Host_ASmalloc, so it is tracked and Host_ASfree accepts it. The memcpy
    // includes the terminator.
    char* copy = static_cast<char*>(Host_ASmalloc(url.size() + 1));
    HOST_REQUIRE(copy != nullptr, kASErrNoMemory);
    std::memcpy(copy, url.c_str(), url.size() + 1);
    return copy;
}
