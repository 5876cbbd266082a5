#pragma once
// Saving an index library document: written to a temporary file beside path, which then replaces
// path, so a failed save leaves the old library as it was.

class CXmlWriter;

// 0; -1 with the system's error as the thread's last error when writing or replacing fails
// (the temporary file is removed).
int SaveIndexLibraryDocument(const CXmlWriter& writer, const char* path);
