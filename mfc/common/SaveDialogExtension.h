#pragma once
// The extension a save dialog adds to a typed name that has none, taken from the chosen filter.

#include "DWString.h"

// filter: description and pattern pairs separated by '|'; filterIndex counts from 1. With the
// pattern "*.xyz..." (third character not '*') the answer is '.' and up to three characters
// after "*." before the first ';'; otherwise, or when path already has an extension, empty.
DWString SaveDialogExtension(const wchar_t* path, const wchar_t* filter, int filterIndex);
