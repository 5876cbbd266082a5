/*
 * Bindings are kept in an array in the order they were made. Each holds a pointer to a text or
 * list field, plus either a control id or a profile key. DialogDataBinder moves the fields to and
 * from controls through the dialog-item helpers. ProfileDataBinder reads and writes string values
 * in its section through the application object, storing lists as quoted texts. The single-value
 * members work without any binding.
 */
#include "DataBinders.h"

#include "DialogControls.h"
#include "DWString.h"

#include <cctype>

namespace {

// Only pointers are stored, so the bound fields and the key text must outlive the binder's use of
// them. A null key becomes an empty one.
void AppendBinding(DArray<Binding>& bindings, DStringField* text, DStringListField* list, int32 itemId, const char* key)
{
    Binding binding;
    binding.textTarget = text;
    binding.listTarget = list;
    binding.itemId = itemId;
    binding.key = key ? key : "";
    bindings.append(binding);
}

} // namespace

void DialogDataBinder::bindText(DStringField& target, int32 itemId)
{
    AppendBinding(bindings, &target, nullptr, itemId, "");
}

void DialogDataBinder::bindList(DStringListField& target, int32 itemId)
{
    AppendBinding(bindings, nullptr, &target, itemId, "");
}

LRESULT DialogDataBinder::getCheck(UINT itemId) const
{
    if (!dialog)
        return 0;
    // The item is looked up first, so a missing control answers 0 and no message is sent.
    const HWND item = ::GetDlgItem(dialog->m_hWnd, static_cast<int>(itemId));
    return item ? ::SendMessageW(item, BM_GETCHECK, 0, 0) : 0;
}

void DialogDataBinder::setCheck(UINT itemId, WPARAM state)
{
    if (dialog)
        ::SendDlgItemMessageW(dialog->m_hWnd, static_cast<int>(itemId), BM_SETCHECK, state, 0);
}

int DialogDataBinder::getNumber(UINT itemId) const
{
    // The item is read as signed and without a success flag, so text that is not a number also
    // answers 0.
    return dialog ? static_cast<int>(::GetDlgItemInt(dialog->m_hWnd, static_cast<int>(itemId), nullptr, TRUE)) : 0;
}

void DialogDataBinder::setNumber(UINT itemId, int value)
{
    if (dialog)
        ::SetDlgItemInt(dialog->m_hWnd, static_cast<int>(itemId), static_cast<UINT>(value), TRUE);
}

void DialogDataBinder::setGroupedNumber(int itemId, int64 value)
{
    if (dialog)
        SetDlgItemGroupedNumber(dialog, itemId, value);
}

void DialogDataBinder::setText(UINT itemId, const char* text)
{
    if (dialog)
        SetDlgItemUtf8Text(dialog, itemId, text);
}

void DialogDataBinder::getText(UINT itemId, DStringField& field)
{
    if (dialog)
        GetDlgItemUtf8Text(dialog, itemId, field);
}

void DialogDataBinder::getList(UINT itemId, DStringListField& list)
{
    if (dialog)
        GetDlgItemList(dialog, itemId, list);
}

void DialogDataBinder::setList(UINT itemId, const DStringList& list)
{
    if (dialog)
        SetDlgItemList(dialog, itemId, list);
}

void DialogDataBinder::fillListBox(UINT itemId, const DStringList& list)
{
    if (dialog)
        FillListBox(dialog, itemId, list);
}

int DialogDataBinder::readListBox(UINT itemId, DStringListField& list)
{
    return dialog ? ReadListBox(dialog, itemId, list) : 0;
}

void DialogDataBinder::loadFromDialog()
{
    if (!dialog)
        return;
    for (int i = 0; i < bindings.count(); ++i) {
        const Binding& binding = bindings[i];
        const UINT itemId = static_cast<UINT>(binding.itemId);
        // A binding made by bindText has only a text target, and one made by bindList has only a
        // list target.
        if (binding.textTarget)
            GetDlgItemUtf8Text(dialog, itemId, *binding.textTarget);
        else if (binding.listTarget)
            GetDlgItemList(dialog, itemId, *binding.listTarget);
    }
}

void DialogDataBinder::saveToDialog()
{
    if (!dialog)
        return;
    for (int i = 0; i < bindings.count(); ++i) {
        const Binding& binding = bindings[i];
        const UINT itemId = static_cast<UINT>(binding.itemId);
        if (binding.textTarget)
            SetDlgItemUtf8Text(dialog, itemId, binding.textTarget->text.str());
        else if (binding.listTarget)
            SetDlgItemList(dialog, itemId, binding.listTarget->list);
    }
}

void ProfileDataBinder::bindText(DStringField& target, const char* key)
{
    AppendBinding(bindings, &target, nullptr, 0, key);
}

void ProfileDataBinder::bindList(DStringListField& target, const char* key)
{
    AppendBinding(bindings, nullptr, &target, 0, key);
}

CString ProfileDataBinder::readString(const char* key)
{
    if (!app)
        return CString();
    // A null key is sent as an empty name, and a missing value answers an empty string.
    return app->GetProfileString(section, DWString::fromUtf8(key ? key : "").str(), L"");
}

void ProfileDataBinder::writeString(const char* key, const char* value)
{
    if (app)
        app->WriteProfileString(section, DWString::fromUtf8(key ? key : "").str(), DWString::fromUtf8(value ? value : "").str());
}

void ProfileDataBinder::loadFromProfile()
{
    for (int i = 0; i < bindings.count(); ++i) {
        const Binding& binding = bindings[i];
        if (binding.textTarget) {
            // This goes through getText so the field is published after its text changes.
            getText(binding.key, *binding.textTarget);
        } else if (binding.listTarget) {
            const DString text(readString(binding.key).GetString());
            binding.listTarget->setFromText(text.str());
        }
    }
}

void ProfileDataBinder::saveToProfile()
{
    for (int i = 0; i < bindings.count(); ++i) {
        const Binding& binding = bindings[i];
        if (binding.textTarget) {
            writeString(binding.key, binding.textTarget->text.str());
        } else if (binding.listTarget) {
            DString text;
            // Example: the items a and b c are written as "a" "b c".
            binding.listTarget->list.joinQuoted(text, " ", '"', 0);
            writeString(binding.key, text.str());
        }
    }
}

void ProfileDataBinder::getText(const char* key, DStringField& field)
{
    // The wide profile text is stored as UTF-8 before publish is called.
    field.text.assignWide(readString(key).GetString());
    field.publish();
}

int64 ProfileDataBinder::getNumber(const char* key, int64 defaultValue)
{
    const DString text(readString(key).GetString());
    // Only a value with some non-space character is converted. Example: "  " gives defaultValue,
    // while " 42" gives 42.
    for (const char* at = text.str(); *at; ++at) {
        if (!std::isspace(static_cast<unsigned char>(*at)))
            return text.toInt();
    }
    return defaultValue;
}

int ProfileDataBinder::getProfileInt(const char* key, int defaultValue)
{
    // This uses the application object's own number reading, unlike getNumber, and gives
    // defaultValue without an application object.
    return app ? static_cast<int>(app->GetProfileInt(section, DWString::fromUtf8(key ? key : "").str(), defaultValue)) : defaultValue;
}

void ProfileDataBinder::setNumber(const char* key, int64 value)
{
    DString text;
    // Example: -12 is written as the string "-12", which getNumber reads back.
    text.append(static_cast<long long>(value));
    writeString(key, text.str());
}

void ProfileDataBinder::setProfileInt(const char* key, int value)
{
    if (app)
        app->WriteProfileInt(section, DWString::fromUtf8(key ? key : "").str(), value);
}
