#pragma once
// Saves the process's current folder and puts it back once: by restore or when it goes.

#include "CString.h"

class CurrentFolderKeeper {
public:
    CurrentFolderKeeper();
    ~CurrentFolderKeeper() { restore(); }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

    // Sets the saved folder again when the current one differs; only the first call acts.
    void restore();
    const CString& savedFolder() const { return saved_; }

private:
    CString saved_;
    bool restored_ = false;
};
