#pragma once
// CAppException: an error message (text, parameters, unexpanded text, message id) with a code,
// thrown by the index library manager when its owner asks for exceptions.

#include "ErrorMessage.h"
#include "Types.h"

class CAppException : public CErrorMessage {
public:
    // Empty message, code 0.
    CAppException() = default;
    CAppException(const CAppException& other) = default;
    CAppException& operator=(const CAppException& other) = default;

    void setCode(int value) { code = value; }

    int32 code = 0;
};
