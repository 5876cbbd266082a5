/*
 * Implements the helper object that the class factory creates. One reference count serves both its
 * own interfaces and the embedded event sink. SetSite connects the sink through attach and
 * disconnects it through detach, and each BeforeNavigate2 URL the sink reports is passed to
 * HandlePdfUrl when it contains the lower-case "#xml" fragment. The dispatch methods load the
 * module's type library anew on every call. Exceptions from site handling and from URL handling
 * are caught and only logged.
 */
#include "KrvHitlumeBHO.h"

#include "BhoIdentity.h"
#include "BhoLogging.h"
#include "BhoTypeInfo.h"
#include "BrowserConnection.h"
#include "DebugLog.h"
#include "HResultNames.h"
#include "PdfUrlHandler.h"
#include "UrlHighlightTable.h"

#include <new>

// Construction sets the count to 1 and a successful QueryInterface raises it to 2; the Release
// leaves the 1 held through *out. When QueryInterface fails, that Release takes 1 to 0 and deletes
// the object.
HRESULT CKrvHitlumeBHO::Create(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    CKrvHitlumeBHO* object = new (std::nothrow) CKrvHitlumeBHO();
    if (object == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

// The sink gets the IObjectWithSite base as its owner, so the sink's AddRef and Release change
// this object's count.
CKrvHitlumeBHO::CKrvHitlumeBHO() : sink_(*static_cast<IObjectWithSite*>(this), *this) {}

CKrvHitlumeBHO::~CKrvHitlumeBHO() = default;

STDMETHODIMP CKrvHitlumeBHO::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    // IUnknown is answered with the IObjectWithSite pointer, so querying IUnknown from any
    // interface gives one identity.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IObjectWithSite))
        *out = static_cast<IObjectWithSite*>(this);
    else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IKrvHitlumeBHO))
        *out = static_cast<IKrvHitlumeBHO*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CKrvHitlumeBHO::AddRef()
{
    return ++references_;
}

// The decremented value is kept in a local because after delete this the member must not be read.
STDMETHODIMP_(ULONG) CKrvHitlumeBHO::Release()
{
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP CKrvHitlumeBHO::SetSite(IUnknown* site)
{
    // Nothing may reach the browser: a failure here is logged at most.
    try {
        if (site != nullptr)
            attach(site);
        else
            detach();
    } catch (...) {
        DebugLog("SetSite failed");
    }
    return S_OK;
}

void CKrvHitlumeBHO::attach(IUnknown* site)
{
    StartBhoLoggingOnce();
    DebugLog("SetSite");
    ComPtr<IWebBrowser2> browser;
    // When the site has no web browser, no sink is connected, but the site is still kept below so
    // GetSite can answer.
    const HRESULT hr = site->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(browser.put()));
    if (FAILED(hr)) {
        DebugLogCallFailed("QueryInterface", hr);
    } else {
        browser_ = std::move(browser);
        // A later site arriving while a cookie is held keeps the existing connection instead of
        // advising twice.
        if (cookie_ == kNoCookie) {
            const HRESULT advised = advise();
            if (FAILED(advised)) {
                DebugLogCallFailed("DispEventAdvice", advised);
            } else {
                DebugLog("DispEventAdvice OK");
                advised_ = true;
            }
        }
    }
    site_ = AddComReference(site);
}

void CKrvHitlumeBHO::detach()
{
    DebugLog("SetSite - exit");
    PurgeOwnUrlHighlightEntries();
    // Disconnecting comes before browser_ is reset because unadvise needs the browser to find the
    // connection.
    if (advised_)
        unadvise();
    browser_.reset();
    site_.reset();
}

HRESULT CKrvHitlumeBHO::advise()
{
    // cookie_ changes only on success, so a failed advise leaves kNoCookie and the next site tries
    // again.
    DWORD cookie = kNoCookie;
    const HRESULT hr = AdviseBrowserEvents(browser_.get(), &sink_, &cookie);
    if (SUCCEEDED(hr))
        cookie_ = cookie;
    return hr;
}

void CKrvHitlumeBHO::unadvise()
{
    const HRESULT hr = UnadviseBrowserEvents(browser_.get(), cookie_);
    if (FAILED(hr))
        DebugLogCallFailed("DispEventUnadvise", hr);
    // Both are reset even when disconnecting fails, so a later attach advises afresh.
    cookie_ = kNoCookie;
    advised_ = false;
}

void CKrvHitlumeBHO::BeforeNavigate2(const wchar_t* url)
{
    // Case-sensitive: "#XML" and a bare "?xml=" are left to the viewer plug-in.
    if (wcsstr(url, L"#xml") == nullptr)
        return;
    // Fetching can throw; it is caught here so nothing propagates back into the browser's event
    // call.
    try {
        HandlePdfUrl(url);
    } catch (...) {
        DebugLog("HandlePdfUrl failed");
    }
}

STDMETHODIMP CKrvHitlumeBHO::GetSite(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // With no site held, no interface can be returned.
    if (!site_)
        return E_FAIL;
    return site_.get()->QueryInterface(iid, out);
}

STDMETHODIMP CKrvHitlumeBHO::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP CKrvHitlumeBHO::GetTypeInfo(UINT index, LCID, ITypeInfo** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Only the single type information reported by GetTypeInfoCount exists, at index 0.
    if (index != 0)
        return DISP_E_BADINDEX;
    return GetBhoTypeInfo(out);
}

STDMETHODIMP CKrvHitlumeBHO::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    ComPtr<ITypeInfo> info;
    const HRESULT hr = GetBhoTypeInfo(info.put());
    if (FAILED(hr))
        return hr;
    // Names are resolved against IKrvHitlumeBHO's type information, which is loaded fresh for this
    // call.
    return DispGetIDsOfNames(info.get(), names, count, ids);
}

STDMETHODIMP CKrvHitlumeBHO::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO* exception, UINT* argumentError)
{
    ComPtr<ITypeInfo> info;
    const HRESULT hr = GetBhoTypeInfo(info.put());
    if (FAILED(hr))
        return hr;
    // DispInvoke calls through the IKrvHitlumeBHO vtable as the type information describes it.
    return DispInvoke(static_cast<IKrvHitlumeBHO*>(this), info.get(), id, flags, params, result, exception,
                      argumentError);
}
