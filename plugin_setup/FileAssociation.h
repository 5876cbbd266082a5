#pragma once
// The program that opens a file-name extension, read through the shell's association query;
// CPdfAssociation classifies the program of ".pdf" as Adobe Reader or Acrobat with its version
// and bitness. Every value comes from AssocQueryStringW; the registry is not read directly.

#include "DFileVersionInfo.h"
#include "DString.h"

#include <windows.h>

#include <shlwapi.h>

class CFileAssociation2 {
public:
    CFileAssociation2() = default;
    virtual ~CFileAssociation2();

    // Queries the extension (with or without its leading '.'): the executable for "open", else
    // for "edit", then the names and the command for that verb, the content type and ProgId.
    // Always true; found tells whether an executable was found.
    virtual bool Query(const char* extension);
    // Appends "File Association for ", "Open exe: ", "Doc name: ", "App name: ",
    // "Content-Type: ", "ProgId: " and "Open: " lines, each ended by CR LF.
    void Report(DString& out) const;
    // out = the executable when it holds a character other than white space, else the program of
    // the open command.
    void getProgram(DString& out) const;

    DString command;
    DString verb;
    DString progId;
    DString extension;
    DString executable;
    DString documentName;
    DString applicationName;
    DString contentType;
    int found = 0;
};

class CPdfAssociation : public CFileAssociation2 {
public:
    // Runs the whole ".pdf" query and classification once.
    CPdfAssociation();
    ~CPdfAssociation() override;

    // Repeats the ".pdf" query (the extension is ignored); found.
    bool Query(const char* extension) override;

    bool isReader = false;
    bool isAcrobat = false;
    bool isAdobe = false;
    int bits = 0;
    DString program;
    DFileVersionInfo versionInfo;
    DString versionText;
    DString displayName;
    DString description;

private:
    void classify();
};

// 32 or 64 for the Adobe viewer that opens .pdf, 0 when the program is not one. An Adobe answer
// is kept for the process; a 0 is asked again on the next call.
int GetAssociatedAdobeVersionBits();
// Stores the kept answer and marks it valid.
void SetAssociatedAdobeVersionBits(int bits);
int GetCachedAdobeVersionBits();
bool IsCachedAdobeVersionBitsValid();

// out emptied, then the association's string; false (out empty) when the query fails. The value
// is read whole, however long. verb may be null.
bool QueryAssociationString(DString& out, ASSOCSTR what, const char* association, const char* verb);

// 64 for a 64-bit program; 32 for a 32-bit one or when the type cannot be read; for other types
// 32 when the path holds "(x86)" or "(X86)", else 64.
int GetProgramBits(const char* path);
int GetProgramBits(const wchar_t* path);
// 32 when the path holds "(x86)" or "(X86)", else 64.
int GetBitsFromPath(const wchar_t* path);
