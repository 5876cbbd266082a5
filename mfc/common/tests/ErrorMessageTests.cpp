/*
 * Tests CErrorMessage's numbered placeholders, its %e placeholder and AppendSystemErrorText. A
 * message expands %e when built and keeps the given text in unexpandedText. setParameter then
 * fills placeholders one number at a time, and only the next number in order is recorded in
 * parameters.
 */
#include "ErrorMessage.h"
#include "SystemMessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

std::wstring Text(const DWString& text)
{
    return std::wstring(text.str(), text.length());
}

TEST(ErrorMessageParameters, FillEachPlaceholderOnceInOrder)
{
    struct Case {
        const wchar_t* text;
        int n;
        const wchar_t* value;
        const wchar_t* expected;
    };
    // Only the first %n is filled, and only when the text holds it. So 0, 10 and a text without a
    // placeholder change nothing, and a second %1 stays.
    const Case cases[] = {
        {L"File %1 missing", 1, L"a.pdf", L"File a.pdf missing"},
        {L"File %1 missing", 0, L"a.pdf", L"File %1 missing"},
        {L"File %1 missing", 10, L"a.pdf", L"File %1 missing"},
        {L"%1 and %1", 1, L"x", L"x and %1"},
        {L"no placeholder", 1, L"x", L"no placeholder"},
        {L"%2 then %1", 2, L"two", L"two then %1"},
    };
    for (const Case& c : cases) {
        CErrorMessage message(c.text);
        message.setParameter(c.n, c.value);
        EXPECT_EQ(Text(message), c.expected) << c.text << " n=" << c.n;
    }
}

TEST(ErrorMessageParameters, ParameterTextIsNeverReplacedAgain)
{
    // The value for %1 contains %2 and %e, yet the later %2 fills the original %2, and %e had
    // already been expanded. Only the prefix is compared because the error text varies.
    CErrorMessage message(L"<%1> <%2> <%e>");
    message.setParameter(1, L"%2 and %e");
    message.setParameter(2, L"second");
    std::wstring text = Text(message);
    EXPECT_EQ(text.find(L"<%2 and %e> <second> <"), 0u) << text;
}

TEST(ErrorMessageParameters, ListGrowsOnlyInOrderAndOnce)
{
    CErrorMessage message(L"%1 %1 %2 %3");
    // 2 fills %2 but is not added to parameters, which accepts only the next number. Setting 1
    // again leaves the second %1 and the list unchanged.
    message.setParameter(2, L"b");
    EXPECT_EQ(message.parameters.count(), 0);
    message.setParameter(1, L"a");
    message.setParameter(1, L"again");
    EXPECT_EQ(Text(message), L"a %1 b %3");
    ASSERT_EQ(message.parameters.count(), 1);
    EXPECT_EQ(std::wstring(message.parameters.item(0)), L"a");
    message.setParameter(3, "\xC3\xA9t\xC3\xA9"); // UTF-8
    EXPECT_EQ(Text(message), L"a %1 b \u00e9t\u00e9");
}

TEST(ErrorMessageParameters, NumbersAndSizesUseTheThousandsSeparator)
{
    CErrorMessage message(L"%1 files, %2 bytes, %3");
    message.setParameter(1, static_cast<int64>(1234567));
    message.setParameter(2, 42);
    // The two-number form shows 3 * 4096 = 12288 bytes as 12 k.
    message.setParameter(3, static_cast<int64>(3), static_cast<int64>(4096));
    // The host's and wine's default user locale group with ",".
    EXPECT_EQ(Text(message), L"1,234,567 files, 42 bytes, 12 k");
}

TEST(ErrorMessageSystemError, ErrorPlaceholderTakesTheErrorOfTheMoment)
{
    errno = 2;
    CErrorMessage plain(L"no error here");
    EXPECT_EQ(Text(plain), L"no error here");
    EXPECT_EQ(Text(plain.unexpandedText), L"no error here");

    errno = 2;
    // If LastSystemError reports no code, errno's 2 appears in brackets. Otherwise the system code
    // in brackets appears and the text ends with ].
    CErrorMessage failed(L"Failed: %e");
    std::wstring text = Text(failed);
    const uint32 code = LastSystemError();
    if (code == 0) {
        EXPECT_EQ(text, L"Failed: [2]");
    } else {
        EXPECT_EQ(text.substr(text.size() - 1), L"]");
        EXPECT_NE(text.find(L"[" + std::to_wstring(code) + L"]"), std::wstring::npos);
    }
    EXPECT_EQ(Text(failed.unexpandedText), L"Failed: %e");
}

TEST(ErrorMessageSystemError, AppendSystemErrorTextAddsABreakOnlyAfterText)
{
    DWString empty;
    // Nothing goes before the error text when the string is empty. After text, CRLF separates
    // them, so 13 characters come first.
    AppendSystemErrorText(empty, 2);
    EXPECT_FALSE(empty.isEmpty());
    EXPECT_NE(empty[0], L'\r');

    DWString text(L"Open failed");
    AppendSystemErrorText(text, 2);
    EXPECT_EQ(Text(text).rfind(L"Open failed\r\n", 0), 0u);
    EXPECT_GT(text.length(), 13);
}

} // namespace
