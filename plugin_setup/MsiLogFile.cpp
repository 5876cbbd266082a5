/*
 * Creates the empty file that one msiexec run logs into. createInTempFolder takes the temporary
 * folder and the current UTC time and passes them to createUnique. createUnique draws a random
 * name part, builds the name with MakeMsiLogFileName and asks create to make the file. On success
 * path holds the full name for msiexec, while lastError keeps the failing Windows error.
 */
#include "MsiLogFile.h"

#include "DDateTime.h"
#include "DFile.h"
#include "DWString.h"
#include "DebugLog.h"
#include "MsiCommandLines.h"
#include "PathFunctions.h"
#include "UniqueHandle.h"
#include "UniqueNameParts.h"

#include <cstdio>

#include <windows.h>

bool CMsiLogFile::create(const char* folder, const char* name)
{
    path_.clear();
    DString path(folder ? folder : "");
    path.appendPath(name);
    DWString wide(path.str());
    AddLongPathPrefix(wide, false);
    // CREATE_NEW fails when anything already exists at the name, and FILE_FLAG_OPEN_REPARSE_POINT
    // stops a reparse point there from being followed. The handle closes when file leaves scope,
    // so msiexec can open the path afterwards.
    UniqueFileHandle file(CreateFileW(wide.str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        lastError_ = GetLastError();
        return false;
    }
    lastError_ = 0;
    path_ = path;
    return true;
}

bool CMsiLogFile::createUnique(const char* folder, const char* prefix, const char* utcText)
{
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        char random[24];
        // Two random 32-bit values become 16 hex digits of the name.
        std::snprintf(random, sizeof random, "%08X%08X", static_cast<unsigned>(GetRandomUpTo(0xFFFFFFFF)),
                      static_cast<unsigned>(GetRandomUpTo(0xFFFFFFFF)));
        DString name;
        MakeMsiLogFileName(name, prefix, utcText, random);
        if (create(folder, name.str()))
            return true;
        // Only a name that is already taken draws another name; any other error stops at once,
        // because a new name would not help.
        if (lastError_ != ERROR_FILE_EXISTS && lastError_ != ERROR_ALREADY_EXISTS)
            break;
        DebugLog("Installer log name is taken: ", name.str());
    }
    DebugLog("Unable to create the installer log in", folder ? folder : "");
    return false;
}

bool CMsiLogFile::createInTempFolder(const char* prefix)
{
    DString folder;
    GetTempFilePath(folder, "");
    DDateTime now;
    now.setToUtcNow();
    DString utcText;
    now.appendUtcText(utcText);
    return createUnique(folder.str(), prefix, utcText.str());
}
