#pragma once
// ContainerPathOf for UTF-16 names: the UTF-8 form's result, given back as UTF-16; out = name
// when it is no container name.

#include "CString.h"

bool ContainerPathOf(CString& out, const wchar_t* name);
