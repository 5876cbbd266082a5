#pragma once
// Taking a file out of its place while a program may hold it. Windows lets a loaded program file
// be renamed within its folder, though not deleted: such a file is renamed aside and deleted at
// the next restart, so that its name is free at once.

#include "DWString.h"

enum class FileRemoval {
    kRemoved,  // gone, or goes when its last holder closes it
    kSetAside, // renamed to the set-aside path, deleted at the next restart
    kFailed,   // still in place; the thread's last error tells why
};

// Clears a read-only attribute, renames the file within its folder to the first free
// "<name without extension>-<n>.old" and deletes it there; when it cannot be deleted it stays
// under that name and its deletion at restart is scheduled (the system's delayed file operation,
// which needs administrator rights). A file that cannot be renamed is deleted in place if it can.
FileRemoval RemoveOrSetAside(const wchar_t* path, DWString& setAsidePath);
