#pragma once
// The main dialog's decisions, apart from its window: which system-menu commands open the About
// box, and whether closing hides the window (an automation client still holds the program) or
// ends the dialog.

// The system menu's About command; its low four bits are the system's own.
const unsigned kAboutBoxCommand = 0x0010;

// Commands 16 to 31 (the About command whatever its low four bits) show the About box.
inline bool IsAboutBoxCommand(unsigned command)
{
    return command >= kAboutBoxCommand && command <= (kAboutBoxCommand | 0x000Fu);
}

enum class MainDialogClosing { EndDialog, HideWindow };

// Close, OK and Cancel hide the window while an automation proxy is attached.
inline MainDialogClosing ClosingWithProxy(bool proxyAttached)
{
    return proxyAttached ? MainDialogClosing::HideWindow : MainDialogClosing::EndDialog;
}
