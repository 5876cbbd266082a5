#pragma once
// The viewer shortcut of a hit command's key, and the menu title and button help text that show
// the key. Free of Windows calls.

#include "PluginHitKey.h"

// Modifier flags of a viewer shortcut, or-ed.
enum : uint16 {
    kShortcutShift = 1,
    kShortcutCtrl = 2,
    kShortcutAlt = 4,
};

struct HitKeyShortcut {
    // The low 8 bits of the key code; 0 no shortcut.
    uint8 keyChar = 0;
    uint16 modifiers = 0;
    // The key's text form ("Ctrl+Shift+Space"); empty until set.
    DString keyText;

    // Takes key: its character, each of Ctrl, Shift and Alt as a modifier flag, its text form.
    void set(const PluginHitKey& key);
    // The menu title: title + " (" + key text + ")" for Space and Backspace, which a menu does not
    // show on its own; title alone for other keys.
    void menuTitle(const char* title, DString& out) const;
    // The button help: title + " - " + key text.
    void helpText(const char* title, DString& out) const;
};
