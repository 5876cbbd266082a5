#pragma once
// Maps HKEY_CURRENT_USER of the whole process to a key below it (a test's throwaway key), so
// that plug-ins read and write their options there.

#include <string>

// Creates HKCU\keyPath when missing and maps HKEY_CURRENT_USER to it. False (nothing mapped)
// when the key cannot be opened or mapped; error then holds the system error number.
bool OverrideCurrentUser(const std::string& keyPath, unsigned long& error);
// Maps HKEY_CURRENT_USER back to the user's own key.
void RestoreCurrentUser();
