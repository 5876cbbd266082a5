/*
 * Defines the constants declared in BhoIdentity.h: the binary GUIDs used in code, their text forms
 * used as registry key names, and the ProgIDs and names that registration writes.
 */
#include "BhoIdentity.h"

const CLSID CLSID_KrvHitlumeBHO = {0x17ecd306, 0x7e0c, 0x4c48, {0x99, 0xbb, 0x1a, 0xdd, 0xcd, 0x3f, 0x3e, 0xec}};
const GUID APPID_KrvHitlumeBHO = {0x9b186790, 0xa662, 0x4f28, {0xbc, 0x96, 0x06, 0x2a, 0xae, 0x33, 0x1b, 0x48}};
const GUID LIBID_KrvHitlumeBHOLib = {0xd5a56821, 0xee92, 0x43dd, {0x93, 0x6a, 0x13, 0x28, 0xab, 0xe1, 0xa3, 0x3b}};
const IID IID_IKrvHitlumeBHO = {0x35ac9834, 0x1406, 0x45ac, {0x9a, 0xa0, 0x48, 0x6a, 0x8a, 0xe6, 0xba, 0x98}};

// Registration writes these strings as they stand, so any change to a GUID above must be made here
// as well.
const wchar_t* const kBhoClsidText = L"{17ECD306-7E0C-4C48-99BB-1ADDCD3F3EEC}";
const wchar_t* const kBhoAppIdText = L"{9B186790-A662-4F28-BC96-062AAE331B48}";
const wchar_t* const kBhoLibIdText = L"{D5A56821-EE92-43DD-936A-1328ABE1A33B}";
const wchar_t* const kBhoInterfaceIdText = L"{35AC9834-1406-45AC-9AA0-486A8AE6BA98}";

// The versioned ProgID ends in ".1", and the registration's CurVer entry points the
// version-independent ProgID to it.
const wchar_t* const kBhoProgId = L"krvhitlume_bho.KrvHitlumeBHO.1";
const wchar_t* const kBhoVersionIndependentProgId = L"krvhitlume_bho.KrvHitlumeBHO";
const wchar_t* const kBhoDisplayName = L"Korvane Lumivex BHO";
const wchar_t* const kBhoModuleName = L"krvhitlume_bho";
