/*
 * Tests MsaaPropertyServer's COM contract and how DialogAccessibility uses the annotation service.
 * CountingSource answers every property and counts the questions, which shows when the server
 * still reaches its source. PropText performs one GetPropValue call. ComApartment brackets a test
 * with COM initialisation. Some tests use FakeAccPropServices to record the service calls and
 * server holds; the SystemService test uses the machine's own service and accepts either result.
 */
#include "DialogAccessibility.h"

#include "FakeAccPropServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Answers "<property's first field in hex>" for every property, counting the questions.
class CountingSource : public PropertyTextSource {
public:
    // The answer is the property GUID's Data1 in eight hex digits, so each expected text
    // identifies the property that was asked for.
    void textForProperty(const GUID& property, DWString& text) override
    {
        ++questions;
        wchar_t buffer[16];
        swprintf(buffer, 16, L"%08lx", property.Data1);
        text = buffer;
    }
    int questions = 0;
};

struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

std::wstring PropText(IAccPropServer* server, const GUID& property, BOOL* has, HRESULT* result)
{
    static const BYTE identity[4] = {1, 2, 3, 4};
    VARIANT value;
    // vt is preset to VT_I4, so a server that leaves the variant alone gives "" while one that
    // empties it gives "(empty)"; VariantClear on a VT_I4 frees nothing.
    value.vt = VT_I4;
    *result = server->GetPropValue(identity, 4, property, &value, has);
    std::wstring text = value.vt == VT_BSTR ? value.bstrVal : L"";
    if (value.vt == VT_EMPTY)
        text = L"(empty)";
    VariantClear(&value);
    return text;
}

TEST(MsaaPropertyServerCom, InterfacesAndReferences)
{
    CountingSource source;
    MsaaPropertyServer* server = new MsaaPropertyServer(&source);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(server->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(server->QueryInterface(IID_IAccPropServer, nullptr), E_INVALIDARG);
    // Both interfaces must return the same IAccPropServer pointer, and each successful query adds
    // a reference.
    for (const IID* iid : {&IID_IUnknown, &IID_IAccPropServer}) {
        out = nullptr;
        ASSERT_EQ(server->QueryInterface(*iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IAccPropServer*>(server));
    }
    // The construction reference plus the two successful queries make 3, so AddRef is expected to
    // return 4. The four releases then bring the count to 0, and the pointer is not used
    // afterwards.
    EXPECT_EQ(server->AddRef(), 4u);
    EXPECT_EQ(server->Release(), 3u);
    EXPECT_EQ(server->Release(), 2u);
    EXPECT_EQ(server->Release(), 1u);
    EXPECT_EQ(server->Release(), 0u);
}

TEST(MsaaPropertyServerCom, TextFromTheSourceUntilDetached)
{
    CountingSource source;
    MsaaPropertyServer* server = new MsaaPropertyServer(&source);
    BOOL has = FALSE;
    HRESULT result = E_FAIL;
    EXPECT_EQ(PropText(server, PROPID_ACC_NAME, &has, &result), L"608d3df8");
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(has);
    EXPECT_EQ(PropText(server, PROPID_ACC_DESCRIPTION, &has, &result), L"4d48dfe4");

    // After detachSource the server still answers S_OK, but with an emptied variant and has FALSE,
    // without asking the source; questions therefore stays at 2.
    server->detachSource();
    EXPECT_EQ(PropText(server, PROPID_ACC_NAME, &has, &result), L"(empty)");
    EXPECT_EQ(result, S_OK);
    EXPECT_FALSE(has);
    EXPECT_EQ(source.questions, 2);

    VARIANT value;
    // A null value or a null has pointer is refused with E_POINTER before any work.
    EXPECT_EQ(server->GetPropValue(nullptr, 0, PROPID_ACC_NAME, nullptr, &has), E_POINTER);
    EXPECT_EQ(server->GetPropValue(nullptr, 0, PROPID_ACC_NAME, &value, nullptr), E_POINTER);
    server->Release();
}

TEST(DialogAccessibilityService, SystemServiceOfThisMachine)
{
    ComApartment apartment;
    DialogAccessibility accessibility(nullptr);
    EXPECT_TRUE(accessibility.ensureServices());
    ASSERT_TRUE(accessibility.annotations);
    // Wine's service answers E_NOTIMPL to every Set call: nothing may be recorded then.
    const bool set = accessibility.setIntProperty(PROPID_ACC_ROLE, ROLE_SYSTEM_PUSHBUTTON, 0);
    // The machine's service may refuse the call, so the test ties the recorded count to the call's
    // result rather than to a fixed number.
    EXPECT_EQ(accessibility.annotations->count(), set ? 1 : 0);
    EXPECT_FALSE(accessibility.setStringProperty(PROPID_ACC_NAME, L"x", 0)); // no dialog window
}

TEST(DialogAccessibilityService, NoServiceIsFinal)
{
    // The new thread never initialises COM, so creating the service fails there.
    std::thread worker([] {
        // Without COM on this thread the service cannot be made.
        DialogAccessibility accessibility(nullptr);
        EXPECT_FALSE(accessibility.ensureServices());
        EXPECT_TRUE(accessibility.tried);
        CountingSource source;
        EXPECT_FALSE(accessibility.setIntProperty(PROPID_ACC_ROLE, 1, 0));
        EXPECT_FALSE(accessibility.setStringProperty(PROPID_ACC_NAME, L"x", 0));
        EXPECT_FALSE(accessibility.setPropertyServer(PROPID_ACC_NAME, &source));
        EXPECT_FALSE(accessibility.annotations);
        // COM becomes available only after the first failure; the tried flag keeps ensureServices
        // from trying again.
        ComApartment apartment;
        EXPECT_FALSE(accessibility.ensureServices()); // not tried again
    });
    worker.join();
}

TEST(DialogAccessibilityService, FailedCallsRecordNothing)
{
    FakeAccPropServices service;
    {
        DialogAccessibility accessibility(nullptr, &service);
        // An item that is not there: the service is asked with a null window and refuses.
        EXPECT_FALSE(accessibility.setIntProperty(PROPID_ACC_ROLE, 1, 5001));
        // The missing item resolves to a null window, and the service is still asked once and
        // refuses.
        ASSERT_EQ(service.count("SetHwndProp"), 1);
        EXPECT_EQ(service.calls[0].window, nullptr);
        // A text for a missing window never reaches the service.
        EXPECT_FALSE(accessibility.setStringProperty(PROPID_ACC_NAME, L"x", 5001));
        EXPECT_EQ(service.count("SetHwndPropStr"), 0);
        EXPECT_EQ(accessibility.annotations->count(), 0);
    }
    // Nothing was recorded, so the destructor clears nothing, and the fake's reference count
    // returns to 1 once the accessibility object has released its hold.
    EXPECT_EQ(service.count("ClearHwndProps"), 0);
    EXPECT_EQ(service.references, 1u);
}

TEST(DialogAccessibilityService, ServersOutliveTheirReplacementButNotTheDialog)
{
    FakeAccPropServices service;
    CountingSource first;
    CountingSource second;
    IAccPropServer* nameServer = nullptr;
    {
        DialogAccessibility accessibility(nullptr, &service);
        ASSERT_TRUE(accessibility.setPropertyServer(PROPID_ACC_NAME, &first));
        nameServer = service.heldServer(nullptr, PROPID_ACC_NAME);
        ASSERT_NE(nameServer, nullptr);
        // This extra reference plays the part of a client that keeps the server beyond the
        // dialog's lifetime.
        nameServer->AddRef(); // a screen reader's hold
        ASSERT_TRUE(accessibility.setPropertyServer(PROPID_ACC_DESCRIPTION, &second));
        EXPECT_EQ(accessibility.annotations->count(), 2);
        // The first server keeps serving while the service holds it.
        BOOL has = FALSE;
        HRESULT result = E_FAIL;
        EXPECT_EQ(PropText(nameServer, PROPID_ACC_NAME, &has, &result), L"608d3df8");
        EXPECT_TRUE(has);
    }
    // The dialog went: annotations cleared, the service let go, the held server finds no source.
    EXPECT_EQ(service.count("ClearHwndProps"), 2);
    EXPECT_EQ(service.heldServer(nullptr, PROPID_ACC_NAME), nullptr);
    BOOL has = TRUE;
    HRESULT result = E_FAIL;
    EXPECT_EQ(PropText(nameServer, PROPID_ACC_NAME, &has, &result), L"(empty)");
    EXPECT_FALSE(has);
    // Only the question asked inside the scope reached the source. The last Release returning 0
    // shows that the test's reference was the only one left.
    EXPECT_EQ(first.questions, 1);
    EXPECT_EQ(nameServer->Release(), 0u);
}

} // namespace
