#pragma once
// Binders that move a set of program variables in one call between a dialog's controls and the
// variables (DialogDataBinder), or between the variables and the application's profile
// (ProfileDataBinder). A binding uses its text target when it has one, else its list target.

#include "CWinApp.h"
#include "CWnd.h"
#include "DArray.h"
#include "DString.h"
#include "DStringField.h"
#include "DStringList.h"
#include "Types.h"

struct Binding {
    DStringField* textTarget = nullptr;
    DStringListField* listTarget = nullptr;
    int32 itemId = 0;
    // The profile value's name (UTF-8).
    const char* key = "";
};

class DialogDataBinder {
public:
    explicit DialogDataBinder(CWnd* dialogWindow = nullptr) : dialog(dialogWindow) {}

    void bindText(DStringField& target, int32 itemId);
    void bindList(DStringListField& target, int32 itemId);

    // Every member does nothing, or answers 0, while dialog is null.
    // BM_GETCHECK of the item; 0 when it does not exist.
    LRESULT getCheck(UINT itemId) const;
    void setCheck(UINT itemId, WPARAM state);
    // The item's text as a signed number.
    int getNumber(UINT itemId) const;
    void setNumber(UINT itemId, int value);
    void setGroupedNumber(int itemId, int64 value);
    void setText(UINT itemId, const char* text);
    void getText(UINT itemId, DStringField& field);
    void getList(UINT itemId, DStringListField& list);
    void setList(UINT itemId, const DStringList& list);
    void fillListBox(UINT itemId, const DStringList& list);
    int readListBox(UINT itemId, DStringListField& list);

    // Every binding takes its value from its control, in order.
    void loadFromDialog();
    // Every binding writes its value into its control, in order.
    void saveToDialog();

    CWnd* dialog;
    DArray<Binding> bindings;
};

class ProfileDataBinder {
public:
    ProfileDataBinder(const wchar_t* profileSection, CWinApp* application) : section(profileSection), app(application) {}

    void bindText(DStringField& target, const char* key);
    void bindList(DStringListField& target, const char* key);

    // Text bindings read their string values; list bindings read theirs as entered texts
    // (DStringListField::setFromText). Nothing without an application object.
    void loadFromProfile();
    // Text bindings write their texts; list bindings every item in double quotes, joined by
    // blanks.
    void saveToProfile();

    // The string value (default "") into the field.
    void getText(const char* key, DStringField& field);
    // The string value read as a decimal number by the atoi rules when it is not blank;
    // defaultValue otherwise.
    int64 getNumber(const char* key, int64 defaultValue);
    int getProfileInt(const char* key, int defaultValue);
    // The value written as a decimal string value.
    void setNumber(const char* key, int64 value);
    // The value written as a number value.
    void setProfileInt(const char* key, int value);

    const wchar_t* section;
    CWinApp* app;
    DArray<Binding> bindings;

private:
    CString readString(const char* key);
    void writeString(const char* key, const char* value);
};
