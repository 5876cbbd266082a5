#pragma once
// What the highlighting test dialog does, apart from its window: its address box starts with the
// start URL the creator gave (nothing is loaded until Go), and Go hands the box's text, an empty
// one too, to the browser's Navigate.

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
    HRESULT Go(const std::wstring& address) { return browser_.Navigate(address.c_str()); }

    std::wstring startUrl;

private:
    IBrowserNavigation& browser_;
};
