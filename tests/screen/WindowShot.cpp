// krvwindowshot TITLE OUT.png [close]: waits up to a minute for a dialog window of that title
// (of any program on the screen), saves its picture as OUT.png, and with "close" then asks the
// dialog to cancel. Exit code 0 when the picture was written, 1 when the window did not appear
// or could not be read, 2 for a wrong command line.
#include "DString.h"
#include "PngFile.h"
#include "WindowCapture.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || (argc == 4 && std::wcscmp(argv[3], L"close") != 0) || argc > 4) {
        std::fprintf(stderr, "usage: krvwindowshot TITLE OUT.png [close]\n");
        return 2;
    }
    HWND window = nullptr;
    for (int waited = 0; waited < 60000 && !window; waited += 100) {
        window = FindWindowW(L"#32770", argv[1]);
        if (!window)
            Sleep(100);
    }
    if (!window) {
        std::fprintf(stderr, "krvwindowshot: no dialog window with that title appeared\n");
        return 1;
    }
    // Its first drawing done before the picture.
    Sleep(500);
    WindowPicture picture;
    DString out;
    out.assignWide(argv[2]);
    const bool written = CaptureWindow(window, picture) && WritePngFile(out.str(), picture.width, picture.height, picture.rgb);
    if (!written)
        std::fprintf(stderr, "krvwindowshot: the window could not be read or the picture not written\n");
    if (argc == 4)
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return written ? 0 : 1;
}
