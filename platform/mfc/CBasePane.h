#pragma once
// CBasePane: the framework's docking pane as our code uses it: a window that lays out its
// contents again on request.

#include "CWnd.h"

class CBasePane : public CWnd {
public:
    using CWnd::CWnd;
    virtual void AdjustLayout() {}
};
