#pragma once
// The text rules of the button mnemonic test, free of Windows calls.

#include "Types.h"

// A mapped key character: itself when it is '0'..'9', 'A'..'Z' or 'a'..'z', else only its high
// byte (so the low byte 0 says "no character").
int16 MnemonicCharOf(unsigned mappedChar);
// The low byte is a digit or an ASCII letter.
bool IsMnemonicLowByte(int16 keyChar);
// "BUTTON" or "CHECKBOX", ignoring case.
bool IsButtonClassName(const wchar_t* className);
