#pragma once
// The browser helper's fixed identity: its class, module and type library GUIDs and the names its
// registration writes. The GUIDs never change between versions.

#include <windows.h>

extern const CLSID CLSID_KrvHitlumeBHO;
extern const GUID APPID_KrvHitlumeBHO;
extern const GUID LIBID_KrvHitlumeBHOLib;
extern const IID IID_IKrvHitlumeBHO;

// The braced upper-case text forms, as the registry holds them.
extern const wchar_t* const kBhoClsidText;
extern const wchar_t* const kBhoAppIdText;
extern const wchar_t* const kBhoLibIdText;
extern const wchar_t* const kBhoInterfaceIdText;

extern const wchar_t* const kBhoProgId;                 // "krvhitlume_bho.KrvHitlumeBHO.1"
extern const wchar_t* const kBhoVersionIndependentProgId; // "krvhitlume_bho.KrvHitlumeBHO"
extern const wchar_t* const kBhoDisplayName;            // "Korvane Lumivex BHO"
extern const wchar_t* const kBhoModuleName;             // "krvhitlume_bho"
