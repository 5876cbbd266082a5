#pragma once
// UniqueHandle: the one owner of a Windows handle of any kind. Each kind is a small traits type
// naming the handle's type, its empty value and its close call; the handle is closed once, when
// the owner is destroyed, reset or given another handle. Closing keeps the thread's last error,
// so an owner going out of scope on an error path does not change the error being reported.
//
//   struct InternetHandleTraits {
//       using Value = HINTERNET;
//       static Value empty() { return nullptr; }
//       static void close(Value h) { InternetCloseHandle(h); }
//   };
//   using UniqueInternetHandle = UniqueHandle<InternetHandleTraits>;

#include <windows.h>

template <typename Traits>
class UniqueHandle {
public:
    using Value = typename Traits::Value;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Value value) noexcept : value_(value) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Value get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != Traits::empty(); }

    // Closes the held handle (if any) and takes value.
    void reset(Value value = Traits::empty()) noexcept
    {
        if (value_ != Traits::empty() && value_ != value) {
            const DWORD lastError = GetLastError();
            Traits::close(value_);
            SetLastError(lastError);
        }
        value_ = value;
    }
    // Gives the handle up without closing it.
    Value release() noexcept
    {
        Value value = value_;
        value_ = Traits::empty();
        return value;
    }
    // For calls that hand back a new handle through a pointer: closes the held one first.
    Value* put() noexcept
    {
        reset();
        return &value_;
    }

private:
    Value value_ = Traits::empty();
};

struct KernelHandleTraits {
    using Value = HANDLE;
    static Value empty() { return nullptr; }
    static void close(Value h) { CloseHandle(h); }
};
// Process, thread, event and mutex handles (empty is null).
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

struct FileHandleTraits {
    using Value = HANDLE;
    static Value empty() { return INVALID_HANDLE_VALUE; }
    static void close(Value h) { CloseHandle(h); }
};
// Handles from CreateFileW (empty is INVALID_HANDLE_VALUE).
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;

struct FindHandleTraits {
    using Value = HANDLE;
    static Value empty() { return INVALID_HANDLE_VALUE; }
    static void close(Value h) { FindClose(h); }
};
// Handles from FindFirstFileW (empty is INVALID_HANDLE_VALUE).
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;

struct ModuleHandleTraits {
    using Value = HMODULE;
    static Value empty() { return nullptr; }
    static void close(Value h) { FreeLibrary(h); }
};
// Modules from LoadLibrary*.
using UniqueModuleHandle = UniqueHandle<ModuleHandleTraits>;
