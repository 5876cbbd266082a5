/*
 * Formats the calendar time into an 80-byte fixed buffer and writes that text to writer.
 */
#include "Writer.h"

#include "CalendarTime.h"
#include "DString.h"

CWriter& WriteDateTime(CWriter& writer, const DCalendarTime& time)
{
    DStringFixedBuffer<80> text;
    text.appendDateTime(time);
    writer.write(text.str(), text.length());
    return writer;
}
