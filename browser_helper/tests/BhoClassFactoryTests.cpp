/*
 * Tests the module path lookup and the class factory. They check that a failed module lookup
 * yields no path and no type information, that only the helper's class gets one cached factory,
 * and that each live object or server lock adds exactly one to the module's lock count.
 */
#include "BhoClassFactory.h"

#include "BhoIdentity.h"
#include "BhoModule.h"
#include "BhoTypeInfo.h"
#include "ComPtr.h"

#include <gtest/gtest.h>

#include <ocidl.h>

namespace {

// Stands in for the module handle lookup and fails the way a missing module does.
BOOL WINAPI FailingModuleLookup(DWORD, LPCWSTR, HMODULE* module)
{
    *module = nullptr;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
}

// The server registers its own path. When its module cannot be found, no path comes back: for a
// null module GetModuleFileNameW would give the host program's path, which must never be
// registered as the server.
TEST(BhoModule, AFailedModuleLookupGivesNoPathNotTheHostPrograms)
{
    wchar_t path[MAX_PATH * 4];
    ASSERT_TRUE(BhoModule::modulePath(path, ARRAYSIZE(path)));
    EXPECT_NE(BhoModule::handle(), nullptr);

    // With the lookup replaced, the handle, the path and the type library load must all fail
    // together.
    BhoModule::SetModuleHandleLookupForTesting(&FailingModuleLookup);
    EXPECT_EQ(BhoModule::handle(), nullptr);
    EXPECT_FALSE(BhoModule::modulePath(path, ARRAYSIZE(path)));
    EXPECT_EQ(path[0], 0);
    ComPtr<ITypeInfo> info;
    EXPECT_TRUE(FAILED(GetBhoTypeInfo(info.put())));
    EXPECT_EQ(info.get(), nullptr);
    // The real lookup is restored so later tests see the module again.
    BhoModule::SetModuleHandleLookupForTesting(nullptr);
}

TEST(BhoClassFactory, AnswersOnlyItsOwnClassWithOneCachedFactory)
{
    // Starts non-null so the test can see that a refused class clears *out.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(GetBhoClassObject(IID_IUnknown, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, nullptr), E_POINTER);

    ComPtr<IClassFactory> first, second;
    ASSERT_EQ(GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(first.put())), S_OK);
    ASSERT_EQ(GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(second.put())), S_OK);
    // Two requests return the same factory pointer, so the factory is created once and cached.
    EXPECT_EQ(first.get(), second.get());
    ComPtr<IObjectWithSite> wrong;
    EXPECT_EQ(GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IObjectWithSite, reinterpret_cast<void**>(wrong.put())),
              E_NOINTERFACE);
}

TEST(BhoClassFactory, CreatesObjectsThatLockTheModuleWhileTheyLive)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(factory.put())), S_OK);
    const long before = BhoModule::lockCount();

    ComPtr<IUnknown> outer;
    ASSERT_EQ(factory.get()->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(outer.put())), S_OK);
    ComPtr<IObjectWithSite> aggregated;
    // Passing an outer object is refused and leaves the out pointer null.
    EXPECT_EQ(factory.get()->CreateInstance(outer.get(), IID_IUnknown, reinterpret_cast<void**>(aggregated.put())),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(aggregated.get(), nullptr);
    ComPtr<IClassFactory> notOffered;
    EXPECT_EQ(factory.get()->CreateInstance(nullptr, IID_IClassFactory, reinterpret_cast<void**>(notOffered.put())),
              E_NOINTERFACE);

    ComPtr<IObjectWithSite> helper;
    ASSERT_EQ(factory.get()->CreateInstance(nullptr, IID_IObjectWithSite, reinterpret_cast<void**>(helper.put())), S_OK);
    // Two live objects, outer and helper, account for two locks above the starting count.
    EXPECT_EQ(BhoModule::lockCount(), before + 2);
    // One identity for all its interfaces.
    ComPtr<IUnknown> identity, viaDispatch;
    ComPtr<IDispatch> dispatch;
    helper.get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.put()));
    ASSERT_EQ(helper.get()->QueryInterface(IID_IKrvHitlumeBHO, reinterpret_cast<void**>(dispatch.put())), S_OK);
    dispatch.get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(viaDispatch.put()));
    EXPECT_EQ(identity.get(), viaDispatch.get());

    // LockServer(TRUE) adds one more lock and LockServer(FALSE) takes it away again.
    factory.get()->LockServer(TRUE);
    EXPECT_EQ(BhoModule::lockCount(), before + 3);
    factory.get()->LockServer(FALSE);
    identity.reset();
    viaDispatch.reset();
    dispatch.reset();
    helper.reset();
    outer.reset();
    // Once every reference is released, the count is back at its start, so no object leaked a
    // lock.
    EXPECT_EQ(BhoModule::lockCount(), before);
}

} // namespace
