#pragma once
// Random numbers and name parts for names that must not collide with those of other processes.

#include "DString.h"

// A uniform random number from 0 to max, both included, from a Mersenne-twister generator
// seeded from the system's random device (the generator's raw output for 0xFFFFFFFF).
uint32 GetRandomUpTo(uint32 max);

// Appends "<process id>_<random>_<random>_<clock>": the process id, two random numbers from 0 to
// 0x1000000 and the low 16 bits of the processor-time clock, in decimal.
void AppendUniqueNameParts(DString& out);
