#pragma once
// DFileDate: the engine interface's name for the library's date record (DDateTime): a calendar
// date and time held as separate fields, without a time zone; both sides of a comparison are in
// the same zone.

#include "DDateTime.h"
