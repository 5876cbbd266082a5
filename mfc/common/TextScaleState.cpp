/*
 * Reads the text scale factor that Windows reports, through the Windows Runtime UISettings class,
 * and traces every outcome to the owning DpiManager. UiSettingsAccess does one activation: it uses
 * the test activator when one is stored, else ActivateUiSettings, then queries IUISettings2 and
 * records which step failed with its HRESULT. TextScaleState::ensureRead decides whether a read is
 * due, from its read flag and the process-wide disableTextScaling. readFactor builds a
 * UiSettingsAccess, traces its step and stores the factor. The atomic activator and
 * disableTextScaling are the only state shared across instances.
 */
#include "TextScaleState.h"

#include "DpiManager.h"
#include "DpiScaling.h"
#include "DynamicLib.h"

#include <atomic>
#include <exception>

#include <roapi.h>
#include <winstring.h>

// The same value as the MIDL_INTERFACE declaration of IUISettings2 in the header; the
// constructor's QueryInterface asks for it.
const IID IID_IUISettings2_Text = {0xBAD82401, 0x2721, 0x44F9, {0xBB, 0x91, 0x2B, 0xB2, 0x28, 0xBE, 0x44, 0x2F}};

bool disableTextScaling = false;

namespace {

const wchar_t kUiSettingsClass[] = L"Windows.UI.ViewManagement.UISettings";

// Atomic, so a test can swap the activator while another thread builds a UiSettingsAccess; null
// selects ActivateUiSettings.
std::atomic<HRESULT (*)(IInspectable**)> g_activator {nullptr};

using CreateStringReference = HRESULT(WINAPI*)(PCWSTR, UINT32, HSTRING_HEADER*, HSTRING*);
using ActivateInstance = HRESULT(WINAPI*)(HSTRING, IInspectable**);

// The HRESULT is printed as a signed decimal, so failure codes, which have the high bit set,
// appear as negative numbers.
void TraceHresult(DpiManager& manager, const char* what, long value)
{
    DString number;
    number << static_cast<int>(value);
    DpiTrace(manager, "UiSettings error", what, number.str());
}

} // namespace

HRESULT ActivateUiSettings(IInspectable** out)
{
    *out = nullptr;
    // Looked up once; combase stays loaded for the rest of the process.
    static HMODULE combase = LoadLibraryW(L"combase.dll");
    // Function-local statics are set up once, on the first call; if combase could not be loaded,
    // both pointers stay null and every call returns ERROR_PROC_NOT_FOUND.
    static auto createReference = combase
        ? reinterpret_cast<CreateStringReference>(GetProcAddressOf(combase, "WindowsCreateStringReference"))
        : nullptr;
    static auto activate =
        combase ? reinterpret_cast<ActivateInstance>(GetProcAddressOf(combase, "RoActivateInstance")) : nullptr;
    if (!createReference || !activate)
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    HSTRING_HEADER header;
    HSTRING name = nullptr;
    // sizeof counts the terminating L'\0', so one is subtracted to give the class name's length.
    // The reference string points into kUiSettingsClass and its header lives on this stack frame,
    // so it is valid only until this function returns.
    const HRESULT made =
        createReference(kUiSettingsClass, static_cast<UINT32>(sizeof kUiSettingsClass / sizeof(wchar_t) - 1), &header, &name);
    if (FAILED(made))
        return made;
    return activate(name, out);
}

void SetUiSettingsActivatorForTesting(HRESULT (*activator)(IInspectable** out))
{
    g_activator.store(activator);
}

UiSettingsAccess::UiSettingsAccess()
{
    try {
        // The pointer is loaded once, so a swap made during construction cannot mix two
        // activators.
        HRESULT (*activator)(IInspectable**) = g_activator.load();
        result = activator ? activator(&instance) : ActivateUiSettings(&instance);
        // A success code that still leaves instance null is also treated as an activation failure.
        if (FAILED(result) || !instance) {
            step = ActivationFailed;
            return;
        }
        result = instance->QueryInterface(IID_IUISettings2_Text, reinterpret_cast<void**>(&settings));
        if (FAILED(result) || !settings) {
            // Cleared so that the destructor only releases an interface that QueryInterface really
            // returned.
            settings = nullptr;
            step = QueryFailed;
        }
    } catch (const std::exception&) {
        // Only std::exception is caught here; the -1 matches the value that readFactor traces for
        // this step.
        step = UnexpectedError;
        result = -1;
    }
}

UiSettingsAccess::~UiSettingsAccess()
{
    if (settings)
        settings->Release();
    if (instance)
        instance->Release();
}

void TextScaleState::ensureRead()
{
    // A change of disableTextScaling since the last read forces a new read. Example: after a read
    // with enabled true, setting the flag makes enabled differ from !disableTextScaling, so read
    // is reset.
    if (enabled != !disableTextScaling)
        read = false;
    if (read)
        return;
    // read is set before readFactor runs, so the ensureRead call at the top of readFactor returns
    // at once instead of recursing.
    read = true;
    enabled = !disableTextScaling;
    readFactor();
}

void TextScaleState::readFactor()
{
    ensureRead();
    if (!enabled)
        return;
    DpiManager& manager = *owner;
    // The access object lives only in this call; its destructor releases both interfaces on
    // return.
    UiSettingsAccess access;
    switch (access.step) {
    case UiSettingsAccess::ActivationFailed:
        TraceHresult(manager, "RoActivateInstance failed", access.result);
        break;
    case UiSettingsAccess::QueryFailed:
        TraceHresult(manager, "QueryInterface failed", access.result);
        break;
    case UiSettingsAccess::UnexpectedError:
        TraceHresult(manager, "Unexpected error", -1);
        break;
    case UiSettingsAccess::Ready:
        DpiTrace(manager, "UiSettings init OK");
        break;
    }
    if (access.settings) {
        // A factor other than 1.0, for example 1.25, marks the text as scaled.
        factor = 0;
        const HRESULT got = access.settings->get_TextScaleFactor(&factor);
        if (FAILED(got)) {
            TraceHresult(manager, "get_TextScaleFactor failed", got);
            scaled = false;
            factor = 1.0;
        } else {
            DString text;
            AppendFactorText(text, factor);
            DpiTrace(manager, "TextScaleFactor: ", text.str());
            if (factor != 1.0)
                scaled = true;
        }
    } else {
        scaled = false;
        factor = 1.0;
    }
    // This trace runs on every path, with the factor now in use, which is 1.0 after any failure.
    DString text;
    AppendFactorText(text, factor);
    DpiTrace(manager, "Text scaling factor: ", text.str());
}
