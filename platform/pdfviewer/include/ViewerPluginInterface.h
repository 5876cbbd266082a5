// The viewer plug-in interface: the header a plug-in includes.
//
// This is the project's own definition of the viewer's plug-in interface, written for the
// stand-in viewer (platform/pdfviewer/viewer). A build for the real viewers uses the viewer
// maker's SDK in its place.
//
// Host function tables (ASExtensionMgrGetHFT by name and version; see README.md):
//   "Core"           atoms, extension manager, callbacks, exception frames, error texts
//                    (handed over in the set-up record, not fetched)
//   "AcroSupport"    table versions (ASGetHostTableVersion), memory, file URLs
//   "AcroView"       application, menus, toolbars, alerts, notifications, document views
//   "PDModel"        PDF documents, pages, text selections
//   "Cos", "PDFEditWrite", "PDFEditRead", "PDSysFont", "PagePDEContent", "PDSWrite",
//   "PDSRead", "Win", "ASExtra"   served without entries (imported, never called)
//
// The plug-in stores each table it imports in the matching g...Table variable below; the
// inline wrappers (ASAtomFromString, AVAppGetVersion, ...) call through those variables. A
// wrapper whose table or entry is missing raises kASErrNoSuchEntry.
#pragma once

#include "ViewerPluginFunctions.h"
#include "ViewerPluginTypes.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// The imported tables of this module (one set per plug-in or program).
inline HostTable gCoreTable = nullptr;
inline HostTable gAcroSupportTable = nullptr;
inline HostTable gCosTable = nullptr;
inline HostTable gPDModelTable = nullptr;
inline HostTable gPDFEditWriteTable = nullptr;
inline HostTable gPDFEditReadTable = nullptr;
inline HostTable gPDSysFontTable = nullptr;
inline HostTable gPagePDEContentTable = nullptr;
inline HostTable gAcroViewTable = nullptr;
inline HostTable gPDSWriteTable = nullptr;
inline HostTable gPDSReadTable = nullptr;
inline HostTable gWinTable = nullptr;
inline HostTable gASExtraTable = nullptr;

// The entry `selector` of `table`, or null when the table lacks it.
inline void* KrvTableEntry(HostTable table, ASUns32 selector)
{
    if (table == nullptr || table->entries == nullptr || selector >= table->entryCount)
        return nullptr;
    return table->entries[selector];
}

// A host function that is missing: raise kASErrNoSuchEntry when the Core table can, else stop.
[[noreturn]] inline void KrvMissingHostFunction(const char* name)
{
    if (auto raise = reinterpret_cast<ASRaiseProc>(KrvTableEntry(gCoreTable, kASRaiseSel)))
        raise(kASErrNoSuchEntry);
    std::fprintf(stderr, "viewer interface: host function %s is not available\n", name);
    std::abort();
}

template <typename Proc>
inline Proc KrvHostFunction(HostTable table, ASUns32 selector, const char* name)
{
    void* entry = KrvTableEntry(table, selector);
    if (entry == nullptr)
        KrvMissingHostFunction(name);
    return reinterpret_cast<Proc>(entry);
}

#define KRV_WRAPPER(table, ret, name, params, args)                                            \
    inline ret name params { return KrvHostFunction<name##Proc>(table, k##name##Sel, #name) args; }
#define KRV_CORE_WRAPPER(ret, name, params, args) KRV_WRAPPER(gCoreTable, ret, name, params, args)
#define KRV_ACROSUPPORT_WRAPPER(ret, name, params, args)                                       \
    KRV_WRAPPER(gAcroSupportTable, ret, name, params, args)
#define KRV_ACROVIEW_WRAPPER(ret, name, params, args)                                          \
    KRV_WRAPPER(gAcroViewTable, ret, name, params, args)
#define KRV_PDMODEL_WRAPPER(ret, name, params, args)                                           \
    KRV_WRAPPER(gPDModelTable, ret, name, params, args)
KRV_CORE_FUNCTIONS(KRV_CORE_WRAPPER)
KRV_ACROSUPPORT_FUNCTIONS(KRV_ACROSUPPORT_WRAPPER)
KRV_ACROVIEW_FUNCTIONS(KRV_ACROVIEW_WRAPPER)
KRV_PDMODEL_FUNCTIONS(KRV_PDMODEL_WRAPPER)
#undef KRV_CORE_WRAPPER
#undef KRV_ACROSUPPORT_WRAPPER
#undef KRV_ACROVIEW_WRAPPER
#undef KRV_PDMODEL_WRAPPER
#undef KRV_WRAPPER

// ASCallbackCreate for a typed procedure (AVExecuteProc, AVDocDidOpenProc, PIInitProc, ...).
template <typename Proc>
inline ASCallback KrvCallbackCreate(ExtensionID owner, Proc proc)
{
    return ASCallbackCreate(owner, reinterpret_cast<void*>(proc));
}

// A restore routine that jumps back to the frame's mark with the value 1.
inline void KrvRestoreByJump(ASExceptionFrame* frame)
{
    std::longjmp(frame->jump, 1);
}

// Viewer exception frame, used as:
//
//     ASExceptionFrame frame;
//     ASPushExceptionFrame(&frame, RestoreRoutine);   // e.g. KrvRestoreByJump
//     if (setjmp(frame.jump) == 0) {
//         ...calls that may raise...
//         ASPopExceptionFrame();
//     } else {
//         ...handler: the frame is already popped; ASGetExceptionErrorCode() tells why...
//     }
//
// setjmp must run in the function that owns the frame, so this is a pattern, not a function.
// Locals modified between the mark and a raise and read in the handler must be volatile.
