/*
 * Tests SaveDialogExtension, which picks the extension to add to a save path from the chosen pair
 * of a "name|pattern|" filter, and only when the path has no extension of its own.
 */
#include "SaveDialogExtension.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
    const wchar_t* path;
    const wchar_t* filter;
    int filterIndex;
    const wchar_t* expected;
};

TEST(SaveDialogExtension, ChosenFilterGivesTheMissingExtension)
{
    const wchar_t* twoPairs = L"Text files (*.txt)|*.txt|All files (*.*)|*.*||";
    // The index is 1-based and only the first pattern of a semicolon list counts. "*.jpeg" is cut
    // to four characters with the dot, giving ".jpe". "*.*", a pattern not starting "*.", an index
    // of 0 or past the end, and a null filter all give an empty text.
    const ExtensionCase cases[] = {
        { L"notes", twoPairs, 1, L".txt" },
        { L"notes", twoPairs, 2, L"" },
        { L"notes.md", twoPairs, 1, L"" },
        { L"C:\\dir.d\\notes", twoPairs, 1, L".txt" },
        { L"notes", L"Logs|*.txt;*.log", 1, L".txt" },
        { L"picture", L"Pictures|*.jpeg", 1, L".jpe" },
        { L"notes", L"Any|*.*", 1, L"" },
        { L"notes", L"Odd|x.txt", 1, L"" },
        { L"notes", twoPairs, 5, L"" },
        { L"notes", twoPairs, 0, L"" },
        { L"notes", nullptr, 1, L"" },
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.filterIndex);
        EXPECT_STREQ(SaveDialogExtension(c.path, c.filter, c.filterIndex).str(), c.expected);
    }
}

} // namespace
