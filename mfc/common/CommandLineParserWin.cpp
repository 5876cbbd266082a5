// CCommandLine's answers as framework strings, and the option path made absolute against the
// current folder.
#include "CommandLineParser.h"

#include "CString.h"
#include "DWString.h"
#include "ProcessLauncher.h"

#include <windows.h>

#include <vector>

namespace {

CString WideFromUtf8(const DString& text)
{
    DWString wide;
    wide.assign(text.str(), -1);
    return CString(wide.str());
}

// The current folder however long it is (empty when it cannot be read).
CString CurrentFolder()
{
    std::vector<wchar_t> folder(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0)
            return CString();
        if (length < folder.size())
            return CString(folder.data(), static_cast<int>(length));
        folder.resize(length);
    }
}

}  // namespace

void CCommandLine::getOptionText(CString& out, const char* name) const
{
    DString value;
    getOptionTextUtf8(value, name);
    out = WideFromUtf8(value);
}

void CCommandLine::getOptionPath(CString& out, const char* name) const
{
    getOptionText(out, name);
    if (!out.IsEmpty())
        MakeAbsolutePath(out, CurrentFolder());
}

void CCommandLine::findArgumentWithExtension(CString& out, const char* extension) const
{
    DString argument;
    findArgumentWithExtensionUtf8(argument, extension);
    out = WideFromUtf8(argument);
}
