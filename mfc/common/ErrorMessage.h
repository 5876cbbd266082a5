#pragma once
// CErrorMessage: a UTF-16 message text with the placeholders "%1".."%9" for parameters and "%e"
// for the text of the last system error. The text is rebuilt from the template after every
// change, so each placeholder is filled once from its own parameter and a parameter text that
// holds "%2" or "%e" stays as it is.

#include "DString.h"
#include "DWString.h"
#include "DWStringList.h"
#include "Types.h"

class LocaleSeparators;

class CErrorMessage : public DWString {
public:
    static const int kMaxParameter = 9;

    CErrorMessage();
    explicit CErrorMessage(const wchar_t* text);
    // The string-table text id, then parameters 1 and 2 (UTF-8) unless null.
    CErrorMessage(int messageId, const char* parameter1, const char* parameter2);

    // text (null: empty) becomes the template; "%e" takes the error of this moment: the thread's
    // last error with its system text, or errno when that is 0, as "<text>[<code>]".
    void setText(const wchar_t* text);
    // The text of string id of the program's resources (empty when missing); false when missing.
    bool setTextFromResource(int id);
    // The system's text for errorCode (-1: the thread's last error); empty when it has none.
    void setSystemErrorText(int errorCode);

    // Fills the first "%n" of the template with text; n outside 1..9, or n already given,
    // changes nothing. The text joins `parameters` when n is the next number in order.
    void setParameter(int n, const wchar_t* text);
    void setParameter(int n, const char* utf8);
    // Decimal with the user's thousands separator.
    void setParameter(int n, int value);
    void setParameter(int n, int64 value);
    // count * unitSize as a size text ("47 MB").
    void setParameter(int n, int64 count, int64 unitSize);

    DWStringList parameters;
    DWString unexpandedText;
    int32 messageId = 0;

private:
    void render();

    DWString errorText_;
    DWString values_[kMaxParameter];
    bool given_[kMaxParameter] = {};
};

// Appends "\r\n" when text is not blank, then the system's message for errorCode (-1: the
// thread's last error) when it has one.
void AppendSystemErrorText(DWString& text, int errorCode);
