#pragma once
// Wrapping the plug-in's procedures for the viewer.

#include "PluginState.h"
#include "HostFrame.h"

// The procedure wrapped for the plug-in's extension; null when the viewer raises.
template <typename Proc>
ASCallback CreateCallback(Proc proc)
{
    ExtensionID owner = ThePluginState().extensionId;
    ASCallback callback = nullptr;
    const ASErrorCode error = RunInHostFrame([&callback, owner, proc] { callback = KrvCallbackCreate(owner, proc); });
    if (error != kASErrNone)
        ReportViewerError(error, "CreateCallback", "ASCallbackCreate");
    return callback;
}
