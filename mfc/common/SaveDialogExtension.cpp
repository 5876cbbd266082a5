#include "SaveDialogExtension.h"

#include "DWStringList.h"

// Picks an extension from the chosen filter's pattern when the typed path has none.
DWString SaveDialogExtension(const wchar_t* path, const wchar_t* filter, int filterIndex)
{
    DWString added;
    DWString existing;
    DWString(path ? path : L"").getExtension(existing);
    if (!existing.isBlank() || filterIndex < 1)
        return added;
    DWStringList pieces;
    pieces.appendTokens(filter ? filter : L"", L'|', true);
    // Pieces alternate description and pattern, so index 1 reads piece 1 and index 2 reads piece
    // 3. For example, "*.txt;*.log" gives ".txt".
    const DWString pattern(pieces.item(2 * filterIndex - 1));
    const wchar_t* text = pattern.str();
    if (pattern.length() < 3 || text[0] != L'*' || text[1] != L'.' || text[2] == L'*')
        return added;
    added.append(L'.');
    // i covers only 2 to 4, so at most three characters are taken: "*.html" gives ".htm".
    for (int i = 2; i < 5 && text[i] && text[i] != L';'; ++i)
        added.append(text[i]);
    return added;
}
