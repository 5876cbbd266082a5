#pragma once
// The "ignore certificate errors" switch of the plug-in options: the three security flags that
// tolerate an untrusted certificate authority (0x100), a certificate date that is not valid
// (0x2000) and a certificate name that does not match the host (0x1000).

#include "PluginOptions.h"
#include "Types.h"

const uint32 kIgnoreCertificateErrorFlags = 0x3100;

// Any of the three flags set.
inline bool IgnoresCertificateErrors(const KrvHitlumePluginOptions& options)
{
    return (options.InternetSecurityFlags & kIgnoreCertificateErrorFlags) != 0;
}

// Sets or clears all three flags; the other bits stay as they are.
inline void SetIgnoreCertificateErrors(KrvHitlumePluginOptions& options, bool ignore)
{
    if (ignore)
        options.InternetSecurityFlags |= kIgnoreCertificateErrorFlags;
    else
        options.InternetSecurityFlags &= ~kIgnoreCertificateErrorFlags;
}
