/*
 * Tests DialogAccessibility against a real dialog window: annotations on the dialog's items,
 * answers delivered through COM marshalling, clearing when the window is destroyed, and the key
 * checks behind button mnemonics. TestDialog creates a "#32770" popup with three child controls
 * whose ids the tests look up again. NameThroughCom asks a server from a multithreaded worker
 * apartment while this thread pumps messages, which mirrors how a screen reader reaches the
 * server. KeyDown and SetModifier build key messages and thread keyboard states for the mnemonic
 * checks.
 */
#include "DialogAccessibility.h"

#include "CWnd.h"
#include "FakeAccPropServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int kButtonId = 5001;
const int kEditId = 5002;
const int kCheckId = 5003;

class NameSource : public PropertyTextSource {
public:
    void textForProperty(const GUID&, DWString& text) override
    {
        ++questions;
        text = L"Search results";
    }
    int questions = 0;
};

// A dialog-like window with a push button, an edit and a check box.
class TestDialog : public CWnd {
public:
    TestDialog()
    {
        // The window is created without WS_VISIBLE, so the tests run without showing it.
        m_hWnd = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Accessibility", WS_POPUP | WS_CAPTION, 10, 10, 300,
                                 160, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        child(L"BUTTON", L"&7 Seven", BS_PUSHBUTTON, kButtonId, 10);
        child(L"EDIT", L"", ES_LEFT, kEditId, 50);
        child(L"BUTTON", L"&Check", BS_AUTOCHECKBOX, kCheckId, 90);
    }
    ~TestDialog() override
    {
        if (IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    HWND item(int id) const { return ::GetDlgItem(m_hWnd, id); }

private:
    // The control id is passed through the HMENU parameter, which is how a child window gets the
    // id that GetDlgItem finds.
    void child(const wchar_t* className, const wchar_t* text, DWORD style, int id, int top)
    {
        CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, top, 120, 30, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    }
};

struct ComApartment {
    explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) { CoInitializeEx(nullptr, model); }
    ~ComApartment() { CoUninitialize(); }
};

struct NameQuestion {
    IStream* stream = nullptr;
    std::wstring text = L"(no answer)";
    HRESULT result = E_FAIL;
    BOOL has = FALSE;
};

DWORD WINAPI AskForName(void* parameter)
{
    NameQuestion& question = *static_cast<NameQuestion*>(parameter);
    // The worker enters the multithreaded apartment, so each call on the proxy is marshalled back
    // to the creating thread.
    ComApartment apartment(COINIT_MULTITHREADED);
    IAccPropServer* proxy = nullptr;
    if (FAILED(CoGetInterfaceAndReleaseStream(question.stream, IID_IAccPropServer, reinterpret_cast<void**>(&proxy))))
        return 1;
    static const BYTE identity[4] = {1, 2, 3, 4};
    VARIANT value;
    VariantInit(&value);
    question.result = proxy->GetPropValue(identity, 4, PROPID_ACC_NAME, &value, &question.has);
    // Unlike PropText in the other test file, any non-string answer maps to "(empty)", because the
    // variant starts out as VT_EMPTY.
    question.text = value.vt == VT_BSTR ? value.bstrVal : L"(empty)";
    VariantClear(&value);
    proxy->Release();
    return 0;
}

// Asks server for the name from another apartment, as a screen reader's calls arrive: through
// COM's marshalling, answered on this thread while it pumps messages.
std::wstring NameThroughCom(IAccPropServer* server, BOOL* has)
{
    NameQuestion question;
    // The stream carries the marshalled interface to the worker thread, which unmarshals it into a
    // proxy.
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IAccPropServer, server, &question.stream), S_OK);
    HANDLE thread = CreateThread(nullptr, 0, AskForName, &question, 0, nullptr);
    EXPECT_TRUE(thread);
    if (!thread)
        return question.text;
    // MsgWaitForMultipleObjects returns WAIT_OBJECT_0 + 1 when messages arrive. They are
    // dispatched so that the marshalled call can run on this thread. The loop ends when the thread
    // finishes or after 10 seconds without progress; without the pumping, the worker's call could
    // not complete.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    CloseHandle(thread);
    EXPECT_EQ(question.result, S_OK);
    *has = question.has;
    return question.text;
}

TEST(AccessibilityDialog, ItemsAnnotatedAndClearedWhenTheDialogGoes)
{
    ComApartment apartment;
    FakeAccPropServices service;
    NameSource source;
    TestDialog dialog;
    ASSERT_TRUE(dialog.GetSafeHwnd());
    DialogAccessibility accessibility(&dialog, &service);

    EXPECT_TRUE(accessibility.setStringProperty(PROPID_ACC_NAME, L"Seven", kButtonId));
    EXPECT_TRUE(accessibility.setIntProperty(PROPID_ACC_ROLE, ROLE_SYSTEM_CHECKBUTTON, kCheckId));
    EXPECT_TRUE(accessibility.setPropertyServer(PROPID_ACC_NAME, &source));
    // The two item annotations come first and the server comes third. Item id 0 places the server
    // on the dialog window itself.
    ASSERT_EQ(accessibility.annotations->count(), 3);
    EXPECT_EQ(accessibility.annotations->entry(0).window, dialog.item(kButtonId));
    EXPECT_EQ(accessibility.annotations->entry(1).window, dialog.item(kCheckId));
    EXPECT_EQ(accessibility.annotations->entry(2).window, dialog.GetSafeHwnd());

    IAccPropServer* server = service.heldServer(dialog.GetSafeHwnd(), PROPID_ACC_NAME);
    ASSERT_NE(server, nullptr);
    server->AddRef(); // a screen reader's hold
    BOOL has = FALSE;
    EXPECT_EQ(NameThroughCom(server, &has), L"Search results");
    EXPECT_TRUE(has);

    const HWND window = dialog.GetSafeHwnd();
    // Only the window is destroyed here, while the accessibility object is still in scope; the
    // test expects all three annotations to be cleared in response.
    DestroyWindow(window);
    EXPECT_EQ(service.count("ClearHwndProps"), 3);
    EXPECT_EQ(accessibility.annotations->count(), 0);
    EXPECT_EQ(service.heldServer(window, PROPID_ACC_NAME), nullptr);
    // The reader still holds the server: it answers without a source.
    has = TRUE;
    EXPECT_EQ(NameThroughCom(server, &has), L"(empty)");
    EXPECT_FALSE(has);
    EXPECT_EQ(source.questions, 1);
    EXPECT_EQ(server->Release(), 0u);
}

TEST(AccessibilityDialog, SystemServiceOfThisMachine)
{
    ComApartment apartment;
    TestDialog dialog;
    NameSource source;
    DialogAccessibility accessibility(&dialog);
    ASSERT_TRUE(accessibility.ensureServices());
    // Wine's annotation service answers E_NOTIMPL; whatever it answers, only success is recorded.
    const bool named = accessibility.setStringProperty(PROPID_ACC_NAME, L"Seven", kButtonId);
    const bool served = accessibility.setPropertyServer(PROPID_ACC_DESCRIPTION, &source);
    // Whatever the machine's service answers, each successful call adds exactly one record, so the
    // expected count is 0, 1 or 2.
    EXPECT_EQ(accessibility.annotations->count(), (named ? 1 : 0) + (served ? 1 : 0));
    EXPECT_TRUE(accessibility.server);
    DestroyWindow(dialog.GetSafeHwnd());
    EXPECT_EQ(accessibility.annotations->count(), 0);
}

MSG KeyDown(HWND window, WPARAM key)
{
    MSG message = {};
    message.hwnd = window;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    return message;
}

void SetModifier(int key, bool down)
{
    BYTE state[256];
    GetKeyboardState(state);
    // The high bit of a key's state byte means that the key is down; the state belongs to this
    // thread only.
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

TEST(AccessibilityKeys, MnemonicsOnButtonsOnly)
{
    TestDialog dialog;
    struct Case {
        int item;
        WPARAM key;
        int16 keyChar;
        bool mnemonic;
    };
    // The table shows that a letter or digit on the push button or the check box counts as a
    // mnemonic, even 'A' against "&Check". The same key on the edit does not count. F1 and the
    // minus key produce no character.
    const Case cases[] = {
        {kButtonId, '7', '7', true},
        {kCheckId, 'A', 'A', true},
        {kEditId, '7', '7', false},
        {kButtonId, VK_F1, 0, false},
        {kButtonId, VK_OEM_MINUS, 0, false},
    };
    for (const Case& c : cases) {
        const MSG message = KeyDown(dialog.item(c.item), c.key);
        // Only the low byte of the key character is compared.
        EXPECT_EQ(KeyCharOfMessage(&message) & 0xFF, c.keyChar) << c.key;
        EXPECT_EQ(IsButtonMnemonicKey(&message), c.mnemonic) << c.item << " " << c.key;
    }

    // With Ctrl or Shift held, the key yields no character and no mnemonic. Each modifier is
    // released again so that later cases are unaffected.
    for (int modifier : {VK_CONTROL, VK_SHIFT}) {
        SetModifier(modifier, true);
        const MSG message = KeyDown(dialog.item(kButtonId), 'A');
        EXPECT_EQ(KeyCharOfMessage(&message) & 0xFF, 0);
        EXPECT_FALSE(IsButtonMnemonicKey(&message));
        SetModifier(modifier, false);
    }

    MSG up = KeyDown(dialog.item(kButtonId), '7');
    up.message = WM_KEYUP;
    EXPECT_EQ(KeyCharOfMessage(&up), 0);
    EXPECT_FALSE(IsButtonMnemonicKey(&up));
    EXPECT_FALSE(IsButtonMnemonicKey(nullptr));
    EXPECT_EQ(KeyCharOfMessage(nullptr), 0);

    // Turning the switch off makes even a valid key fail the check; it is turned back on to
    // restore the state for other tests.
    buttonMnemonicTestOn = false;
    const MSG seven = KeyDown(dialog.item(kButtonId), '7');
    EXPECT_FALSE(IsButtonMnemonicKey(&seven));
    buttonMnemonicTestOn = true;
    EXPECT_TRUE(IsButtonMnemonicKey(&seven));

    BOOL flag = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETSCREENREADER, 0, &flag, 0));
    // The result must agree with the system's screen-reader flag, whatever that flag is on this
    // machine.
    EXPECT_EQ(IsScreenReaderActive(), flag != FALSE);
}

} // namespace
