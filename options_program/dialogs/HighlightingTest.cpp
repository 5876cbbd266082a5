/*
 * Go logs the address only while debug logging is on, then always passes it to the browser,
 * returning Navigate's HRESULT.
 */
#include "HighlightingTest.h"

#include "DString.h"
#include "DebugLog.h"
#include "UrlForLog.h"

HRESULT CHighlightingTest::Go(const std::wstring& address)
{
    if (IsDebugLogOn()) {
        DString line("Highlighting test: navigating to ");
        AppendUrlForLog(line, DString(address.c_str()).str());
        DebugLog(line.str());
    }
    return browser_.Navigate(address.c_str());
}
