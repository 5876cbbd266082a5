/* The child program of the process launcher tests. Its first argument chooses what it does:
 *   exit N        ends with exit code N
 *   args          writes every further argument as [argument] on a line of its own
 *   env NAME      writes NAME's value, or <unset>
 *   cwd           writes its current folder
 *   cat           copies its standard input to standard output, then writes "err" to standard error
 *   flood N       writes N bytes to standard output, then reads its input and writes "in=" and its size
 *   sleep MS      sleeps MS milliseconds
 *   window TITLE  shows a top-level window; ends with exit code 3 when it is closed
 *   stubborn TITLE  the same, but the window refuses WM_CLOSE
 *   family TITLE  the same, with a window "TITLE owned" that the main window owns and a hidden
 *                 top-level window "TITLE hidden", both made after it
 */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static int g_stubborn = 0;

static LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE && g_stubborn)
        return 0;
    if (message == WM_DESTROY) {
        PostQuitMessage(3);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static int ShowWindowUntilClosed(const char* title, int family)
{
    WNDCLASSA windowClass = {0};
    windowClass.lpfnWndProc = ChildWindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "KrvLaunchChild";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("KrvLaunchChild", title, WS_OVERLAPPEDWINDOW, 40, 40, 300, 200, NULL, NULL,
                                windowClass.hInstance, NULL);
    if (!window)
        return 102;
    ShowWindow(window, SW_SHOW);
    if (family) {
        /* Made later, so both come before the main window in the order of the top-level windows. */
        char name[300];
        snprintf(name, sizeof name, "%s owned", title);
        if (!CreateWindowA("STATIC", name, WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80, 200, 100, window, NULL,
                           windowClass.hInstance, NULL))
            return 103;
        snprintf(name, sizeof name, "%s hidden", title);
        if (!CreateWindowA("STATIC", name, WS_OVERLAPPEDWINDOW, 120, 120, 200, 100, NULL, NULL, windowClass.hInstance,
                           NULL))
            return 104;
    }
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return (int)message.wParam;
}

static long ReadAllInput(int echo)
{
    char buffer[4096];
    long total = 0;
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        total += (long)got;
        if (echo)
            fwrite(buffer, 1, got, stdout);
    }
    return total;
}

int main(int argc, char** argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2)
        return 100;
    if (strcmp(argv[1], "exit") == 0 && argc > 2)
        return atoi(argv[2]);
    if (strcmp(argv[1], "args") == 0) {
        for (int i = 2; i < argc; ++i)
            printf("[%s]\n", argv[i]);
        return 0;
    }
    if (strcmp(argv[1], "env") == 0 && argc > 2) {
        const char* value = getenv(argv[2]);
        printf("%s", value ? value : "<unset>");
        return 0;
    }
    if (strcmp(argv[1], "cwd") == 0) {
        char folder[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, folder);
        printf("%s", folder);
        return 0;
    }
    if (strcmp(argv[1], "cat") == 0) {
        ReadAllInput(1);
        fflush(stdout);
        fputs("err", stderr);
        return 0;
    }
    if (strcmp(argv[1], "flood") == 0 && argc > 2) {
        const long count = atol(argv[2]);
        for (long i = 0; i < count; ++i)
            putchar('a' + (int)(i % 26));
        fflush(stdout);
        printf("in=%ld", ReadAllInput(0));
        return 0;
    }
    if (strcmp(argv[1], "sleep") == 0 && argc > 2) {
        Sleep((DWORD)atol(argv[2]));
        return 0;
    }
    if ((strcmp(argv[1], "window") == 0 || strcmp(argv[1], "stubborn") == 0 || strcmp(argv[1], "family") == 0) &&
        argc > 2) {
        g_stubborn = argv[1][0] == 's';
        return ShowWindowUntilClosed(argv[2], argv[1][0] == 'f');
    }
    return 101;
}
