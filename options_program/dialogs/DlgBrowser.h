#pragma once
// CDlgBrowser: the window that hosts the system's web browser control in a dialog. The control
// is created by its class id in a host window of the system's control-hosting library; Navigate
// goes to the control's Navigate method.

#include "CWnd.h"

#include <oaidl.h>

class CDlgBrowser : public CWnd {
public:
    CDlgBrowser() = default;
    ~CDlgBrowser() override;

    // Creates the control with the web browser's class id, the style, rectangle (client
    // coordinates of parent), parent and id. FALSE (logged) when the host library or the
    // control cannot be made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The control's Navigate (dispatch id 104) with url and four empty optional arguments;
    // E_FAIL without a control.
    HRESULT Navigate(const wchar_t* url);
    // The control's dispatch interface (a new reference); null without a control.
    IDispatch* GetControlDispatch() const;

    static constexpr DISPID kNavigateDispId = 104;
    static constexpr const wchar_t* kWebBrowserClassId = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";
};
