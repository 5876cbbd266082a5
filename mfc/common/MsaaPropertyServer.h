#pragma once
// MsaaPropertyServer: a property server of the system's accessibility annotation that asks the
// program for a text whenever a screen reader asks for the property. Its text source is not
// owned: the dialog that owns the source detaches it before the source goes, after which the
// server answers "no property" for as long as the annotation service still holds it.

#include "DWString.h"

#include <memory>

#include <oleacc.h>

// Fills the text of an accessible property.
class PropertyTextSource {
public:
    virtual void textForProperty(const GUID& property, DWString& text) = 0;

protected:
    ~PropertyTextSource() = default;
};

// The server's hold on its source; whoever keeps a copy can cut it.
struct PropertySourceLink {
    PropertyTextSource* source;
};

class MsaaPropertyServer : public IAccPropServer {
public:
    // Reference count 1.
    explicit MsaaPropertyServer(PropertyTextSource* source);
    MsaaPropertyServer(const MsaaPropertyServer&) = delete;
    MsaaPropertyServer& operator=(const MsaaPropertyServer&) = delete;

    // IUnknown and IAccPropServer answer with this object; others E_NOINTERFACE and a null
    // out pointer; a null out pointer E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Deletes the object when the count reaches 0.
    ULONG STDMETHODCALLTYPE Release() override;
    // The source's text for the property as a new BSTR (the caller frees it), for every element
    // under the annotated container. Without a source: has-property FALSE and S_OK. Null out
    // pointers give E_POINTER, a failed allocation E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE* identity, DWORD identityLength, MSAAPROPID property,
                                           VARIANT* value, BOOL* hasProperty) override;

    // No further calls reach the source. Called on the dialog's thread, where the server's
    // calls arrive.
    void detachSource() { link_->source = nullptr; }
    bool hasSource() const { return link_->source != nullptr; }
    const std::shared_ptr<PropertySourceLink>& sourceLink() const { return link_; }

private:
    virtual ~MsaaPropertyServer();

    volatile LONG references_ = 1;
    std::shared_ptr<PropertySourceLink> link_;
};
