#include "AutomationProxy.h"
#include "AutomationRegistration.h"

#include "ComPtr.h"

#include <gtest/gtest.h>

namespace {

TEST(AutomationProxy, DispatchInterfaceWithoutMembers)
{
    const long before = Ckrvhitlume_cfgDlgAutoProxy::LiveObjects();
    ComPtr<Ckrvhitlume_cfgDlgAutoProxy> proxy(new Ckrvhitlume_cfgDlgAutoProxy);
    EXPECT_EQ(Ckrvhitlume_cfgDlgAutoProxy::LiveObjects(), before + 1);

    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(proxy.get()->QueryInterface(IID_Ikrvhitlume_cfg, reinterpret_cast<void**>(dispatch.put())), S_OK);
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(proxy.get()->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    UINT count = 7;
    EXPECT_EQ(dispatch.get()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    wchar_t name[] = L"Visible";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch.get()->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    DISPPARAMS none {};
    EXPECT_EQ(dispatch.get()->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);

    dispatch.reset();
    proxy.reset();
    EXPECT_EQ(Ckrvhitlume_cfgDlgAutoProxy::LiveObjects(), before);
}

} // namespace
