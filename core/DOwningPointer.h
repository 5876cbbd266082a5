#pragma once
// DOwningPointer<T>: a pointer that knows whether it owns its object; an owned object is deleted
// (through its virtual destructor when T is polymorphic) when the pointer lets go of it.

#include <utility>

template <typename T>
class DOwningPointer {
public:
    DOwningPointer() = default;
    DOwningPointer(const DOwningPointer&) = delete;
    DOwningPointer& operator=(const DOwningPointer&) = delete;
    DOwningPointer(DOwningPointer&& other) noexcept
        : pointer_(other.pointer_), owns_(other.owns_)
    {
        other.pointer_ = nullptr;
        other.owns_ = false;
    }
    ~DOwningPointer() { reset(); }

    void init()
    {
        pointer_ = nullptr;
        owns_ = false;
    }
    T* get() const { return pointer_; }
    bool isNull() const { return pointer_ == nullptr; }
    bool ownsObject() const { return owns_; }
    T* operator->() const { return pointer_; }

    // Holds p as its own object.
    void set(T* p)
    {
        reset();
        pointer_ = p;
        owns_ = p != nullptr;
    }

    // As set, but nothing happens when p is already held.
    void assign(T* p)
    {
        if (p == pointer_)
            return;
        set(p);
    }

    // Holds p without owning it.
    void borrow(T* p)
    {
        reset();
        pointer_ = p;
    }

    // Forgets the object without deleting it.
    T* release()
    {
        T* p = pointer_;
        init();
        return p;
    }

    void reset()
    {
        T* p = pointer_;
        const bool owned = owns_;
        init();
        if (owned)
            delete p;
    }

    T* getOrCreate()
    {
        if (!pointer_)
            set(new T());
        return pointer_;
    }

private:
    T* pointer_ = nullptr;
    bool owns_ = false;
};
