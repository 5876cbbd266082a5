#pragma once
// The type information of IKrvHitlumeBHO from the type library in the module's resources.

#include <oaidl.h>

HRESULT GetBhoTypeInfo(ITypeInfo** out);
