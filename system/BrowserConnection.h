#pragma once
// Connecting an event sink to a web browser's DWebBrowserEvents2 connection point, and back.

#include <exdisp.h>

// Asks browser for its connection point of DWebBrowserEvents2 and advises sink; *cookie is set
// on success and untouched on failure. E_INVALIDARG without a browser.
HRESULT AdviseBrowserEvents(IWebBrowser2* browser, IUnknown* sink, DWORD* cookie);
// Finds the connection point again and unadvises cookie. E_INVALIDARG without a browser.
HRESULT UnadviseBrowserEvents(IWebBrowser2* browser, DWORD cookie);
