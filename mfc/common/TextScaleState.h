#pragma once
// The text scale factor that Windows reports for the user (the accessibility setting that
// enlarges text), read through the Windows Runtime's user-interface settings.

#include "Types.h"

#include <inspectable.h>

class DpiManager;

// The user-interface settings' second interface; only its first method is called.
MIDL_INTERFACE("BAD82401-2721-44F9-BB91-2BB228BE442F")
IUISettings2 : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE get_TextScaleFactor(DOUBLE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_TextScaleFactorChanged(IUnknown* handler, INT64* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_TextScaleFactorChanged(INT64 token) = 0;
};

extern const IID IID_IUISettings2_Text;

// Activates "Windows.UI.ViewManagement.UISettings"; the Windows Runtime functions are looked up
// in combase, so a system without them fails here with ERROR_PROC_NOT_FOUND.
HRESULT ActivateUiSettings(IInspectable** out);
// Replaces the activation (null: the real one); for tests.
void SetUiSettingsActivatorForTesting(HRESULT (*activator)(IInspectable** out));

// The settings object for one read: the constructor activates the class and queries
// IUISettings2, the destructor releases both.
class UiSettingsAccess {
public:
    enum Step { Ready, ActivationFailed, QueryFailed, UnexpectedError };

    UiSettingsAccess();
    ~UiSettingsAccess();
    UiSettingsAccess(const UiSettingsAccess&) = delete;
    UiSettingsAccess& operator=(const UiSettingsAccess&) = delete;

    Step step = Ready;
    HRESULT result = S_OK;
    IInspectable* instance = nullptr;
    IUISettings2* settings = nullptr;
};

struct TextScaleState {
    explicit TextScaleState(DpiManager* owner) : owner(owner) {}

    // Reads the factor once for each value of enabled (the opposite of the process-wide
    // disableTextScaling).
    void ensureRead();
    // Reads the factor now (after ensureRead); failures leave 1.0 and scaled false.
    void readFactor();

    double factor = 1.0;
    double dpiRatio = 1.0;
    bool enabled = false;
    bool scaled = false;
    bool read = false;
    int32 ratioDefaultDpi = 96;
    int32 ratioDpi = 0;
    DpiManager* owner; // receives the trace lines
};

// Turns text scaling off for the process; nothing in the system sets it.
extern bool disableTextScaling;
