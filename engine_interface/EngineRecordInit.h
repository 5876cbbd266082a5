#pragma once
// Plain records of the engine interface and their initialisers. Each initialiser sets the
// record's initial state and returns it; none allocates or fails.

#include "EngineStructures.h"

// A 112-byte record with its size field first.
struct EngineRecord112 {
    int32 structSize;
    uint8 body[108];
    EngineRecord112& init(); // size field 112, the rest 0
};

// The engine's tagged 56-byte output record: the tag "ostr", then its size field.
struct EngineOutputRecord {
    uint32 tag;
    int32 structSize;
    uint8 body[48];
    EngineOutputRecord& init(); // tag "ostr", size field 56, the rest 0
};

// All 24 bytes 0.
EngineRecord24& InitEngineRecord(EngineRecord24& record);
// Both 64-bit fields, the embedded 24-byte record and the last int32 0.
EngineTextBuffer& InitEngineRecord(EngineTextBuffer& buffer);

// A 360-byte record embedding a 24-byte record at 88.
struct EngineRecord360 {
    uint8 leading[88];
    EngineRecord24 record;
    uint8 tail[248];
    EngineRecord360& init(); // all 360 bytes 0
};

// A 104-byte record; its initialiser zeroes it and sets no size field.
struct EngineRecord104 {
    uint8 bytes[104];
    EngineRecord104& init();
};
