#pragma once
// CMsiLogFile: the file an msiexec run writes its log into. This program runs elevated and the
// log lies in the user's temporary folder, where the user could plant a link at a name the
// program is known to use. So the name carries a random part nobody can guess, and the file is
// made new here: a name that already exists (a file or a link) is never opened, another name is
// drawn instead. msiexec then writes over the empty file.

#include "DString.h"

class CMsiLogFile {
public:
    // Makes folder\name as a new file (a link at that name is neither followed nor replaced).
    // False when anything exists at the name or the file cannot be made.
    bool create(const char* folder, const char* name);
    // create with MakeMsiLogFileName (prefix, utcText, random part), up to kMaxAttempts names.
    // False (path empty) when none could be made.
    bool createUnique(const char* folder, const char* prefix, const char* utcText);
    // createUnique in the user's temporary folder with the current UTC time.
    bool createInTempFolder(const char* prefix);

    const DString& path() const { return path_; }
    uint32 lastError() const { return lastError_; }

    static const int kMaxAttempts = 8;

private:
    DString path_;
    uint32 lastError_ = 0;
};
