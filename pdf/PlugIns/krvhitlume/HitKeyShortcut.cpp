/*
 * Turns a hit command's key into the viewer shortcut fields and the texts that show it. set must
 * run first, because menuTitle and helpText read keyText.
 */
#include "HitKeyShortcut.h"

void HitKeyShortcut::set(const PluginHitKey& key)
{
    // Only the low byte is kept, so a key code of 0x120 gives keyChar 0x20.
    keyChar = static_cast<uint8>(key.keyCode & 0xFF);
    modifiers = 0;
    if (key.ctrl)
        modifiers |= kShortcutCtrl;
    if (key.shift)
        modifiers |= kShortcutShift;
    if (key.alt)
        modifiers |= kShortcutAlt;
    keyText.clear();
    key.Format(keyText);
}

void HitKeyShortcut::menuTitle(const char* title, DString& out) const
{
    out = title;
    if (keyChar == PluginHitKey::kSpace || keyChar == PluginHitKey::kBackspace)
        out << " (" << keyText << ")";
}

void HitKeyShortcut::helpText(const char* title, DString& out) const
{
    out = title;
    out << " - " << keyText;
}
