#pragma once
// CCommandLine: a program's command line kept as one UTF-8 text, with %NAME% environment
// references expanded and split into arguments with double-quote grouping; answers which
// options are present, what value follows an option and which argument names a file of a type.
// Options start with switchChar ('/').
//
// Every member here is text work and builds on the host as well; the members that give
// framework strings (CString) are in CommandLineParserWin.cpp.

#include "DString.h"
#include "DStringList.h"
#include "DWString.h"

#ifdef _WIN32
class CString;
#endif

class CCommandLine {
public:
    CCommandLine() = default;
    // Each argument followed by one blank; an argument with a blank is quoted unless it
    // already starts with a quote.
    CCommandLine(int argc, char** argv);
    // A text in the ANSI code page.
    explicit CCommandLine(const char* commandLine);
    explicit CCommandLine(const wchar_t* commandLine);
    // Not virtual: derived parsers are never deleted through this type.
    ~CCommandLine() = default;

    // Appends UTF-8 text to the command line and parses the whole line again.
    void append(const char* moreText);
    void clear();

    // The index of the argument "/name" (a leading switchChar of name skipped), ignoring case;
    // -1 for a null name or when absent.
    int findOption(const char* name) const;
    bool hasOption(const char* name) const { return findOption(name) >= 0; }
    bool hasOption(const wchar_t* name) const;
    // Removes the option, and with withValue the argument after it unless that is an option.
    void removeOption(const char* name, bool withValue);

    // 0 when the option is present (value: the argument after it unless that is an option,
    // else empty); -1 when absent (value empty).
    int getOptionValue(const char* name, DString& value) const;
    int getOptionValue(const char* name, DWString& value) const;
    int getOptionValue(const wchar_t* name, DWString& value) const;

    // Appends every non-empty argument followed by a blank: options as they are, other
    // arguments in double quotes. Returns the number of arguments.
    int appendArguments(DString& out) const;

    // The value without one enclosing pair of double quotes (UTF-8); empty when absent.
    void getOptionTextUtf8(DString& out, const char* name) const;
    // The first argument with that extension (ignoring case, a leading '.' of extension
    // ignored); empty when none.
    void findArgumentWithExtensionUtf8(DString& out, const char* extension) const;

#ifdef _WIN32
    void getOptionText(CString& out, const char* name) const;
    // getOptionText made absolute against the current folder when it is not empty.
    void getOptionPath(CString& out, const char* name) const;
    void findArgumentWithExtension(CString& out, const char* extension) const;
#endif

    // Called at the end of every parse; the hook of derived parsers.
    virtual void onParsed() {}

    DString text;
    DStringList arguments;
    char switchChar = '/';

private:
    void parse();
    bool isOption(const char* argument) const { return argument[0] != 0 && argument[0] == switchChar; }
};

// Appends text to out with every valid %NAME% reference whose variable (name upper-cased) has a
// non-blank value replaced by that value; any other '%' is copied and the walk goes on after it.
void ExpandEnvironmentReferences(const char* text, DString& out);
// 0 with name when text starts with a valid reference ('%', then letters, digits and '_', then
// '%'; "%%" is none); otherwise -1 with name empty.
int ParseEnvironmentReference(const char* text, DString& name);
