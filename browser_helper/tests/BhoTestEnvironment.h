#pragma once
// What the in-process helper tests share: the options under a throwaway key, the hand-off table in
// a test folder, log lines captured, and a helper object with a stand-in browser site.

#include "BhoClassFactory.h"
#include "BhoIdentity.h"
#include "BrowserSite.h"
#include "ComPtr.h"
#include "LogCapture.h"
#include "PluginOptionsLoading.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"
#include "UrlHighlightTable.h"

#include <gtest/gtest.h>

#include <ocidl.h>

class BhoTest : public ::testing::Test {
protected:
    BhoTest() : capture(folder)
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        SetPluginOptionsKeyPathForTesting(options.path().c_str());
        SetUrlHighlightTableFileForTesting(folder.file("table.log").c_str());
    }
    ~BhoTest() override
    {
        SetUrlHighlightTableFileForTesting(nullptr);
        SetPluginOptionsKeyPathForTesting(nullptr);
        CoUninitialize();
    }

    static ComPtr<IObjectWithSite> NewHelper()
    {
        ComPtr<IClassFactory> factory;
        ComPtr<IObjectWithSite> helper;
        EXPECT_EQ(GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(factory.put())), S_OK);
        EXPECT_EQ(factory.get()->CreateInstance(nullptr, IID_IObjectWithSite, reinterpret_cast<void**>(helper.put())), S_OK);
        return helper;
    }

    // The live entries of the test's table: their process ids and texts.
    UrlHighlightLists tableEntries() const
    {
        CUrlHighlightTable table;
        table.init();
        table.load();
        UrlHighlightLists entries;
        for (int i = 0; i < table.lists.count(); ++i)
            entries.append(table.lists.processIds[i], table.lists.times[i], table.lists.texts.item(i));
        return entries;
    }

    TestFolder folder;
    ThrowawayKey options;
    LogCapture capture;
};
