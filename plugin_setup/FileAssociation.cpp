/*
 * Reads what the shell's association query reports for a file-name extension, and decides whether
 * the .pdf handler is Adobe Reader or Acrobat and whether it is 32- or 64-bit.
 * QueryAssociationString fetches one value, and CFileAssociation2::Query fills the text fields
 * with it. CPdfAssociation runs that query for ".pdf" and then classify, which derives the program
 * path, the Adobe flags, the version texts and the bitness. The bitness of an Adobe handler is
 * kept in one static record for the process, filled by GetAssociatedAdobeVersionBits or
 * SetAssociatedAdobeVersionBits.
 */
#include "FileAssociation.h"

#include "CommandLineProgram.h"
#include "DWString.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "TextCompare.h"

#include <cwchar>
#include <vector>

namespace {

const char kPdfExtension[] = ".pdf";
// ASSOCSTR_PROGID, which the headers declare only for Windows 10 builds.
const ASSOCSTR kAssocStrProgId = static_cast<ASSOCSTR>(20);

struct AdobeBitsCache {
    bool valid = false;
    int bits = 0;
};

AdobeBitsCache& BitsCache()
{
    // A function-local static, so there is one record for the whole process, created on first use.
    static AdobeBitsCache cache;
    return cache;
}

bool HoldsX86(const wchar_t* path)
{
    return path && (std::wcsstr(path, L"(x86)") || std::wcsstr(path, L"(X86)"));
}

} // namespace

bool QueryAssociationString(DString& out, ASSOCSTR what, const char* association, const char* verb)
{
    out.clear();
    const DWString wideAssociation(association);
    const DWString wideVerb(verb);
    const wchar_t* verbText = verb ? wideVerb.str() : nullptr;
    // Without a buffer the query answers the size it needs (S_FALSE); a value longer than the
    // buffer answers E_POINTER with that size.
    DWORD needed = 0;
    // A failed size query or a zero size falls back to MAX_PATH. The buffer then adds one
    // character, so a reported 300 gives 301.
    if (AssocQueryStringW(0, what, wideAssociation.str(), verbText, nullptr, &needed) != S_FALSE || needed == 0)
        needed = MAX_PATH;
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        const HRESULT result = AssocQueryStringW(0, what, wideAssociation.str(), verbText, buffer.data(), &size);
        if (SUCCEEDED(result)) {
            out.assignWide(buffer.data(), -1);
            return true;
        }
        // A retry happens only on a too-small buffer with a larger reported size, using that size
        // plus one, for up to four tries in all.
        if (result != E_POINTER || size <= buffer.size())
            return false;
        buffer.assign(size + 1, L'\0');
    }
    return false;
}

CFileAssociation2::~CFileAssociation2() = default;

bool CFileAssociation2::Query(const char* ext)
{
    DString text(".");
    text << (ext && ext[0] == '.' ? ext + 1 : TextOrEmpty(ext));
    extension = text;
    const char* usedVerb = "open";
    found = QueryAssociationString(executable, ASSOCSTR_EXECUTABLE, text.str(), usedVerb);
    // When "edit" also fails, usedVerb stays "edit" and the remaining queries use it.
    if (!found) {
        usedVerb = "edit";
        found = QueryAssociationString(executable, ASSOCSTR_EXECUTABLE, text.str(), usedVerb);
    }
    QueryAssociationString(documentName, ASSOCSTR_FRIENDLYDOCNAME, text.str(), usedVerb);
    QueryAssociationString(applicationName, ASSOCSTR_FRIENDLYAPPNAME, text.str(), usedVerb);
    // Content type and ProgId are asked without a verb. These results go unchecked, and a failure
    // leaves the field empty.
    QueryAssociationString(contentType, ASSOCSTR_CONTENTTYPE, text.str(), nullptr);
    QueryAssociationString(progId, kAssocStrProgId, text.str(), nullptr);
    QueryAssociationString(command, ASSOCSTR_COMMAND, text.str(), usedVerb);
    verb = usedVerb;
    return true;
}

void CFileAssociation2::Report(DString& out) const
{
    out << "File Association for " << extension << "\r\n";
    out << "Open exe: " << executable << "\r\n";
    out << "Doc name: " << documentName << "\r\n";
    out << "App name: " << applicationName << "\r\n";
    out << "Content-Type: " << contentType << "\r\n";
    out << "ProgId: " << progId << "\r\n";
    out << "Open: " << command << "\r\n";
}

void CFileAssociation2::getProgram(DString& out) const
{
    if (!executable.isBlank())
        out = executable;
    else
        GetProgramFromCommandLine(command, out);
}

CPdfAssociation::CPdfAssociation()
{
    // Only the base query runs here, because the fields are new and the override's resets are not
    // needed.
    CFileAssociation2::Query(kPdfExtension);
    classify();
}

CPdfAssociation::~CPdfAssociation() = default;

bool CPdfAssociation::Query(const char*)
{
    // classify appends to versionText, so the texts must be emptied before the query is repeated,
    // or they would pile up.
    isReader = isAcrobat = isAdobe = false;
    bits = 0;
    program.clear();
    versionInfo.clear();
    versionText.clear();
    displayName.clear();
    description.clear();
    CFileAssociation2::Query(kPdfExtension);
    classify();
    return found != 0;
}

void CPdfAssociation::classify()
{
    if (!found)
        return;
    getProgram(program);
    // Reader means the AcroRd32 or AcroRd64 programs, or any path holding both "Adobe" and
    // "Reader", all compared without case.
    isReader = program.findNoCase("AcroRd32.exe") >= 0 || program.findNoCase("AcroRd64.exe") >= 0 ||
               (program.findNoCase("Adobe") >= 0 && program.findNoCase("Reader") >= 0);
    isAcrobat = program.findNoCase("acrobat.exe") >= 0;
    isAdobe = isReader || isAcrobat;

    if (versionInfo.read(DWString(program.str()).str())) {
        // A readable file gives "major.minor", for example "11.0", or a single space when its
        // version data is not valid. An unreadable file leaves versionText empty.
        if (versionInfo.valid)
            versionText << versionInfo.major << '.' << versionInfo.minor;
        else
            versionText << ' ';
    } else {
        DebugLog("Unable to access version info from", program.str());
    }

    // Acrobat wins when both flags hold. For example, "Adobe Reader 11.0" gets the description
    // "Adobe Reader 11.0 (32-bit)", while a program that is not Adobe's is named by its path.
    if (isAcrobat)
        displayName = "Adobe Acrobat ";
    else if (isReader)
        displayName = "Adobe Reader ";
    if (isAdobe)
        displayName << versionText;
    else
        displayName = program;

    bits = GetProgramBits(program.str());
    description = displayName;
    description << " (" << bits << "-bit)";
}

int GetAssociatedAdobeVersionBits()
{
    AdobeBitsCache& cache = BitsCache();
    if (cache.valid)
        return cache.bits;
    CDebugLogScope scope("GetAssociatedAdobeVersionBits()");
    CPdfAssociation association;
    DString report;
    association.Report(report);
    DebugLog(report.str());
    if (association.isAdobe) {
        SetAssociatedAdobeVersionBits(association.bits);
        return association.bits;
    }
    DebugLog("Associated program is not Adobe Reader or Adobe Acrobat");
    return 0;
}

void SetAssociatedAdobeVersionBits(int bits)
{
    BitsCache().bits = bits;
    BitsCache().valid = true;
}

int GetCachedAdobeVersionBits()
{
    // Returns the stored bits whether or not valid is set, and 0 before any store.
    return BitsCache().bits;
}

bool IsCachedAdobeVersionBitsValid()
{
    return BitsCache().valid;
}

int GetProgramBits(const char* path)
{
    return GetProgramBits(DWString(path).str());
}

int GetProgramBits(const wchar_t* path)
{
    DebugLog(L"Exe: ", TextOrEmpty(path));
    DWORD type = 0;
    // A failed call leaves type 0, which equals SCS_32BIT_BINARY, so an unreadable file counts as
    // 32-bit. Other types fall back to "(x86)" in the path.
    if (!GetBinaryTypeW(TextOrEmpty(path), &type)) {
        DebugLogError("GetBinaryType error", "", "");
        type = 0;
    }
    int bits = 64;
    if (type == SCS_64BIT_BINARY)
        bits = 64;
    else if (type == SCS_32BIT_BINARY)
        bits = 32;
    else
        bits = HoldsX86(path) ? 32 : 64;
    DString line("GetBinaryType returned ");
    line << static_cast<int>(type) << ' ' << bits;
    DebugLog(line.str());
    return bits;
}

int GetBitsFromPath(const wchar_t* path)
{
    return HoldsX86(path) ? 32 : 64;
}
