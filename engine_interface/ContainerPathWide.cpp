// The UTF-16 form of ContainerPathOf, for callers that hold framework strings.
#include "ContainerPathWide.h"

#include "ContainerFilename.h"
#include "DString.h"
#include "DWString.h"

bool ContainerPathOf(CString& out, const wchar_t* name)
{
    if (!IsContainerName(name)) {
        out = name;
        return false;
    }
    DString path;
    const bool found = ContainerPathOf(path, DString(name).str());
    out = DWString(path.str()).str();
    return found;
}
