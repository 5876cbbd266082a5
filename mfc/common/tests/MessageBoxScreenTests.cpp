// The three message boxes on the virtual screen: their caption, text, icon, buttons and owner,
// read and answered from a second thread while the box runs.

#include "MessageBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

// What the box showed.
struct SeenBox {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    std::wstring buttons; // the visible ones: O(K), Y(es), N(o), C(ancel)
    HWND owner = nullptr;
};

// Reads at most 511 characters plus the terminator.
std::wstring WindowText(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

// EnumThreadWindows callback. It skips windows that are not visible or not of the system dialog
// class "#32770", stores the first match through the LPARAM and returns FALSE to stop the
// enumeration.
BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Waits for the message box of the thread, notes what it shows and presses button.
SeenBox AnswerBox(DWORD threadId, int button)
{
    SeenBox seen;
    HWND box = nullptr;
    // Polls up to 1000 times, 20 ms apart, because the box is created on the showing thread only
    // after this thread has started.
    for (int wait = 0; wait < 1000 && !box; ++wait) {
        EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&box));
        if (!box)
            Sleep(20);
    }
    // If no box appears, found stays false and the test's assertion reports it.
    if (!box)
        return seen;
    seen.found = true;
    seen.caption = WindowText(box);
    seen.text = WindowText(GetDlgItem(box, 0xFFFF)); // the message's static text
    // Asks the control with id 1088 for its icon handle, which the test compares with the system
    // icons it loads.
    seen.icon = reinterpret_cast<HICON>(SendDlgItemMessageW(box, 1088, STM_GETICON, 0, 0));
    const struct {
        int id;
        wchar_t letter;
    } buttons[] = {{IDOK, L'O'}, {IDYES, L'Y'}, {IDNO, L'N'}, {IDCANCEL, L'C'}};
    for (const auto& b : buttons) {
        HWND item = GetDlgItem(box, b.id);
        if (item && IsWindowVisible(item))
            seen.buttons += b.letter;
    }
    seen.owner = GetWindow(box, GW_OWNER);
    // The click is posted rather than sent, so this thread never waits on the box's modal loop;
    // the box ends with the posted button id.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return seen;
}

// A plain top-level window to own the boxes.
class OwnerWindow : public CWnd {
public:
    // Creates a visible top-level STATIC window and stores its handle in m_hWnd directly, so
    // GetSafeHwnd works; the destructor destroys it.
    OwnerWindow()
    {
        m_hWnd = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~OwnerWindow() override { ::DestroyWindow(m_hWnd); }
};

TEST(MessageBoxes, ShowTheFamilyCaptionUnlessAQuestionHasATitle)
{
    OwnerWindow owner;
    ASSERT_TRUE(owner.GetSafeHwnd());
    const HICON error = LoadIconW(nullptr, IDI_ERROR);
    const HICON information = LoadIconW(nullptr, IDI_INFORMATION);
    const HICON question = LoadIconW(nullptr, IDI_QUESTION);
    const CErrorMessage message(L"The index could not be opened.");
    struct Case {
        const char* name;
        std::function<int(CWnd*)> show;
        bool owned;
        int press;
        // The value the show function should return: the error box gives -1 whatever is pressed,
        // and the information wrapper always gives 0.
        int answer;
        const wchar_t* caption;
        HICON icon;
        const wchar_t* buttons;
    };
    const Case cases[] = {
        {"error", [&](CWnd* parent) { return ShowErrorMessage(message, parent); }, false, IDOK, -1, L"Korvane", error,
         L"O"},
        {"information",
         [&](CWnd* parent) {
             ShowInformationMessage(message, parent);
             return 0;
         },
         true, IDOK, 0, L"Korvane", information, L"O"},
        {"question without title", [&](CWnd* parent) { return AskQuestion(message, parent, nullptr); }, false, IDYES,
         IDYES, L"Korvane", question, L"YNC"},
        {"question, empty title", [&](CWnd* parent) { return AskQuestion(message, parent, L""); }, true, IDNO, IDNO,
         L"Korvane", question, L"YNC"},
        {"question, blank title", [&](CWnd* parent) { return AskQuestion(message, parent, L" \t "); }, false,
         IDCANCEL, IDCANCEL, L"Korvane", question, L"YNC"},
        {"question with title", [&](CWnd* parent) { return AskQuestion(message, parent, L" Remove the index?"); },
         true, IDNO, IDNO, L" Remove the index?", question, L"YNC"},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        // The answerer must start before show, because show blocks until a button is pressed; it
        // gets this thread's id to find the box among this thread's windows.
        std::thread answerer([&seen, &c, thread = GetCurrentThreadId()] { seen = AnswerBox(thread, c.press); });
        const int answer = c.show(c.owned ? &owner : nullptr);
        // Joining before the checks ensures the other thread has finished writing seen.
        answerer.join();
        ASSERT_TRUE(seen.found) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(seen.caption, c.caption) << c.name;
        EXPECT_EQ(seen.text, L"The index could not be opened.") << c.name;
        EXPECT_EQ(seen.icon, c.icon) << c.name;
        EXPECT_EQ(seen.buttons, c.buttons) << c.name;
        EXPECT_EQ(seen.owner, c.owned ? owner.GetSafeHwnd() : nullptr) << c.name;
    }
}

} // namespace
