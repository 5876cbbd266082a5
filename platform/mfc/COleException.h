#pragma once
// COleException: the framework's exception that carries a status code (an HRESULT).

class COleException {
public:
    static const long kFail = static_cast<long>(0x80004005L);        // E_FAIL
    static const long kInvalidArgument = static_cast<long>(0x80070057L); // E_INVALIDARG

    explicit COleException(long status) : m_sc(status) {}

    long m_sc;
};
