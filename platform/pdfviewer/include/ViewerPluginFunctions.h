// The viewer plug-in interface: the host functions of each host function table.
//
// This is the project's own definition of the viewer's plug-in interface, written for the
// stand-in viewer. A build for the real viewers uses the viewer maker's SDK in its place.
//
// Each list holds X(return type, name, (parameters), (arguments)) in selector order. The lists
// make the selector enums, the procedure types and the inline wrappers (ViewerPluginInterface.h)
// and let the viewer fill its tables from the same source (one missing function fails its build).
#pragma once

#include "ViewerPluginTypes.h"

// Core: atoms, the extension manager, callbacks, exception frames and error texts.
#define KRV_CORE_FUNCTIONS(X)                                                                   \
    X(ASAtom, ASAtomFromString, (const char* text), (text))                                     \
    X(const char*, ASAtomGetString, (ASAtom atom), (atom))                                      \
    X(HostTable, ASExtensionMgrGetHFT, (ASAtom name, ASUns32 version), (name, version))         \
    X(ASCallback, ASCallbackCreate, (ExtensionID owner, void* proc), (owner, proc))             \
    X(void, ASCallbackDestroy, (ASCallback callback), (callback))                               \
    X(void, ASPushExceptionFrame, (ASExceptionFrame* frame, ASRestoreProc restore),             \
      (frame, restore))                                                                         \
    X(void, ASPopExceptionFrame, (void), ())                                                    \
    X(void, ASRaise, (ASErrorCode error), (error))                                              \
    X(ASErrorCode, ASGetExceptionErrorCode, (void), ())                                         \
    X(char*, ASGetErrorString, (ASErrorCode error, char* buffer, ASUns32 bufferSize),           \
      (error, buffer, bufferSize))

// AcroSupport: table versions, memory and files.
#define KRV_ACROSUPPORT_FUNCTIONS(X)                                                            \
    X(ASUns32, ASGetHostTableVersion, (HostTable table), (table))                               \
    X(void*, ASmalloc, (std::size_t size), (size))                                              \
    X(void, ASfree, (void* block), (block))                                                     \
    X(char*, ASFileGetURL, (ASFile file), (file))

// AcroView: the application, its menus, toolbars, alerts, notifications and document views.
#define KRV_ACROVIEW_FUNCTIONS(X)                                                               \
    X(void, AVAppGetVersion, (ASUns16* major, ASUns16* minor), (major, minor))                  \
    X(void, AVAppRegisterNotification,                                                          \
      (ASUns32 selector, ExtensionID owner, ASCallback proc, void* clientData),                 \
      (selector, owner, proc, clientData))                                                      \
    X(void, AVAppUnregisterNotification,                                                        \
      (ASUns32 selector, ExtensionID owner, ASCallback proc, void* clientData),                 \
      (selector, owner, proc, clientData))                                                      \
    X(AVMenubar, AVAppGetMenubar, (void), ())                                                   \
    X(AVMenu, AVMenubarAcquireMenuByName, (AVMenubar menubar, const char* name),                \
      (menubar, name))                                                                          \
    X(void, AVMenuRelease, (AVMenu menu), (menu))                                               \
    X(AVMenuItem, AVMenuItemNew,                                                                \
      (const char* title, const char* name, AVMenu submenu, ASBool longMenusOnly,               \
       char shortcut, ASUns16 modifiers, AVIcon icon, ExtensionID owner),                       \
      (title, name, submenu, longMenusOnly, shortcut, modifiers, icon, owner))                  \
    X(void, AVMenuItemSetExecuteProc, (AVMenuItem item, ASCallback proc, void* clientData),     \
      (item, proc, clientData))                                                                 \
    X(void, AVMenuItemSetComputeEnabledProc,                                                    \
      (AVMenuItem item, ASCallback proc, void* clientData), (item, proc, clientData))           \
    X(void, AVMenuAddMenuItem, (AVMenu menu, AVMenuItem item, ASInt32 position),                \
      (menu, item, position))                                                                   \
    X(void, AVMenuItemRemove, (AVMenuItem item), (item))                                        \
    X(AVToolBar, AVAppGetToolBarByName, (const char* name), (name))                             \
    X(AVToolBar, AVToolBarNew, (const char* name, const char* title), (name, title))            \
    X(void, AVAppRegisterToolBarPosition,                                                       \
      (const char* toolBarName, ASBool external, AVToolBarPosition* position),                  \
      (toolBarName, external, position))                                                        \
    X(AVToolButton, AVToolButtonNew,                                                            \
      (ASAtom name, AVIcon icon, ASBool pulldown, ASBool isLabel),                              \
      (name, icon, pulldown, isLabel))                                                          \
    X(void, AVToolButtonSetHelpText, (AVToolButton button, const char* text), (button, text))  \
    X(void, AVToolButtonSetExternal, (AVToolButton button, ASInt16 flags), (button, flags))     \
    X(void, AVToolButtonSetExecuteProc,                                                         \
      (AVToolButton button, ASCallback proc, void* clientData), (button, proc, clientData))     \
    X(void, AVToolButtonSetComputeEnabledProc,                                                  \
      (AVToolButton button, ASCallback proc, void* clientData), (button, proc, clientData))     \
    X(void, AVToolBarAddButton,                                                                 \
      (AVToolBar toolBar, AVToolButton button, ASBool before, AVToolButton reference),          \
      (toolBar, button, before, reference))                                                     \
    X(void, AVToolButtonDestroy, (AVToolButton button), (button))                               \
    X(void, AVAlertNote, (const char* text), (text))                                            \
    X(AVDoc, AVAppGetActiveDoc, (void), ())                                                     \
    X(PDDoc, AVDocGetPDDoc, (AVDoc doc), (doc))                                                 \
    X(AVPageView, AVDocGetPageView, (AVDoc doc), (doc))                                         \
    X(AVDoc, AVPageViewGetAVDoc, (AVPageView pageView), (pageView))                             \
    X(PDPageNumber, AVPageViewGetPageNum, (AVPageView pageView), (pageView))                    \
    X(void, AVPageViewGoTo, (AVPageView pageView, PDPageNumber page), (pageView, page))         \
    X(ASBool, AVDocSetSelection,                                                                \
      (AVDoc doc, ASAtom type, void* selection, ASBool highlight),                              \
      (doc, type, selection, highlight))                                                        \
    X(void, AVDocShowSelection, (AVDoc doc), (doc))                                             \
    X(ASBool, AVDocClose, (AVDoc doc, ASBool noDialogs), (doc, noDialogs))

// PDModel: PDF documents, pages and text selections.
#define KRV_PDMODEL_FUNCTIONS(X)                                                                \
    X(ASInt32, PDDocGetNumPages, (PDDoc doc), (doc))                                            \
    X(ASFile, PDDocGetFile, (PDDoc doc), (doc))                                                 \
    X(void, PDDocClose, (PDDoc doc), (doc))                                                     \
    X(PDPage, PDDocAcquirePage, (PDDoc doc, PDPageNumber page), (doc, page))                    \
    X(void, PDPageRelease, (PDPage page), (page))                                               \
    X(PDTextSelect, PDTextSelectCreatePageHilite,                                               \
      (PDPage page, const HiliteEntry* entries, ASInt32 count), (page, entries, count))         \
    X(PDTextSelect, PDTextSelectCreateWordHilite,                                               \
      (PDPage page, const HiliteEntry* entries, ASInt32 count), (page, entries, count))         \
    X(void, PDTextSelectDestroy, (PDTextSelect selection), (selection))

// Selector enums: kASAtomFromStringSel, ..., and each table's entry count.
#define KRV_SELECTOR(ret, name, params, args) k##name##Sel,
// KRV_SELECTOR turns each entry into k<name>Sel followed by a comma, so selectors number the list
// from 0. In the core table kASAtomFromStringSel is 0 and kASGetErrorStringSel is 9, and
// kCoreSelectorCount closes the list at 10, the number of entries. Inserting, removing or moving
// an entry shifts every later selector, so the list order is the table layout.
enum CoreSelector : ASUns32 { KRV_CORE_FUNCTIONS(KRV_SELECTOR) kCoreSelectorCount };
// The four AcroSupport entries take selectors 0 to 3, and kAcroSupportSelectorCount is 4. The
// enums are unscoped, so every name must differ across all four lists.
enum AcroSupportSelector : ASUns32 { KRV_ACROSUPPORT_FUNCTIONS(KRV_SELECTOR) kAcroSupportSelectorCount };
// The AcroView list has 31 entries, from kAVAppGetVersionSel at 0 to kAVDocCloseSel at 30, so
// kAcroViewSelectorCount is 31.
enum AcroViewSelector : ASUns32 { KRV_ACROVIEW_FUNCTIONS(KRV_SELECTOR) kAcroViewSelectorCount };
// The eight PDModel entries take selectors 0 to 7, from kPDDocGetNumPagesSel to
// kPDTextSelectDestroySel, and kPDModelSelectorCount is 8. Each table has its own enum type, so
// the same number in two tables names different functions.
enum PDModelSelector : ASUns32 { KRV_PDMODEL_FUNCTIONS(KRV_SELECTOR) kPDModelSelectorCount };
#undef KRV_SELECTOR

// Procedure types: ASAtomFromStringProc, ...
#define KRV_PROC_TYPE(ret, name, params, args) typedef ret(*name##Proc) params;
// KRV_PROC_TYPE uses only the return type, name and parameter list, and ignores the argument list.
// For example, ASRaise becomes typedef void(*ASRaiseProc)(ASErrorCode error), and
// ASPopExceptionFrame becomes a pointer to a function taking (void). Since these types come from
// the same lists as the selectors, each selector's procedure type has exactly the parameters its
// entry declares.
KRV_CORE_FUNCTIONS(KRV_PROC_TYPE)
KRV_ACROSUPPORT_FUNCTIONS(KRV_PROC_TYPE)
KRV_ACROVIEW_FUNCTIONS(KRV_PROC_TYPE)
KRV_PDMODEL_FUNCTIONS(KRV_PROC_TYPE)
#undef KRV_PROC_TYPE
