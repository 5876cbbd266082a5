/*
 * Builds error messages from a UTF-16 template by filling "%1".."%9" from parameters and "%e" from
 * an error captured when the template is set. setText and setParameter each store their input and
 * then call render, which rebuilds the object's own text from unexpandedText, errorText_ and the
 * given values, so parameters may be set before or after the template. A parameter once given
 * keeps its first value, and the numeric overloads turn numbers into text before reaching the
 * UTF-16 setter.
 */
#include "ErrorMessage.h"

#include "LocaleTexts.h"
#include "SystemMessage.h"

#include <cerrno>

namespace {

// The system's message for code in UTF-16; empty when it has none.
DWString SystemText(uint32 code)
{
    DString utf8;
    GetSystemMessage(code, utf8);
    return DWString::fromUtf8(utf8.str());
}

} // namespace

CErrorMessage::CErrorMessage() = default;

CErrorMessage::CErrorMessage(const wchar_t* text)
{
    setText(text);
}

CErrorMessage::CErrorMessage(int id, const char* parameter1, const char* parameter2)
{
    setTextFromResource(id);
    if (parameter1)
        setParameter(1, parameter1);
    if (parameter2)
        setParameter(2, parameter2);
}

void CErrorMessage::setText(const wchar_t* text)
{
    unexpandedText = text ? text : L"";
    // Cleared so that a template without "%e" drops an error captured by an earlier call.
    errorText_.clear();
    if (unexpandedText.find(L"%e") >= 0) {
        // Read before anything else can change the thread's last error.
        const uint32 code = LastSystemError();
        const int errnoValue = errno;
        // A non-zero last error gives its system text and then its code, as "<text>[5]"; otherwise
        // only errno is shown, as "[2]".
        if (code != 0) {
            errorText_ = SystemText(code);
            errorText_.append(L'[');
            errorText_.append(static_cast<int>(code));
        } else {
            errorText_.append(L'[');
            errorText_.append(errnoValue);
        }
        errorText_.append(L']');
    }
    render();
}

void CErrorMessage::setSystemErrorText(int errorCode)
{
    const uint32 code = errorCode == -1 ? LastSystemError() : static_cast<uint32>(errorCode);
    const DWString text = SystemText(code);
    setText(text.str());
}

void CErrorMessage::setParameter(int n, const wchar_t* text)
{
    // given_ makes the first value final: setting 1 to "a" and then to "b" keeps "a".
    if (n < 1 || n > kMaxParameter || given_[n - 1])
        return;
    values_[n - 1] = text ? text : L"";
    given_[n - 1] = true;
    // parameters gains an entry only in order: giving 1, then 3, then 2 leaves it holding 1 and 2,
    // because 3 arrived while the list held one item.
    if (n == parameters.count() + 1)
        parameters.append(text ? text : L"");
    render();
}

void CErrorMessage::setParameter(int n, const char* utf8)
{
    const DWString text = DWString::fromUtf8(utf8 ? utf8 : "");
    setParameter(n, text.str());
}

void CErrorMessage::setParameter(int n, int value)
{
    setParameter(n, static_cast<int64>(value));
}

void CErrorMessage::setParameter(int n, int64 value)
{
    DString text;
    text.appendGrouped(static_cast<long long>(value), UserLocaleSeparators().thousandsUtf8.str());
    setParameter(n, text.str());
}

void CErrorMessage::setParameter(int n, int64 count, int64 unitSize)
{
    DString text;
    AppendSizeText(text, count, unitSize);
    setParameter(n, text.str());
}

// One pass over the template: "%e" becomes the error text, the first "%n" of each given
// parameter its value; everything else, parameter values included, is copied as it is.
void CErrorMessage::render()
{
    DWString out;
    // filled is reset on each render, so in "%1 and %1" only the first is replaced and the second
    // stays as written.
    bool filled[kMaxParameter] = {};
    const wchar_t* text = unexpandedText.str();
    const ptrdiff_t length = unexpandedText.length();
    for (ptrdiff_t i = 0; i < length; ++i) {
        const wchar_t unit = text[i];
        if (unit == L'%' && i + 1 < length) {
            const wchar_t next = text[i + 1];
            if (next == L'e') {
                out.append(errorText_.str(), errorText_.length());
                ++i;
                continue;
            }
            if (next >= L'1' && next <= L'9') {
                const int index = next - L'1';
                // A placeholder whose parameter is not yet given, "%0", or a lone trailing '%' is
                // copied unchanged.
                if (given_[index] && !filled[index]) {
                    filled[index] = true;
                    out.append(values_[index].str(), values_[index].length());
                    ++i;
                    continue;
                }
            }
        }
        out.append(unit);
    }
    // The rebuilt text replaces the object's own string, and the template is kept for the next
    // render.
    DWString::assign(out);
}

void AppendSystemErrorText(DWString& text, int errorCode)
{
    const uint32 code = errorCode == -1 ? LastSystemError() : static_cast<uint32>(errorCode);
    const DWString message = SystemText(code);
    if (!text.isBlank())
        text.append(L"\r\n");
    if (!message.isEmpty())
        text.append(message.str(), message.length());
}
