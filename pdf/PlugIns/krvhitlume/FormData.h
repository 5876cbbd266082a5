#pragma once
// Form data for an HTTP POST ("application/x-www-form-urlencoded"), built from name/value pairs.

#include "DString.h"
#include "DStringList.h"

// Appends pairs (items 0 and 1, 2 and 3, ...) to out as name=value texts joined by '&', names and
// values percent-encoded (every byte but ASCII letters and digits), so no name or value can end
// its pair. A last name without value gets an empty value. Returns the number of pairs appended.
int BuildFormData(DString& out, const DStringList& pairs);
