/*
 * Draws uniform numbers from a Mersenne-twister generator that is seeded anew from four
 * random-device words on each call. It also builds a name suffix from the process id, two such
 * numbers and clock bits.
 */
#include "UniqueNameParts.h"

#include <ctime>
#include <random>

#include <windows.h>

namespace {

const uint32 kNamePartLimit = 0x1000000;

uint32 RandomUpTo(std::mt19937& generator, uint32 max)
{
    // Uniform by rejection; the whole range is the raw output.
    std::uniform_int_distribution<uint32> range(0, max);
    return range(generator);
}

std::mt19937 SeededGenerator()
{
    std::random_device device;
    std::seed_seq seed {device(), device(), device(), device()};
    return std::mt19937(seed);
}

} // namespace

uint32 GetRandomUpTo(uint32 max)
{
    std::mt19937 generator = SeededGenerator();
    return RandomUpTo(generator, max);
}

void AppendUniqueNameParts(DString& out)
{
    std::mt19937 generator = SeededGenerator();
    // The clock is masked to its low 16 bits, so it adds at most five decimal digits.
    out << static_cast<uint32>(GetCurrentProcessId()) << '_' << RandomUpTo(generator, kNamePartLimit) << '_'
        << RandomUpTo(generator, kNamePartLimit) << '_' << static_cast<uint32>(std::clock() & 0xFFFF);
}
