// The viewer plug-in interface: scalar types, opaque handles, records and callback types.
//
// This is the project's own definition of the viewer's plug-in interface, written for the
// stand-in viewer (platform/pdfviewer/viewer). A build for the real viewers uses the viewer
// maker's SDK in its place. The header makes no Windows calls and includes no Windows header.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>

typedef std::int16_t ASInt16;
typedef std::uint16_t ASUns16;
typedef std::int32_t ASInt32;
typedef std::uint32_t ASUns32;
typedef std::uint16_t ASBool;          // 0 = false, anything else true
typedef ASUns32 ASAtom;                // 0 = no atom
typedef ASInt32 ASErrorCode;           // 0 = no error
typedef ASInt32 PDPageNumber;          // pages count from 0

const ASAtom ASAtomNull = 0;

// Opaque handles: the viewer owns what they point to.
typedef struct _t_ExtensionID* ExtensionID;      // one per loaded plug-in
typedef struct _t_ASCallback* ASCallback;        // a plug-in procedure wrapped by ASCallbackCreate
typedef const struct _t_HostTable* HostTable;    // one host function table
typedef struct _t_ASFile* ASFile;
typedef struct _t_PDDoc* PDDoc;
typedef struct _t_PDPage* PDPage;
typedef struct _t_PDTextSelect* PDTextSelect;
typedef struct _t_PDWordFinder* PDWordFinder;
typedef struct AVBaseDocument* AVDoc;            // a document view
typedef struct _t_AVPageView* AVPageView;
typedef struct _t_AVMenubar* AVMenubar;
typedef struct _t_AVMenu* AVMenu;
typedef struct _t_AVMenuItem* AVMenuItem;
typedef struct _t_AVToolBar* AVToolBar;
typedef struct _t_AVToolButton* AVToolButton;
typedef void* AVIcon;                            // a bitmap handle (HBITMAP) on Windows

// A host function table: `entryCount` function pointers indexed by the table's selector enum.
// Tables the viewer serves but a plug-in never calls may have no entries.
struct _t_HostTable {
    ASUns32 entryCount;
    void* const* entries;
};

// Names of the host function tables (ASExtensionMgrGetHFT takes their atoms).
#define KRV_TABLE_CORE "Core"
#define KRV_TABLE_ACROSUPPORT "AcroSupport"
#define KRV_TABLE_COS "Cos"
#define KRV_TABLE_PDMODEL "PDModel"
#define KRV_TABLE_PDFEDITWRITE "PDFEditWrite"
#define KRV_TABLE_PDFEDITREAD "PDFEditRead"
#define KRV_TABLE_PDSYSFONT "PDSysFont"
#define KRV_TABLE_PAGEPDECONTENT "PagePDEContent"
#define KRV_TABLE_ACROVIEW "AcroView"
#define KRV_TABLE_PDSWRITE "PDSWrite"
#define KRV_TABLE_PDSREAD "PDSRead"
#define KRV_TABLE_WIN "Win"
#define KRV_TABLE_ASEXTRA "ASExtra"

// The answer of the version query (ASGetHostTableVersion) for a table whose version is unknown.
const ASUns32 kHostTableVersionUnknown = 0xFFFFFFFFu;

// The handshake version of this interface.
const ASUns32 kPIHandshakeVersion = 0x20000;

// One entry of a text-selection request: a range of words or characters on a page.
struct HiliteEntry {
    ASUns16 offset;
    ASUns16 length;
};
static_assert(sizeof(HiliteEntry) == 4, "a highlight entry is two 16-bit numbers");

// A rectangle in page coordinates (points, origin at the bottom left of the page).
struct ASFixedRect {
    ASInt32 left;
    ASInt32 top;
    ASInt32 right;
    ASInt32 bottom;
};

// Where a toolbar is shown; handed to AVAppRegisterToolBarPosition. 64 bytes.
struct AVToolBarPosition {
    ASUns32 size;              // sizeof(AVToolBarPosition)
    ASInt32 inDoc;             // 1: docked in the document window
    const char* windowName;    // floating window name, or null
    ASInt32 dockPosition;
    ASInt32 stackNum;          // -1: the viewer chooses
    ASInt32 offset;            // -1: the viewer chooses
    ASInt32 order;             // -1: the viewer chooses
    ASFixedRect windowFrame;
    ASInt32 layout;
    ASInt32 hidden;
    ASInt32 windowHidden;
    ASInt32 reserved;
};
#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(AVToolBarPosition) == 64, "the toolbar position record is 64 bytes");
#else
static_assert(sizeof(AVToolBarPosition) == 60, "the toolbar position record is 60 bytes");
#endif

// Notification selectors of AVAppRegisterNotification and their callback types.
enum AVNotificationSelector : ASUns32 {
    kAVNotifyDocDidOpen = 4,          // AVDocDidOpenProc
    kAVNotifyDocWillClose = 8,        // AVDocWillCloseProc
    kAVNotifyPageViewDidChange = 14,  // AVPageViewDidChangeProc
};
typedef void (*AVDocDidOpenProc)(AVDoc doc, ASErrorCode error, void* clientData);
typedef void (*AVDocWillCloseProc)(AVDoc doc, void* clientData);
typedef void (*AVPageViewDidChangeProc)(AVPageView pageView, ASInt16 how, void* clientData);

// Bits of the page-view change "how".
enum AVPageViewChangeFlags : ASInt16 {
    kPageViewChangedZoom = 1,
    kPageViewChangedPageNum = 2,    // the page shown is another one (goto)
    kPageViewChangedScroll = 4,
};

// Menu item and toolbar button procedures.
typedef void (*AVExecuteProc)(void* clientData);
typedef ASBool (*AVComputeEnabledProc)(void* clientData);

// Menu item shortcut modifiers.
enum AVMenuItemModifiers : ASUns16 {
    kMenuItemShift = 1,
    kMenuItemCtrl = 2,
    kMenuItemAlt = 4,
};
// Menu position meaning "at the end".
const ASInt32 kMenuAppend = 9999;

// Toolbar button external flags (AVToolButtonSetExternal).
enum AVToolButtonExternalFlags : ASInt16 {
    kToolButtonInViewer = 1,
    kToolButtonInBrowser = 2,
};

// Start-up: the viewer calls the exported PlugInMain, then the set-up procedure it hands back.
struct PIWindowsData {
    void* hostWindow;       // HWND of the viewer's main window
    void* moduleInstance;   // HINSTANCE of the plug-in
};

struct PISetupRecord {
    ASUns32 size;               // sizeof(PISetupRecord)
    ASUns32 version;            // kPIHandshakeVersion
    ExtensionID extensionId;    // the plug-in's owner identity
    HostTable coreTable;        // the Core table; the others come from ASExtensionMgrGetHFT
    ASCallback handshakeCallback;   // out: PIHandshakeProc
};

struct PIHandshakeRecord {
    ASUns32 size;               // sizeof(PIHandshakeRecord)
    ASUns32 handshakeVersion;
    ASAtom extensionName;       // out
    ASCallback exportTablesCallback;   // out, optional: PIExportTablesProc
    ASCallback registerCallback;       // out, optional: PIRegisterProc
    ASCallback initCallback;           // out: PIInitProc
    ASCallback unloadCallback;         // out, optional: PIUnloadProc
};

typedef ASBool (*PISetupProc)(ASUns32 handshakeVersion, void* setupRecord);
typedef ASBool (*PIHandshakeProc)(ASUns32 handshakeVersion, void* handshakeRecord);
typedef ASBool (*PIExportTablesProc)(void);
typedef ASBool (*PIRegisterProc)(void);
typedef ASBool (*PIInitProc)(void);
typedef ASBool (*PIUnloadProc)(void);

// The plug-in's only export, "PlugInMain" (extern "C").
typedef ASBool (*PlugInMainProc)(ASUns32 appHandshakeVersion, ASUns32* handshakeVersion,
                                 PISetupProc* setupProc, void* windowsData);

// Viewer exception frames. A caller pushes a frame with its restore routine, marks the jump
// point with setjmp(frame.jump) and pops the frame on the normal path. ASRaise pops the top
// frame, stores the error code in it and calls its restore routine, which longjmps to the mark.
// Destructors of C++ locals between the mark and the raise do not run.
struct ASExceptionFrame;
typedef void (*ASRestoreProc)(ASExceptionFrame* frame);
struct ASExceptionFrame {
    ASExceptionFrame* previous;   // set by the viewer
    ASRestoreProc restore;
    ASErrorCode errorCode;        // set by the viewer on a raise
    std::jmp_buf jump;
};

// Error codes raised by the viewer's functions (ASGetErrorString gives their texts).
enum ASErrorCodes : ASErrorCode {
    kASErrNone = 0,
    kASErrGeneral = 0x40000001,
    kASErrNoMemory = 0x40000002,
    kASErrBadParameter = 0x40000003,
    kASErrNoSuchEntry = 0x40000004,     // a host function missing from its table
    kASErrBadPageNumber = 0x40000005,
    kASErrBadHandle = 0x40000006,
    kASErrInjected = 0x40000007,        // a fault injected by the test viewer
};
