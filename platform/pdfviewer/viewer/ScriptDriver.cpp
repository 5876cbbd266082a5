// The script commands: settings, documents, pages, menus, buttons, keys, dump and render.
#include "ViewerRun.h"

#include "DString.h"
#include "DumpWriter.h"
#include "HostTables.h"
#include "PathFunctions.h"
#include "ScriptText.h"

#include <cstdio>
#include <sstream>

namespace {

using Words = std::vector<std::string>;

// Stores the message and returns false, so callers can write return Fail(...) or chain it after
// ||.
bool Fail(std::string& error, const std::string& text)
{
    error = text;
    return false;
}

// The counts include the command word itself: "open URL MODEL" is 3 words. On a wrong count, error
// becomes "usage: " plus the usage text.
bool NeedWords(const Words& words, size_t min, size_t max, const char* usage, std::string& error)
{
    return (words.size() >= min && words.size() <= max) || Fail(error, std::string("usage: ") + usage);
}

// "pages:N" builds an empty model of N pages, with N from 1 to 100000. Any other source is read as
// a word model file of up to 64 MiB and must parse and hold at least one page.
bool LoadModel(const std::string& source, WordModel& model, std::string& error)
{
    long long pages = 0;
    if (source.compare(0, 6, "pages:") == 0) {
        if (!ParseScriptNumber(source.substr(6), 1, 100000, pages))
            return Fail(error, "bad page count in " + source);
        model = EmptyWordModel(static_cast<int>(pages));
        return true;
    }
    DString text;
    if (text.loadFromFile(source.c_str(), 64 * 1024 * 1024) != 0)
        return Fail(error, "cannot read the word model " + source);
    std::string why;
    if (!ParseWordModel(std::string(text.str(), static_cast<size_t>(text.length())), model, why))
        return Fail(error, source + ": " + why);
    if (model.pages.empty())
        return Fail(error, source + ": no pages");
    // A relative source names the PDF beside the model.
    if (!model.source.empty() && IsRelativePath(model.source.c_str())) {
        // When the model file's path has a folder part, that prefix up to and including the
        // separator is joined with the model's relative source, so the PDF is looked up beside the
        // model rather than in the working folder.
        const char* name = FindFileNamePart(source.c_str(), true);
        if (name != nullptr && name != source.c_str()) {
            DString path(std::string(source.c_str(), name).c_str());
            path.appendPath(model.source.c_str());
            model.source = path.str();
        }
    }
    return true;
}

// Fails with "no document is open" when there is no active document; commands that use
// activeDocument() check this first.
bool NeedDocument(Viewer& viewer, std::string& error)
{
    return viewer.activeDocument() != nullptr || Fail(error, "no document is open");
}

// Runs a menu item or button as the user would: only when it is enabled.
void Activate(Viewer& viewer, const ProcSlot& execute, const ProcSlot& enabled,
              const std::string& name)
{
    // A disabled item is not executed; the refusal is only an event, not a script error.
    if (!viewer.isEnabled(enabled, "compute-enabled of " + name)) {
        viewer.event(name + " is disabled");
        return;
    }
    viewer.event("execute " + name);
    viewer.execute(execute, "execute of " + name);
}

// Matches either the internal name or the title, and runs only the first match in menu and item
// order.
bool RunMenu(Viewer& viewer, const std::string& name, std::string& error)
{
    for (const auto& menu : viewer.menus) {
        for (AVMenuItem item : menu->items) {
            if (item->name == name || item->title == name) {
                Activate(viewer, item->execute, item->computeEnabled, item->name);
                return true;
            }
        }
    }
    return Fail(error, "no menu item " + QuoteText(name));
}

// Buttons are matched by name only.
bool RunButton(Viewer& viewer, const std::string& name, std::string& error)
{
    for (const auto& toolBar : viewer.toolBars) {
        for (AVToolButton button : toolBar->buttons) {
            if (button->name == name) {
                Activate(viewer, button->execute, button->computeEnabled, button->name);
                return true;
            }
        }
    }
    return Fail(error, "no toolbar button " + QuoteText(name));
}

// Runs the first menu item whose shortcut and modifiers both match. A key no item has is an event,
// not an error, so the script goes on.
bool RunKey(Viewer& viewer, const std::string& text, std::string& error)
{
    char key = 0;
    uint16_t modifiers = 0;
    if (!ParseKeyText(text, key, modifiers))
        return Fail(error, "bad key " + QuoteText(text));
    for (const auto& menu : viewer.menus) {
        for (AVMenuItem item : menu->items) {
            if (item->shortcut == key && item->modifiers == modifiers) {
                Activate(viewer, item->execute, item->computeEnabled, item->name);
                return true;
            }
        }
    }
    viewer.event("no menu item has the key " + FormatKeyText(key, modifiers));
    return true;
}

// Does not draw: it writes a text file OUT.png.boxes that describes the page and the selection
// boxes for it. The caller must already have checked for an active document; the page must be in
// 0..pages-1.
bool Render(Viewer& viewer, const Words& words, std::string& error)
{
    long long page = 0;
    AVDoc doc = viewer.activeDocument();
    if (!ParseScriptNumber(words[1], 0, static_cast<long long>(doc->model.pages.size()) - 1, page))
        return Fail(error, "no page " + words[1]);
    const ModelPage& shown = doc->model.pages[static_cast<size_t>(page)];
    std::ostringstream boxes;
    boxes << "krv-render 1\nsource " << doc->model.source << "\npage " << page << " "
          << shown.width << " " << shown.height << "\noutput " << words[2] << "\n";
    size_t count = 0;
    // Boxes are written only when the active selection is on the requested page; otherwise the
    // file has no box lines.
    if (doc->selection && doc->selection->page == page) {
        for (const WordBox& b : doc->selection->selection.boxes) {
            char line[128];
            // The line is formatted with %.2f into 128 bytes; snprintf truncates anything longer
            // instead of overflowing.
            std::snprintf(line, sizeof line, "box %.2f %.2f %.2f %.2f\n", b.xMin, b.yMin, b.xMax, b.yMax);
            boxes << line;
            ++count;
        }
    }
    const std::string path = words[2] + ".boxes";
    // saveToFile returns nonzero on failure, and that becomes a script error naming the path.
    if (DString(boxes.str().c_str()).saveToFile(path.c_str(), false) != 0)
        return Fail(error, "cannot write " + path);
    viewer.event("render page " + std::to_string(page) + ": " + std::to_string(count)
                 + " boxes in " + path);
    return true;
}

// One command line; false with error when it is wrong.
bool RunCommand(Viewer& viewer, const Words& words, std::string& error)
{
    // Each command checks its word count first and then the document it needs.
    const std::string& command = words[0];
    long long number = 0;
    // "load" only checks its word count: RunViewerScript has already called viewer.loadPlugins
    // before any command runs.
    if (command == "load")
        return NeedWords(words, 1, 1, "load", error);
    if (command == "open") {
        if (!NeedWords(words, 3, 3, "open URL MODEL|pages:N", error))
            return false;
        WordModel model;
        if (!LoadModel(words[2], model, error))
            return false;
        viewer.openDocument(words[1], std::move(model));
        return true;
    }
    if (command == "goto" || command == "scroll") {
        if (!NeedWords(words, 2, 2, "goto N | scroll N", error) || !NeedDocument(viewer, error))
            return false;
        AVDoc doc = viewer.activeDocument();
        if (command == "goto") {
            // goto accepts 0 to pages-1.
            if (!ParseScriptNumber(words[1], 0, static_cast<long long>(doc->model.pages.size()) - 1, number))
                return Fail(error, "no page " + words[1]);
            viewer.goToPage(doc, static_cast<int>(number));
            return true;
        }
        // The scroll amount is signed and added to the current scroll, then the page-view-changed
        // notification fires with the scroll flag.
        if (!ParseScriptNumber(words[1], -100000, 100000, number))
            return Fail(error, "bad scroll amount " + words[1]);
        doc->pageView.scroll += static_cast<int>(number);
        viewer.firePageViewChanged(&doc->pageView, kPageViewChangedScroll);
        return true;
    }
    if (command == "menu")
        return NeedWords(words, 2, 2, "menu NAME", error) && RunMenu(viewer, words[1], error);
    if (command == "button")
        return NeedWords(words, 2, 2, "button NAME", error) && RunButton(viewer, words[1], error);
    if (command == "key")
        return NeedWords(words, 2, 2, "key KEY", error) && RunKey(viewer, words[1], error);
    if (command == "close") {
        if (!NeedWords(words, 1, 1, "close", error) || !NeedDocument(viewer, error))
            return false;
        viewer.closeDocument(viewer.activeDocument());
        return true;
    }
    if (command == "dump") {
        if (!NeedWords(words, 1, 1, "dump", error))
            return false;
        WriteDump(viewer);
        return true;
    }
    if (command == "unload") {
        if (!NeedWords(words, 1, 1, "unload", error))
            return false;
        viewer.unloadPlugins();
        return true;
    }
    // The && order ensures Render runs only with exactly three words and an active document.
    if (command == "render")
        return NeedWords(words, 3, 3, "render PAGE OUT.png", error) && NeedDocument(viewer, error)
               && Render(viewer, words, error);
    return Fail(error, "unknown command " + QuoteText(command));
}

}  // namespace

// isSetting tells a failed setting from a word that is not a setting: it is cleared only when no
// setting name matched, and then the caller treats the line as a command. Empty words give an
// empty name, which matches no setting.
bool ApplySetting(const Words& words, ViewerSettings& settings, bool& isSetting, std::string& error)
{
    const std::string& name = words.empty() ? std::string() : words[0];
    isSetting = true;
    long long number = 0;
    if (name == "plugin") {
        if (!NeedWords(words, 2, 2, "plugin PATH", error))
            return false;
        settings.pluginPaths.push_back(words[1]);
        return true;
    }
    if (name == "plugins-folder") {
        if (!NeedWords(words, 2, 2, "plugins-folder DIR", error))
            return false;
        settings.pluginFolder = words[1];
        return true;
    }
    if (name == "hkcu") {
        if (!NeedWords(words, 2, 2, "hkcu KEYPATH", error))
            return false;
        settings.currentUserKey = words[1];
        return true;
    }
    if (name == "set-version") {
        return NeedWords(words, 2, 2, "set-version M.m", error)
               && (ParseViewerVersion(words[1], settings.major, settings.minor)
                   || Fail(error, "bad version " + words[1]));
    }
    if (name == "handshake-version") {
        // A bad value gives the same usage message as a wrong word count; the value must fit in 32
        // bits.
        if (!NeedWords(words, 2, 2, "handshake-version V", error)
            || !ParseScriptNumber(words[1], 0, 0xFFFFFFFFLL, number))
            return Fail(error, "usage: handshake-version V");
        settings.offeredHandshake = static_cast<ASUns32>(number);
        return true;
    }
    if (name == "missing-table" || name == "table-version") {
        const bool missing = name == "missing-table";
        if (!NeedWords(words, missing ? 2 : 3, missing ? 2 : 3,
                       "missing-table NAME | table-version NAME V", error))
            return false;
        // Only names in the served table list are accepted, so a misspelled table name is an error
        // rather than a switch that does nothing.
        if (!IsHostTableName(words[1]))
            return Fail(error, "no table " + QuoteText(words[1]));
        if (missing) {
            settings.missingTables.insert(words[1]);
            return true;
        }
        if (!ParseScriptNumber(words[2], 0, 0xFFFFFFFFLL, number))
            return Fail(error, "bad version " + words[2]);
        settings.reportedVersions[words[1]] = static_cast<ASUns32>(number);
        return true;
    }
    if (name == "fail") {
        if (!NeedWords(words, 2, 3, "fail FUNC [raise|null|off]", error))
            return false;
        // The mode defaults to raise; "off" removes an earlier fault for that function.
        const std::string mode = words.size() == 3 ? words[2] : "raise";
        if (mode == "off")
            settings.faults.erase(words[1]);
        else if (mode == "raise" || mode == "null")
            settings.faults[words[1]] = mode == "raise" ? FaultMode::Raise : FaultMode::Null;
        else
            return Fail(error, "usage: fail FUNC [raise|null|off]");
        return true;
    }
    isSetting = false;
    return false;
}

// Runs a script line by line against a Viewer built from settings, echoing each line and writing
// any error under it. Settings lines change viewer.settings; viewer.loadPlugins is called before
// every command and again after the last line, so a script of settings alone still reaches it.
// Returns 1 if any line failed, otherwise 0; a failing line does not stop the script.
int RunViewerScript(const ViewerSettings& settings, const std::string& script, std::ostream& out)
{
    Viewer viewer(settings, out);
    int result = 0;
    std::istringstream lines(script);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Drops a trailing carriage return so scripts with CRLF line ends split the same way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Words words;
        const bool split = SplitScriptLine(line, words);
        // Lines that split into no words are skipped without echo; a line with an unclosed quote
        // is still echoed and reported.
        if (split && words.empty())
            continue;
        out << "> " << line << "\n";
        std::string error;
        bool isSetting = false;
        bool ok = split;
        if (!split)
            error = "unclosed quote";
        else if (!ApplySetting(words, viewer.settings, isSetting, error) && !isSetting) {
            // Runs only when the first word matched no setting.
            viewer.loadPlugins();
            ok = RunCommand(viewer, words, error);
        } else {
            // A setting line is ok exactly when ApplySetting left no error.
            ok = error.empty();
        }
        // The error names the 1-based line number.
        if (!ok) {
            out << "  error (line " << lineNumber << "): " << error << "\n";
            result = 1;
        }
    }
    viewer.loadPlugins();
    // The viewer quits after this line: documents close, plug-ins unload.
    out << "= end\n";
    return result;
}
