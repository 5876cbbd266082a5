// The highlighting policy applied with the plug-in options, its lines in the debug log.
#include "PluginOptions.h"

#include "DebugLog.h"
#include "HighlightingPolicy.h"

// The options are copied into settings on each call, with a pointer to this object's server list.
// Null URLs become empty strings. The decision's lines are logged after it returns, in the order
// it wrote them.
bool KrvHitlumePluginOptions::CheckHighlightingPolicy(const char* documentUrl, const char* xmlUrl) const
{
    HighlightingPolicySettings settings;
    settings.allowWebHighlighting = AllowWebHighlighting;
    settings.allowWithinDomain = AllowHighlightingWithinDomain;
    settings.allowCrossDomain = AllowCrossDomainHighlighting;
    settings.allowedServers = &AllowedCrossDomainServers;
    DStringList lines;
    const HighlightingPolicyVerdict verdict =
        DecideHighlightingPolicy(settings, documentUrl != nullptr ? documentUrl : "", xmlUrl != nullptr ? xmlUrl : "", lines);
    for (int i = 0; i < lines.count(); ++i)
        DebugLog(lines.item(i));
    return verdict == PolicyAllowed;
}
