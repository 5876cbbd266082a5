/*
 * Loads the type library stored in this module's own file, without registering it, and returns
 * IKrvHitlumeBHO's type information; it fails when the module path cannot be found.
 */
#include "BhoTypeInfo.h"

#include "BhoIdentity.h"
#include "BhoModule.h"
#include "ComPtr.h"

HRESULT GetBhoTypeInfo(ITypeInfo** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    wchar_t path[MAX_PATH * 4];
    if (!BhoModule::modulePath(path, ARRAYSIZE(path)))
        return HRESULT_FROM_WIN32(GetLastError());
    ComPtr<ITypeLib> library;
    const HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, library.put());
    if (FAILED(hr))
        return hr;
    return library.get()->GetTypeInfoOfGuid(IID_IKrvHitlumeBHO, out);
}
