#pragma once
// What the highlighting test dialog does, apart from its window: its address box starts with the
// start URL the creator gave (nothing is loaded until Go), and Go logs the box's text with the
// user information of its URLs masked and hands it, an empty one too, to the browser's Navigate.

#include <string>

#include <windows.h>

class IBrowserNavigation {
public:
    virtual ~IBrowserNavigation() = default;
    virtual HRESULT Navigate(const wchar_t* url) = 0;
};

class CHighlightingTest {
public:
    explicit CHighlightingTest(IBrowserNavigation& browser) : browser_(browser) {}

    // The address box's first text.
    const std::wstring& InitialAddress() const { return startUrl; }
    // Go: the browser's answer to Navigate(address).
    HRESULT Go(const std::wstring& address);

    std::wstring startUrl;

private:
    IBrowserNavigation& browser_;
};
