#pragma once
// The viewer's implementations of the host functions (Host_ASAtomFromString, ...), the raise
// that every failing one ends in, and the per-function fault points.
//
// A host function raises before it builds anything that needs a destructor: a raise longjmps
// over the function's frame.

#include "Viewer.h"
#include "ViewerPluginFunctions.h"

#define KRV_DECLARE_HOST(ret, name, params, args) ret Host_##name params;
KRV_CORE_FUNCTIONS(KRV_DECLARE_HOST)
KRV_ACROSUPPORT_FUNCTIONS(KRV_DECLARE_HOST)
KRV_ACROVIEW_FUNCTIONS(KRV_DECLARE_HOST)
KRV_PDMODEL_FUNCTIONS(KRV_DECLARE_HOST)
#undef KRV_DECLARE_HOST

// Pops the top exception frame, stores code in it and calls its restore routine.
[[noreturn]] void HostRaise(ASErrorCode code);

// The text of an error code.
const char* HostErrorText(ASErrorCode code);

// Raises code unless condition holds.
#define HOST_REQUIRE(condition, code)                                                          \
    do {                                                                                       \
        if (!(condition))                                                                      \
            HostRaise(code);                                                                   \
    } while (0)

// The fault injected for this function ("fail NAME"): raise, or return nullResult.
#define HOST_FAULT_POINT(nullResult)                                                           \
    do {                                                                                       \
        const FaultMode mode_ = Viewer::current().faultFor(__func__ + 5);                      \
        if (mode_ == FaultMode::Raise)                                                         \
            HostRaise(kASErrInjected);                                                         \
        if (mode_ == FaultMode::Null)                                                          \
            return nullResult;                                                                 \
    } while (0)
#define HOST_FAULT_POINT_VOID()                                                                \
    do {                                                                                       \
        const FaultMode mode_ = Viewer::current().faultFor(__func__ + 5);                      \
        if (mode_ == FaultMode::Raise)                                                         \
            HostRaise(kASErrInjected);                                                         \
        if (mode_ == FaultMode::Null)                                                          \
            return;                                                                            \
    } while (0)
