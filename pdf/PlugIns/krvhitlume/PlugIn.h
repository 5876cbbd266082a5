#pragma once
// CPlugIn: the plug-in's life inside the viewer after the handshake: initialisation checks the
// viewer version, installs the commands and registers the document notifications; unload
// removes them again.

#include "ViewerPluginInterface.h"

class CPlugIn {
public:
    // false for a viewer outside major versions 8 to 25 (nothing installed); true at once when
    // already initialised.
    bool Init();
    // Removes the hit commands and the notifications when initialised; always true.
    bool Unload();
    bool isInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
    ASCallback docOpen_ = nullptr;
    ASCallback docClose_ = nullptr;
    ASCallback pageChange_ = nullptr;
};

CPlugIn& ThePlugIn();

// Logs the viewer version; false, with the reason logged, outside major versions 8 to 25.
bool CheckViewerVersion();
