#pragma once
// A stand-in for the Windows Runtime's user-interface settings: the activation, the interface
// query and the text scale factor each succeed or fail as a test sets them.

#include "TextScaleState.h"

struct FakeUiSettingsPlan {
    HRESULT activation = S_OK;
    HRESULT query = S_OK;
    HRESULT factorResult = S_OK;
    double factor = 1.0;
    int activations = 0;
    int liveObjects = 0;
};

// The plan the fake activator follows.
FakeUiSettingsPlan& FakeUiSettings();
// Installs the fake activator with a fresh plan of factor; uninstalled by the destructor.
class FakeUiSettingsScope {
public:
    explicit FakeUiSettingsScope(double factor);
    ~FakeUiSettingsScope();
};
