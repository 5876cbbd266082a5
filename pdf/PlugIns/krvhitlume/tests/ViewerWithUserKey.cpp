// ViewerWithUserKey.exe KEYPATH SCRIPT: runs the stand-in viewer on SCRIPT (settings as script
// lines) with HKEY_CURRENT_USER mapped to HKEY_CURRENT_USER\KEYPATH, so that the plug-in reads
// the options a test put there and never the user's own.

#include "DString.h"
#include "DWString.h"
#include "RegistryKeyHandle.h"
#include "ViewerRun.h"

#include <fcntl.h>
#include <io.h>
#include <iostream>

#include <windows.h>
#include <shellapi.h>

int main()
{
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        std::cerr << "usage: ViewerWithUserKey KEYPATH SCRIPT\n";
        return 2;
    }
    RegistryKeyHandle user;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, arguments[1], 0, KEY_ALL_ACCESS, user.put()) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, user.get()) != ERROR_SUCCESS) {
        std::cerr << "ViewerWithUserKey: cannot map HKEY_CURRENT_USER\n";
        return 2;
    }
    DString script;
    if (script.loadFromFile(DString(arguments[2]).str(), 16 * 1024 * 1024) != 0) {
        std::cerr << "ViewerWithUserKey: cannot read the script\n";
        return 2;
    }
    LocalFree(arguments);
    const int result = RunViewerScript(ViewerSettings(), std::string(script.str(), static_cast<size_t>(script.length())), std::cout);
    std::cout.flush();
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    return result;
}
