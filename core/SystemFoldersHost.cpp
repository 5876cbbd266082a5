// Host stand-in for the folder queries: TMPDIR (or /tmp/), getcwd, and no short names.
#include "SystemFolders.h"

#include <cstdlib>
#include <unistd.h>

bool ReadTempFolder(DString& out)
{
    out.clear();
    const char* folder = std::getenv("TMPDIR");
    out.append(folder && *folder ? folder : "/tmp/");
    return true;
}

bool ReadCurrentFolder(DString& out)
{
    out.clear();
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return false;
    out.append(buffer);
    return true;
}

bool ReadShortPath(const char*, DString& out)
{
    out.clear();
    return false;
}
