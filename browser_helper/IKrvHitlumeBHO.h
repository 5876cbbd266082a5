#pragma once
// The helper's own dual interface: IDispatch with no methods of its own (the type library's
// IKrvHitlumeBHO).

#include <oaidl.h>

struct IKrvHitlumeBHO : public IDispatch {
};
