#pragma once
// A DDateTime followed by a bias in minutes (UTC = local time + bias).

#include "DDateTime.h"

struct DDateTimeWithBias {
    DDateTime time;
    int32 bias = 0;
};
