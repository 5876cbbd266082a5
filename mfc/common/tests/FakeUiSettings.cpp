/*
 * Supplies the activator that SetUiSettingsActivatorForTesting installs. Each activation makes a
 * FakeSettings whose interface query and text scale factor answer as g_plan says.
 * FakeUiSettingsScope resets the plan and installs the activator, and its destructor removes it.
 * Tests read activations and liveObjects through FakeUiSettings() to check that every object made
 * was released.
 */
#include "FakeUiSettings.h"

namespace {

const IID kInspectable = {0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};

FakeUiSettingsPlan g_plan;

class FakeSettings : public IUISettings2 {
public:
    FakeSettings() { ++g_plan.liveObjects; }
    virtual ~FakeSettings() { --g_plan.liveObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        // IUnknown and kInspectable always succeed. The text interface succeeds only while
        // plan.query succeeds; otherwise the call returns plan.query itself.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInspectable) ||
            (IsEqualIID(iid, IID_IUISettings2_Text) && SUCCEEDED(g_plan.query))) {
            *out = static_cast<IUISettings2*>(this);
            AddRef();
            return S_OK;
        }
        return IsEqualIID(iid, IID_IUISettings2_Text) ? g_plan.query : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        // Deleting lowers liveObjects.
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TextScaleFactor(DOUBLE* value) override
    {
        // value is written only on success, so a failing plan leaves the caller's variable as it
        // was.
        if (SUCCEEDED(g_plan.factorResult))
            *value = g_plan.factor;
        return g_plan.factorResult;
    }
    HRESULT STDMETHODCALLTYPE add_TextScaleFactorChanged(IUnknown*, INT64*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE remove_TextScaleFactorChanged(INT64) override { return E_NOTIMPL; }

private:
    ULONG references_ = 1;
};

HRESULT FakeActivator(IInspectable** out)
{
    // Counted before the result is known, so failed activations count too. A new object starts
    // with the single reference the caller receives.
    ++g_plan.activations;
    *out = nullptr;
    if (FAILED(g_plan.activation))
        return g_plan.activation;
    *out = new FakeSettings;
    return S_OK;
}

} // namespace

FakeUiSettingsPlan& FakeUiSettings()
{
    return g_plan;
}

FakeUiSettingsScope::FakeUiSettingsScope(double factor)
{
    // A fresh plan zeroes both counters and sets every step to succeed before the factor is
    // applied.
    g_plan = FakeUiSettingsPlan();
    g_plan.factor = factor;
    SetUiSettingsActivatorForTesting(FakeActivator);
}

FakeUiSettingsScope::~FakeUiSettingsScope()
{
    SetUiSettingsActivatorForTesting(nullptr);
}
