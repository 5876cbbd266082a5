/*
 * Builds the seven DISPPARAMS arguments of BeforeNavigate2 in reverse order, invokes the sink,
 * times the call, and reports whether the handler cancelled or altered the URL.
 * NavigationArguments owns the five by-reference VARIANTs for the duration of the call.
 * FireBeforeNavigate2 points args[5] down to args[1] at them and args[0] at a local VARIANT_BOOL,
 * so whatever the handler writes is read back after Invoke returns.
 */
#include "BrowserNavigation.h"

#include <exdispid.h>

#include <cwchar>

namespace {

// Owns the BSTRs and variants of one event's arguments.
struct NavigationArguments {
    // Every VARIANT is initialized before any is filled, so the destructor can clear all five,
    // including the post data left VT_EMPTY.
    explicit NavigationArguments(const wchar_t* url)
    {
        for (VARIANT& value : values)
            VariantInit(&value);
        V_VT(&values[kUrl]) = VT_BSTR;
        V_BSTR(&values[kUrl]) = SysAllocString(url);
        V_VT(&values[kFlags]) = VT_I4;
        V_I4(&values[kFlags]) = 0;
        V_VT(&values[kTarget]) = VT_BSTR;
        V_BSTR(&values[kTarget]) = SysAllocString(L"");
        V_VT(&values[kHeaders]) = VT_BSTR;
        V_BSTR(&values[kHeaders]) = SysAllocString(L"");
        // Post data stays VT_EMPTY: a plain navigation posts nothing.
    }
    ~NavigationArguments()
    {
        // Frees the BSTRs, including any replacement string a handler stored through a reference.
        for (VARIANT& value : values)
            VariantClear(&value);
    }
    // A copy would free the same BSTRs twice.
    NavigationArguments(const NavigationArguments&) = delete;
    NavigationArguments& operator=(const NavigationArguments&) = delete;

    // Listed in the event's argument order; kCount sizes the array.
    enum { kUrl, kFlags, kTarget, kPostData, kHeaders, kCount };
    VARIANT values[kCount];
};

} // namespace

NavigationResult FireBeforeNavigate2(IDispatch* sink, IDispatch* frame, const wchar_t* url)
{
    NavigationResult result;
    NavigationArguments arguments(url);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    for (VARIANT& arg : args)
        VariantInit(&arg);
    V_VT(&args[6]) = VT_DISPATCH;
    // The frame goes in without AddRef, and args is never cleared, so no Release balances it.
    V_DISPATCH(&args[6]) = frame;
    const int order[] = {NavigationArguments::kUrl, NavigationArguments::kFlags, NavigationArguments::kTarget,
                         NavigationArguments::kPostData, NavigationArguments::kHeaders};
    // i = 0 puts the URL at args[5] and i = 4 puts the headers at args[1], reversing the event's
    // order as DISPPARAMS requires.
    for (int i = 0; i < 5; ++i) {
        V_VT(&args[5 - i]) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&args[5 - i]) = &arguments.values[order[i]];
    }
    V_VT(&args[0]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&args[0]) = &cancel;
    DISPPARAMS params = {args, nullptr, 7, 0};

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    result.invokeResult = sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                       &params, nullptr, nullptr, nullptr);
    QueryPerformanceCounter(&end);
    // With a frequency of 10,000,000 ticks per second and 25,000 ticks elapsed, this gives 2,500
    // microseconds.
    result.microseconds = 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;

    const VARIANT& urlAfter = arguments.values[NavigationArguments::kUrl];
    result.cancelled = cancel != VARIANT_FALSE;
    // The URL counts as changed if the handler altered its type, left it null, changed its text,
    // or overwrote the by-reference slot itself.
    result.urlChanged = V_VT(&urlAfter) != VT_BSTR || V_BSTR(&urlAfter) == nullptr ||
                        std::wcscmp(V_BSTR(&urlAfter), url) != 0 || V_VT(&args[5]) != (VT_BYREF | VT_VARIANT);
    return result;
}
