#pragma once
// Symbolic names of WinInet error codes, for error texts and log lines.

// The name of a WinInet error code ("ERROR_INTERNET_TIMEOUT" for 12002); the empty text for a
// code without a name (also for 0).
const char* GetInternetErrorName(int code);

// The table behind GetInternetErrorName, in ascending code order, ended by the row {0, nullptr}.
struct InternetErrorName {
    int code;
    const char* name;
};
const InternetErrorName* InternetErrorNames();
