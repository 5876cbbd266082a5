#pragma once
// DialogAccessibility: accessible properties for a dialog and its items through the system's
// annotation service: fixed integers and texts, or a property server that asks a text source.
// When the dialog window is destroyed (or this object goes first) the recorded annotations are
// cleared and the server's text source is detached, so a screen reader that still holds the
// server never reaches a source that is gone.

#include "ComPtr.h"
#include "DSegmentedArray.h"
#include "MsaaPropertyServer.h"

#include <memory>
#include <vector>

#include <windows.h>

class CWnd;

struct Annotation {
    HWND window;
    GUID property;
};

// What was annotated through one service: appended on every successful set, cleared with
// clearAll.
class AnnotationList {
public:
    static const int kSegmentSize = 341;
    static const int kReserved = 64;

    explicit AnnotationList(IAccPropServices* services);
    void append(HWND window, const GUID& property);
    int count() const { return entries.count(); }
    Annotation entry(int index) { return *entries.at(index); }
    // ClearHwndProps for each entry, then the list is emptied; the number of failed clears.
    int clearAll();

    ComPtr<IAccPropServices> services;
    DSegmentedArray<Annotation> entries;
};

class DialogAccessibility {
public:
    // Annotates dialog (which may be null) through the system's service, created on first use.
    explicit DialogAccessibility(CWnd* dialog);
    // Annotates through the given service (null: none is available); for hosts that bring one.
    DialogAccessibility(CWnd* dialog, IAccPropServices* services);
    // detach, then the references are released.
    ~DialogAccessibility();
    DialogAccessibility(const DialogAccessibility&) = delete;
    DialogAccessibility& operator=(const DialogAccessibility&) = delete;

    // Creates the annotation service on the first call (CLSID_AccPropServices); later calls
    // answer the first outcome.
    bool ensureServices();
    // itemId 0 is the dialog itself, else its item. False when there is no service or the call
    // fails; success is recorded.
    bool setIntProperty(const GUID& property, int value, int itemId);
    // As setIntProperty; also false (the service not called) when the window is missing.
    bool setStringProperty(const GUID& property, const wchar_t* text, int itemId);
    // A new server over source answers property for the dialog's child elements; this object's
    // reference to the previous server is released (the service may keep it serving).
    bool setPropertyServer(const GUID& property, PropertyTextSource* source);
    // The dialog goes: annotations cleared, the server's source detached. Runs by itself when
    // the dialog window is destroyed; safe to call more than once.
    void detach();

    HWND dialogWindow() const;
    HWND itemWindow(int itemId) const;

    ComPtr<IAccPropServices> services;
    CWnd* dialog;
    bool available = false;
    bool tried = false;
    ComPtr<MsaaPropertyServer> server;
    bool ownsServer = false;
    std::unique_ptr<AnnotationList> annotations;

private:
    void makeAnnotationList();
    void releaseServer();
    // Watches the dialog window for its destruction.
    void watchDialog();
    static LRESULT CALLBACK DialogSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR data);

    HWND watchedWindow_ = nullptr;
    // The sources of every server made here, cut by detach.
    std::vector<std::shared_ptr<PropertySourceLink>> sourceLinks_;
};

// The system's screen-reader flag (SPI_GETSCREENREADER).
bool IsScreenReaderActive();
// The character of a WM_KEYDOWN: with Ctrl or Shift down, Alt's state masked with 0xFF00 (no
// character); else the key's mapped character when it is a digit or letter, otherwise only its
// high byte. Other messages (or none) map the key code 0.
int16 KeyCharOfMessage(const MSG* message);
// A WM_KEYDOWN of a digit or letter on a push button or check box.
bool IsButtonMnemonicKey(const MSG* message);
// The process-wide switch of IsButtonMnemonicKey (on unless turned off).
extern bool buttonMnemonicTestOn;
