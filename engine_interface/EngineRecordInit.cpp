/*
 * Gives the plain interface records their starting state: each initialiser zero-fills the record,
 * then sets only the fields the engine checks, such as the size field and the output tag, and
 * returns the record so a call can be chained.
 */
#include "EngineRecordInit.h"

#include <cstddef>
#include <cstring>

// These checks hold the byte layout the initialisers rely on, since each memset over sizeof covers
// exactly the sizes asserted here.
static_assert(sizeof(EngineRecord112) == 112 && sizeof(EngineOutputRecord) == 56, "engine layout");
static_assert(offsetof(EngineOutputRecord, structSize) == 4, "engine layout");
static_assert(sizeof(EngineRecord24) == 24 && sizeof(EngineRecord104) == 104, "engine layout");
static_assert(sizeof(EngineRecord360) == 360 && offsetof(EngineRecord360, record) == 88, "engine layout");

EngineRecord112& EngineRecord112::init()
{
    std::memset(this, 0, sizeof(*this));
    structSize = static_cast<int32>(sizeof(*this));
    return *this;
}

EngineOutputRecord& EngineOutputRecord::init()
{
    std::memset(this, 0, sizeof(*this));
    tag = kEngineOutputTag;
    structSize = static_cast<int32>(sizeof(*this));
    return *this;
}

EngineRecord24& InitEngineRecord(EngineRecord24& record)
{
    std::memset(&record, 0, sizeof(record));
    return record;
}

EngineTextBuffer& InitEngineRecord(EngineTextBuffer& buffer)
{
    buffer.length = 0;
    buffer.capacity = 0;
    buffer.text = nullptr;
    InitEngineRecord(buffer.record);
    buffer.last = 0;
    return buffer;
}

EngineRecord360& EngineRecord360::init()
{
    InitEngineRecord(record);
    std::memset(this, 0, sizeof(*this));
    return *this;
}

EngineRecord104& EngineRecord104::init()
{
    std::memset(this, 0, sizeof(*this));
    return *this;
}
