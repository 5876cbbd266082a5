#pragma once
// The plug-in enabler: puts the viewer plug-in file into the plug_ins folder of every suitable
// Adobe Reader and Acrobat installation and takes it out again, keeping the plug-in's registry
// status in step. KrvHitlumePluginEnabler adds the browser user-agent tag and the viewers'
// protected-mode whitelist. Operations report in three channels (report lines, the error text
// and the error flag, each line also logged), return bool and never throw.

#include "DFileDate.h"
#include "DString.h"
#include "DWString.h"
#include "PluginRegistryStatus.h"
#include "Types.h"

struct AdobeProductInfo;
enum class FileRemoval;

class AdobePluginEnabler {
public:
    // pluginFile "krvhitlume.api", then the status read (64-bit view, else 32-bit view, recorded
    // plug-in files that no longer exist dropped).
    AdobePluginEnabler();
    virtual ~AdobePluginEnabler();

    // Copies the plug-in file (from the recorded install folder, else from this program's folder)
    // into the plug_ins folder of each installed product from version 10 on (and DC) whose
    // bitness matches the plug-in's, replacing a copy found there only when it is older
    // (IsNewerFile); records the copies (those found too) and Enabled. A copy that a viewer holds
    // is set aside until the next restart (RemoveOrSetAside). False on any failure.
    virtual bool Enable();
    // Deletes the recorded plug-in copies, setting aside those that a viewer holds; a copy that
    // stays in place stays recorded and Enabled keeps its value. False on any failure.
    virtual bool Disable();
    // Reads the status again as the constructor does.
    virtual void RefreshStatus();

    // Disable, then Enabled cleared and the status written.
    bool DisableAndRecord();
    // Turns on the whitelist policy of each product from version 11 on (and DC) and adds the
    // highlighter's lines to its whitelist file. True when no whitelist folder was found or at
    // least one file was written.
    bool EnableWhiteList();
    // Removes the highlighter's lines from the whitelist files of the products whose policy is
    // on; a file left empty (or already gone) is deleted and the policy turned off. True when
    // every step succeeded.
    bool DisableWhitelist();

    // Appends message (and " " + detail unless blank, and the text of the thread's last error
    // unless 0) to errorText after ", ", logs it; false. Fail also sets the error flag.
    bool ReportError(const char* message, const char* detail);
    bool Fail(const char* message, const char* detail);
    // report += label, " " + text unless text is blank, "\r\n"; label and text logged.
    void AppendReportLine(const char* label, const char* text);
    // The error text emptied and the flag cleared, as Enable and Disable begin.
    void clearError();
    bool HasError() const { return errorFlag; }

    DString pluginFile;
    KrvHitlumePluginRegistryStatus status;
    DString report;
    DString errorText;
    bool errorFlag = false;

protected:
    void ReadStatus();

private:
    // target = the product's plug_ins folder joined with pluginFile.
    const DString& PluginTarget(const AdobeProductInfo& product, DString& target) const;
    // UpdateFile from source after the old target is removed or set aside; a current target is
    // reported under label and recorded, a failed copy fails the operation (a target still in
    // place stays recorded).
    void CopyPlugin(const DString& source, const DString& target, const char* label);
    // Adds path to InstalledPlugins unless listed (any case).
    void RecordPlugin(const DString& path);
    // RemoveOrSetAside; setAside is the new name of a copy set aside, else empty.
    FileRemoval RemovePluginCopy(const DString& path, DString& setAside);
    // The report and log line of a copy set aside; nothing for an empty path.
    void ReportSetAside(const DString& setAside);
};

class KrvHitlumePluginEnabler : public AdobePluginEnabler {
public:
    // The base, then optionsProgramPath.
    KrvHitlumePluginEnabler();

    // The base Enable, then the user-agent tag and the whitelist.
    bool Enable() override;
    // The base Disable, the user-agent tag removed in both views and the whitelist removed. The
    // installer's part of the status record stays, so enabling again works.
    bool Disable() override;
    void RefreshStatus() override;

    // The recorded InstallDir with "krvpdfcfg64.exe" (64-bit plug-in) or "krvpdfcfg.exe"; empty
    // when the status shows no installation.
    DWString optionsProgramPath;

private:
    void BuildOptionsProgramPath();
};

// One file's directory entry: its times (UTC, whole seconds) and size.
struct DFileFindInfo {
    DFileDate modified;
    DFileDate created;
    DFileDate accessed;
    int64 size = 0;

    void clear();
    // Fills the record from path's directory entry; false (record cleared) when there is none.
    bool read(const wchar_t* path);
};

// Whether source would replace target: true when the target is missing; else by file version
// when both files have one and they differ, otherwise by modification time (whole seconds, UTC).
// False without a source.
bool IsNewerFile(const char* source, const char* target);
// Copies source over target unless the target exists and the source is not newer (IsNewerFile).
// True when the target is now current; false without a source or when the copy fails.
bool UpdateFile(const char* target, const char* source);

// Appends the system message of code (-1: the thread's last error; 0: nothing), trailing white
// space removed, then " (code)".
void AppendSystemErrorText(DString& text, int code);

// The user-agent tag's key and value.
extern const char kUserAgentTagKey[];
extern const char kUserAgentTagKey32[];
extern const char kUserAgentTag[];
