#pragma once
// The plug-in's commands: Previous Hit and Next Hit, each with a menu item under "Extensions",
// a key and a button on the toolbar "Korvane", and About under "AboutExtensions".

#include "DString.h"
#include "HitKeyShortcut.h"
#include "UniqueHandle.h"
#include "ViewerPluginInterface.h"

#include <windows.h>

struct BitmapHandleTraits {
    using Value = HBITMAP;
    static Value empty() { return nullptr; }
    static void close(Value h) { DeleteObject(h); }
};
using UniqueBitmap = UniqueHandle<BitmapHandleTraits>;

struct CallbackTraits {
    using Value = ASCallback;
    static Value empty() { return nullptr; }
    static void close(Value h);
};
// A procedure wrapped for the viewer; destroyed through the viewer when released.
using UniqueCallback = UniqueHandle<CallbackTraits>;

class CPlugInFunction {
public:
    // Menu item name prefix:name+command+"MItem", button name prefix:name+command+"Button".
    CPlugInFunction(const char* prefix, const char* name, const char* command, const char* title, int bitmapId);
    virtual ~CPlugInFunction();
    CPlugInFunction(const CPlugInFunction&) = delete;
    CPlugInFunction& operator=(const CPlugInFunction&) = delete;

    virtual void Execute() = 0;
    virtual bool IsEnabled() = 0;

    // The shortcut and the key text of menu title and help text; Alt is kept.
    void SetKey(const PluginHitKey& key);
    // Loads the button picture (resource bitmapId of the plug-in) once; false without one.
    bool LoadBitmap();
    // Adds the menu item at the end of the menu menuName; false when there is no menu bar or
    // menu, the item cannot be made or the viewer raises.
    bool AddToMenuBar(const char* menuName);
    // Adds the button to the toolbar "Korvane" (made when missing); nothing without a picture.
    void AddToToolbar();
    // Removes the menu item and the button.
    void Unload();

    const DString& menuItemName() const { return menuItemName_; }
    const DString& buttonName() const { return buttonName_; }
    const DString& title() const { return title_; }
    const HitKeyShortcut& shortcut() const { return shortcut_; }
    AVMenuItem menuItem() const { return menuItem_; }
    AVToolButton toolButton() const { return toolButton_; }

private:
    void setProcedures(bool forButton);
    void destroyCallbacks();

    DString menuItemName_;
    DString title_;
    AVMenuItem menuItem_ = nullptr;
    AVToolButton toolButton_ = nullptr;
    DString buttonName_;
    HitKeyShortcut shortcut_;
    DString helpText_;
    DString menuTitle_;
    int bitmapId_;
    UniqueBitmap bitmap_;
    UniqueCallback execute_;
    UniqueCallback computeEnabled_;
};

class PrevHitFunction : public CPlugInFunction {
public:
    PrevHitFunction();
    void Execute() override;
    bool IsEnabled() override;
};

class NextHitFunction : public CPlugInFunction {
public:
    NextHitFunction();
    void Execute() override;
    bool IsEnabled() override;
};

class AboutFunction : public CPlugInFunction {
public:
    AboutFunction();
    void Execute() override;
    bool IsEnabled() override { return true; }
};

PrevHitFunction& ThePrevHitFunction();
NextHitFunction& TheNextHitFunction();
AboutFunction& TheAboutFunction();
