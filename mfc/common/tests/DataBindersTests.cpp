/*
 * Exercises the two binders: DialogDataBinder moves bound DStringField and DStringListField
 * variables to and from dialog controls by id, and ProfileDataBinder does the same with named
 * values in one section of the application profile. Bindings are registered first, then one save
 * or load call copies all of them, with UTF-8 on the variable side and UTF-16 in controls and
 * profile. Without a dialog or application, reads give empty values or defaults and nothing is
 * written.
 */
#include "DataBinders.h"

#include "BindingTestDialog.h"
#include "DialogControls.h"
#include "ThrowawayProfileApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DialogBinder = BindingDialogTest;

// Check state round-trips, an unknown id reads as 0, and numbers go into the control as plain
// decimal text with the sign.
TEST_F(DialogBinder, ChecksAndNumbers)
{
    DialogDataBinder binder(&dialog);
    EXPECT_EQ(binder.getCheck(IDC_BINDING_CHECK), BST_UNCHECKED);
    binder.setCheck(IDC_BINDING_CHECK, BST_CHECKED);
    EXPECT_EQ(binder.getCheck(IDC_BINDING_CHECK), BST_CHECKED);
    EXPECT_EQ(binder.getCheck(4242), 0);
    binder.setNumber(IDC_BINDING_NUMBER, -42);
    EXPECT_EQ(ItemText(dialog, IDC_BINDING_NUMBER), L"-42");
    EXPECT_EQ(binder.getNumber(IDC_BINDING_NUMBER), -42);
}

// With no dialog every call does nothing: the bound variable keeps its value, reads give 0, and
// the dialog's control stays empty.
TEST_F(DialogBinder, WithoutADialogNothingHappens)
{
    DialogDataBinder binder;
    DStringField text;
    text.set("kept");
    binder.bindText(text, IDC_BINDING_NAME);
    binder.loadFromDialog();
    binder.saveToDialog();
    binder.setCheck(IDC_BINDING_CHECK, BST_CHECKED);
    EXPECT_EQ(binder.getCheck(IDC_BINDING_CHECK), 0);
    EXPECT_EQ(binder.getNumber(IDC_BINDING_NUMBER), 0);
    DStringListField list;
    EXPECT_EQ(binder.readListBox(IDC_BINDING_LIST, list), 0);
    EXPECT_STREQ(text.text.str(), "kept");
    EXPECT_TRUE(ItemText(dialog, IDC_BINDING_NAME).empty());
}

// Saving writes a list as blank-separated words, quoting only the items that hold a blank; loading
// also accepts commas and semicolons as separators.
TEST_F(DialogBinder, BindingsMoveBetweenControlsAndVariables)
{
    DStringField name;
    DStringListField words;
    DialogDataBinder binder(&dialog);
    binder.bindText(name, IDC_BINDING_NAME);
    binder.bindList(words, IDC_BINDING_WORDS);

    const char* nonAscii = "na\xC3\xAFve \xE6\x97\xA5\xE6\x9C\xAC";
    name.set(nonAscii);
    words.list.append("a");
    words.list.append("b");
    words.list.append("c d");
    binder.saveToDialog();
    EXPECT_EQ(ItemText(dialog, IDC_BINDING_WORDS), L"a b \"c d\"");

    name.set("changed");
    words.list.clear();
    binder.loadFromDialog();
    EXPECT_STREQ(name.text.str(), nonAscii);
    EXPECT_EQ(Items(words.list), (std::vector<std::string> {"a", "b", "c d"}));

    // Loaded twice from the same text: the pieces once.
    SetDlgItemUtf8Text(&dialog, IDC_BINDING_WORDS, "a, b;\"c d\"");
    // Loading replaces the list rather than adding to it, so two loads still leave three items.
    binder.loadFromDialog();
    binder.loadFromDialog();
    EXPECT_EQ(Items(words.list), (std::vector<std::string> {"a", "b", "c d"}));
}

// These calls work on the binder's dialog without any binding; getList splits a text control like
// a bound list, and readListBox returns the number of entries read, 2 here.
TEST_F(DialogBinder, TheFreeFunctionsOnTheBindersDialog)
{
    DialogDataBinder binder(&dialog);
    binder.setText(IDC_BINDING_NAME, "x y");
    DStringField field;
    binder.getText(IDC_BINDING_NAME, field);
    EXPECT_STREQ(field.text.str(), "x y");
    DStringListField list;
    binder.getList(IDC_BINDING_NAME, list);
    EXPECT_EQ(Items(list.list), (std::vector<std::string> {"x", "y"}));
    binder.fillListBox(IDC_BINDING_LIST, list.list);
    DStringListField read;
    EXPECT_EQ(binder.readListBox(IDC_BINDING_LIST, read), 2);
    binder.setList(IDC_BINDING_WORDS, read.list);
    EXPECT_EQ(ItemText(dialog, IDC_BINDING_WORDS), L"x y");
    binder.setGroupedNumber(IDC_BINDING_NUMBER, 7);
    EXPECT_EQ(ItemText(dialog, IDC_BINDING_NUMBER), L"7");
}

// Fixture mixing in ThrowawayProfileApp, which supplies the app passed to each binder.
struct ProfileBinder : ::testing::Test, ThrowawayProfileApp {
    ProfileBinder() : ThrowawayProfileApp(L"BinderTests") {}
};

// In the profile every list item is quoted, unlike the dialog form, and UTF-8 key names become
// UTF-16 profile keys; a fresh binder loading twice still gets one copy of each item.
TEST_F(ProfileBinder, TextsAndListsRoundTripWithEveryListItemQuoted)
{
    DStringField name;
    DStringListField words;
    ProfileDataBinder binder(L"Binder", &app);
    binder.bindText(name, "Name");
    binder.bindList(words, "Words \xC3\xA9");
    name.set("\xC3\xA9t\xC3\xA9");
    words.list.append("a");
    words.list.append("b");
    words.list.append("c d");
    binder.saveToProfile();
    EXPECT_EQ(app.GetProfileString(L"Binder", L"Words \u00e9"), L"\"a\" \"b\" \"c d\"");
    EXPECT_EQ(app.GetProfileString(L"Binder", L"Name"), L"\u00e9t\u00e9");

    DStringField nameBack;
    DStringListField wordsBack;
    ProfileDataBinder reader(L"Binder", &app);
    reader.bindText(nameBack, "Name");
    reader.bindList(wordsBack, "Words \xC3\xA9");
    reader.loadFromProfile();
    reader.loadFromProfile();
    EXPECT_STREQ(nameBack.text.str(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Items(wordsBack.list), (std::vector<std::string> {"a", "b", "c d"}));
}

// getNumber reads leading digits of the stored string: 12x gives 12, x12 gives 0, and an absent or
// all-blank value gives the default 77. Order matters because a value written in one case stays
// for the next, and the first case runs before anything is stored.
TEST_F(ProfileBinder, NumbersFromStringValues)
{
    ProfileDataBinder binder(L"Binder", &app);
    const struct { const wchar_t* stored; int64 expected; } cases[] = {
        {nullptr, 77}, {L"12x", 12}, {L"   ", 77}, {L"-5", -5}, {L"x12", 0},
    };
    for (const auto& c : cases) {
        if (c.stored)
            app.WriteProfileString(L"Binder", L"Number", c.stored);
        EXPECT_EQ(binder.getNumber("Number", 77), c.expected) << (c.stored ? "stored" : "missing");
    }
    binder.setNumber("Written", 123456);
    EXPECT_EQ(app.GetProfileString(L"Binder", L"Written"), L"123456");
    EXPECT_EQ(binder.getNumber("Written", 0), 123456);
}

// The integer form is read back through the application too, so both paths use the same value.
TEST_F(ProfileBinder, NumberValues)
{
    ProfileDataBinder binder(L"Binder", &app);
    EXPECT_EQ(binder.getProfileInt("Count", -1), -1);
    binder.setProfileInt("Count", 31);
    EXPECT_EQ(binder.getProfileInt("Count", -1), 31);
    EXPECT_EQ(app.GetProfileInt(L"Binder", L"Count", 0), 31u);
}

// With a null application getText empties the field, number reads return the given default, and
// writes do nothing, so no fixture is needed.
TEST(ProfileBinderWithoutApplication, ReadsDefaultsAndWritesNothing)
{
    ProfileDataBinder binder(L"Binder", nullptr);
    DStringField text;
    text.set("stale");
    binder.getText("Name", text);
    EXPECT_STREQ(text.text.str(), "");
    EXPECT_EQ(binder.getNumber("Number", 5), 5);
    EXPECT_EQ(binder.getProfileInt("Count", 6), 6);
    binder.setNumber("Number", 1);
    binder.setProfileInt("Count", 1);
}

} // namespace
