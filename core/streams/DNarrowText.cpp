#include "DNarrowText.h"

#include "GrowCapacity.h"

#include <limits>

void DNarrowText::grow(int64 request)
{
    // The text's limit follows the string rule; the storage (one byte more) grows by it too.
    int64 newMax = GrowCapacity(maxLength_, request);
    storage_.resize(request + 1, length_ + 1);
    if (newMax > storage_.capacity() - 1)
        newMax = storage_.capacity() - 1;
    text_ = storage_.data();
    maxLength_ = newMax;
    text_[length_] = 0;
}

void DNarrowText::append(char c)
{
    if (length_ >= maxLength_) {
        const int64 largest = std::numeric_limits<int64>::max() - 1;
        grow(maxLength_ > (largest - 1) / 2 ? largest : 2 * maxLength_ + 1);
    }
    text_[length_++] = c;
    text_[length_] = 0;
}

void DNarrowText::clear()
{
    length_ = 0;
    if (text_)
        text_[0] = 0;
}
