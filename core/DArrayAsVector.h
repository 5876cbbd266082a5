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

    // Copies other's records (copy-assigned) into this array, and its default record when other
    // fills new slots. False when the storage cannot be had (the array is then empty).
    bool assign(const DArrayAsVector& other)
    {
        if (this == &other)
            return true;
        if (other.fillsNewSlots())
            this->setDefault(other.defaultItem());
        this->clear();
        if (!this->tryReserve(other.count() + 1))
            return false;
        for (int i = 0; i < other.count(); ++i)
            *this->at(i) = other[i];
        return true;
    }

    // Destroys and frees the records; the array is then empty (count 0) and grows anew.
    void freeStorage() { this->releaseStorage(); }
};
