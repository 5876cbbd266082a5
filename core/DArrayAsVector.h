#pragma once
// DArrayAsVector<T>: the growable array of records held by value (DArray) with room for 32
// records from the start and an append that answers the record's index; base of the tables of
// items read from XML.

#include "DArray.h"

template <typename T>
class DArrayAsVector : public DArray<T> {
public:
    static constexpr int kInitialSlots = 32;

    DArrayAsVector() : DArray<T>(kInitialSlots) {}

    // Copies item into the next slot (std::bad_alloc when the array cannot grow); its index.
    int append(const T& item)
    {
        DArray<T>::append(item);
        return this->count() - 1;
    }

    // Frees the current storage and takes records (from obtainStorage, capacity slots) as its
    // own; the count is cut to the new capacity.
    void adopt(int capacity, T* records) { this->adoptStorage(capacity, records); }

    // Destroys and frees the records; the array is then empty (count 0) and grows anew.
    void freeStorage() { this->releaseStorage(); }
};
