#pragma once
// Pictures of our own windows for screen tests: a window as the screen shows it, saved as PNG
// in the screenshot folder of the build (KRV_SCREENSHOT_DIR, given by krv_add_screen_test).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A window's picture: height rows of width RGB pixels, top row first.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // How many different colours it shows (a window drawn nowhere shows one).
    size_t colourCount() const;
};

// The folder the screen test saves its pictures in; "." when the variable is not set.
std::string ScreenshotFolder();

// Paints the window and its children now and reads it as the screen shows it (frame included).
bool CaptureWindow(HWND window, WindowPicture& picture);

// CaptureWindow, then saves it (frame included) as
// ScreenshotFolder()/name.png. False when the window cannot be read or the file not written.
bool SaveWindowPicture(HWND window, const std::string& name, WindowPicture* picture = nullptr);

// Handles the thread's queued and sent messages for the given time, so that a window opened
// by the test is drawn and its timers run.
void PumpMessagesFor(DWORD milliseconds);
