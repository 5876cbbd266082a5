/*
 * Captures a window's on-screen pixels, frame included, as a top-down RGB picture and can save it
 * as PNG. CaptureWindow forces a repaint, pumps messages, then copies the window DC into a 32-bit
 * DIB section through a memory DC. It retries while the picture shows only one colour.
 * SaveWindowPicture adds the PNG step, and PumpMessagesFor lets the repaint and timers run on the
 * calling thread.
 */
#include "WindowCapture.h"

#include "PngFile.h"
#include "UniqueHandle.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Traits for UniqueHandle give the empty value and the call that frees an owned handle of each
// kind.
struct BitmapTraits {
    using Value = HBITMAP;
    static Value empty() { return nullptr; }
    static void close(Value h) { DeleteObject(h); }
};
struct MemoryDcTraits {
    using Value = HDC;
    static Value empty() { return nullptr; }
    static void close(Value h) { DeleteDC(h); }
};

// A window's device context, given back when it goes.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    // A window DC is released rather than deleted, and only when GetWindowDC returned one.
    ~WindowDc() { if (dc_) ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

} // namespace

std::string ScreenshotFolder()
{
    const char* folder = std::getenv("KRV_SCREENSHOT_DIR");
    // An empty variable counts as unset and also gives ".".
    return folder && *folder ? folder : ".";
}

void PumpMessagesFor(DWORD milliseconds)
{
    // Waits until a fixed deadline: queued messages are handled first, then the thread waits for
    // new input or the remaining time. The call therefore lasts at least the given time even when
    // nothing arrives.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        // With no handles this is a timed wait that QS_ALLINPUT cuts short on any posted, sent or
        // input message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

namespace {

bool CaptureOnce(HWND window, WindowPicture& out)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesFor(100);
    RECT area {};
    GetWindowRect(window, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const WindowDc windowDc(window);
    const UniqueHandle<MemoryDcTraits> memoryDc(CreateCompatibleDC(windowDc.get()));
    const UniqueHandle<BitmapTraits> picture(CreateDIBSection(windowDc.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The check comes after all three objects exist, so the wrappers free whichever ones did
    // succeed.
    if (!windowDc.get() || !memoryDc || !picture)
        return false;
    const HGDIOBJ previous = SelectObject(memoryDc.get(), picture.get());
    const bool copied = BitBlt(memoryDc.get(), 0, 0, width, height, windowDc.get(), 0, 0, SRCCOPY) != FALSE;
    // GDI may batch the BitBlt, and the flush makes the pixels present in bits before they are
    // read.
    GdiFlush();
    // The bitmap that was selected before goes back into the memory DC before the DIB section is
    // deleted.
    SelectObject(memoryDc.get(), previous);
    if (!copied)
        return false;
    out.width = width;
    out.height = height;
    out.rgb.clear();
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    out.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // The DIB stores each pixel as blue, green, red and an unused byte; the bytes are
        // reordered to RGB.
        out.rgb.push_back(pixels[i * 4 + 2]);
        out.rgb.push_back(pixels[i * 4 + 1]);
        out.rgb.push_back(pixels[i * 4]);
    }
    return true;
}

} // namespace

bool CaptureWindow(HWND window, WindowPicture& out)
{
    if (!IsWindow(window))
        return false;
    // A window just opened may not be on the screen yet: it reads as one colour until it is.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (!CaptureOnce(window, out))
            return false;
        // There are up to 30 tries of about 100 ms each, and a picture still of one colour after
        // the last try is returned as success.
        if (out.colourCount() > 1)
            break;
    }
    return true;
}

bool SaveWindowPicture(HWND window, const std::string& name, WindowPicture* picture)
{
    WindowPicture taken;
    if (!CaptureWindow(window, taken))
        return false;
    const bool written = WritePngFile(ScreenshotFolder() + "/" + name + ".png", taken.width, taken.height, taken.rgb);
    // The picture is handed back even when the PNG could not be written.
    if (picture)
        *picture = std::move(taken);
    return written;
}

size_t WindowPicture::colourCount() const
{
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return colours.size();
}
