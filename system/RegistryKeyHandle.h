#pragma once
// RegistryKeyHandle: the one owner of an open registry key. It closes the key when it is
// destroyed, reset or given a new key; it moves but never copies, so a key is closed once.

#include <windows.h>

class RegistryKeyHandle {
public:
    RegistryKeyHandle() = default;
    explicit RegistryKeyHandle(HKEY key) : key_(key) {}
    ~RegistryKeyHandle() { reset(); }
    RegistryKeyHandle(RegistryKeyHandle&& other) noexcept : key_(other.release()) {}
    RegistryKeyHandle& operator=(RegistryKeyHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    RegistryKeyHandle(const RegistryKeyHandle&) = delete;
    RegistryKeyHandle& operator=(const RegistryKeyHandle&) = delete;

    HKEY get() const { return key_; }
    bool isOpen() const { return key_ != nullptr; }
    // Closes the held key (if any) and takes key.
    void reset(HKEY key = nullptr)
    {
        if (key_)
            RegCloseKey(key_);
        key_ = key;
    }
    // Gives the key up without closing it.
    HKEY release()
    {
        HKEY key = key_;
        key_ = nullptr;
        return key;
    }
    // For the calls that hand back a new key: closes the held one first.
    HKEY* receive()
    {
        reset();
        return &key_;
    }

private:
    HKEY key_ = nullptr;
};
