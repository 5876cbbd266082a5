#pragma once
// The message boxes of the product family, captioned "Korvane".

#include "CWnd.h"
#include "ErrorMessage.h"

extern const wchar_t kMessageCaption[];

// An error box (OK); -1, for callers that return it as their failure code.
int ShowErrorMessage(const CErrorMessage& message, CWnd* parent);
void ShowInformationMessage(const CErrorMessage& message, CWnd* parent);
// Yes, No and Cancel; the caption is title unless it is null or blank. IDYES, IDNO or IDCANCEL.
int AskQuestion(const CErrorMessage& message, CWnd* parent, const wchar_t* title);
void SetDlgItemMessage(const CErrorMessage& message, CWnd* dialog, int itemId);
