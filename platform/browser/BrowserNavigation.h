#pragma once
// Fires DWebBrowserEvents2's BeforeNavigate2 at a sink with the argument layout of the real
// browser, and reports whether the handler cancelled or changed the navigation.

#include <oaidl.h>

struct NavigationResult {
    HRESULT invokeResult = E_FAIL;
    bool cancelled = false;
    bool urlChanged = false;
    double microseconds = 0; // how long Invoke held the calling thread
};

// Arguments, last first: [6] frame VT_DISPATCH; [5] URL, [4] flags, [3] target frame name,
// [2] post data, [1] headers, each VT_BYREF|VT_VARIANT (strings as VT_BSTR); [0] the cancel
// flag VT_BYREF|VT_BOOL, VARIANT_FALSE before the call.
NavigationResult FireBeforeNavigate2(IDispatch* sink, IDispatch* frame, const wchar_t* url);
