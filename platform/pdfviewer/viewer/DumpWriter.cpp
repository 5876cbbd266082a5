/*
 * Writes the viewer's state as indented text lines to viewer.out. The order is fixed: version and
 * offered handshake, plug-ins, menus, toolbars and placements, notification counts, documents with
 * their selections, alerts, counters and problems. WriteDump calls the helpers in that order, and
 * each helper reads the Viewer without changing what it stores. The "enabled" columns are not
 * stored values: they are whatever viewer.isEnabled answers for each item's or button's
 * computeEnabled slot at the moment of the dump.
 */
#include "DumpWriter.h"

#include "PluginLoader.h"
#include "ScriptText.h"

#include <cstdio>
#include <map>

namespace {

// Flags print as the words yes/no instead of 1/0, so any value that converts to true, such as a
// set icon, prints "yes".
std::string YesNo(bool value)
{
    return value ? "yes" : "no";
}

// Writes one line per menu and one further-indented line per item, in the order the containers
// hold them; the key column comes from FormatKeyText, so it reads the same way RunKey's "key"
// command parses it.
void WriteMenus(Viewer& viewer)
{
    for (const auto& menu : viewer.menus) {
        viewer.out << "  menu " << QuoteText(menu->name) << "\n";
        for (AVMenuItem item : menu->items) {
            viewer.out << "    item " << QuoteText(item->title) << " name " << QuoteText(item->name)
                       << " key " << FormatKeyText(item->shortcut, item->modifiers) << " icon "
                       << YesNo(item->icon) << " enabled "
                       << YesNo(viewer.isEnabled(item->computeEnabled, "compute-enabled of " + item->name))
                       << "\n";
        }
    }
}

// Writes buttons under each toolbar and then one line per saved toolbar placement. A button's
// external value is streamed as it is, while a placement's external flag goes through YesNo.
void WriteToolBars(Viewer& viewer)
{
    for (const auto& toolBar : viewer.toolBars) {
        viewer.out << "  toolbar " << QuoteText(toolBar->name) << " title "
                   << QuoteText(toolBar->title) << "\n";
        for (AVToolButton button : toolBar->buttons) {
            viewer.out << "    button " << QuoteText(button->name) << " help "
                       << QuoteText(button->helpText) << " external " << button->external
                       << " icon " << YesNo(button->icon) << " enabled "
                       << YesNo(viewer.isEnabled(button->computeEnabled, "compute-enabled of " + button->name))
                       << "\n";
        }
    }
    for (const auto& placement : viewer.toolBarPlacements) {
        const AVToolBarPosition& p = placement.second.record;
        // A placement with no window name prints "none" instead of an empty quoted string; the
        // frame prints as left,top,right,bottom with no spaces, e.g. "0,0,200,30".
        viewer.out << "  toolbar position " << QuoteText(placement.first) << " external "
                   << YesNo(placement.second.external) << " size " << p.size << " inDoc "
                   << p.inDoc << " window "
                   << (placement.second.windowName.empty() ? "none" : QuoteText(placement.second.windowName))
                   << " dock " << p.dockPosition << " stack " << p.stackNum << " offset "
                   << p.offset << " order " << p.order << " frame " << p.windowFrame.left << ","
                   << p.windowFrame.top << "," << p.windowFrame.right << "," << p.windowFrame.bottom
                   << " layout " << p.layout << " hidden " << p.hidden << " windowHidden "
                   << p.windowHidden << "\n";
    }
}

void WriteDocuments(Viewer& viewer)
{
    // The " active" suffix marks only the document whose pointer equals viewer.activeDocument(),
    // so at most one line carries it.
    for (const auto& doc : viewer.documents) {
        viewer.out << "  document " << doc->number << " " << QuoteText(doc->pdDoc.file.url)
                   << " pages " << doc->model.pages.size() << " page " << doc->pageView.page
                   << " scroll " << doc->pageView.scroll
                   << (doc.get() == viewer.activeDocument() ? " active" : "") << "\n";
        // A document without a selection gets this single line and skips the page lookups below,
        // which need a selection to exist.
        if (!doc->selection) {
            viewer.out << "    selection none\n";
            continue;
        }
        const _t_PDTextSelect& s = *doc->selection;
        // Precondition: the selection's page lies within model.pages, and each selected word index
        // lies within that page's words; both are used as indices without checks.
        const ModelPage& page = doc->model.pages[static_cast<size_t>(s.page)];
        viewer.out << "    selection page " << s.page << " by "
                   << (s.selection.byWord ? "word" : "character") << " highlight "
                   << YesNo(doc->highlight) << " shown " << doc->selectionsShown << "\n";
        // Each range prints as offset+length, e.g. offset 3 length 2 gives " 3+2", as the script
        // requested it before clamping.
        viewer.out << "      ranges";
        for (const TextRange& r : s.selection.ranges)
            viewer.out << " " << r.offset << "+" << r.length;
        viewer.out << "\n      words";
        // Each covered word prints as index:text, e.g. 4:"hello", in the ascending order
        // PageSelection keeps.
        for (int w : s.selection.words)
            viewer.out << " " << w << ":" << QuoteText(page.words[static_cast<size_t>(w)].text);
        viewer.out << "\n";
    }
}

// Totals the references still held at dump time: page reference counts summed over every
// document's pages, acquired counts summed over menus, and the exception frames on the chain from
// frameTop. Frames is 0 when no frame is pushed.
void WriteCounters(Viewer& viewer)
{
    int pages = 0;
    for (const auto& doc : viewer.documents) {
        for (const auto& page : doc->pdDoc.pages)
            pages += page.second->references;
    }
    int menus = 0;
    for (const auto& menu : viewer.menus)
        menus += menu->acquired;
    int frames = 0;
    for (ASExceptionFrame* f = viewer.frameTop; f != nullptr; f = f->previous)
        ++frames;
    viewer.out << "  counters pages " << pages << " blocks " << viewer.blocks.size() << " menus "
               << menus << " selections " << viewer.looseSelections.size() << " frames " << frames
               << " raises " << viewer.raises << " callbacks " << viewer.callbacks.size() << "\n";
}

}  // namespace

// The entry point for the script's "dump" command; see the overview for the section order.
void WriteDump(Viewer& viewer)
{
    viewer.out << "  viewer " << viewer.settings.major << "." << viewer.settings.minor
               << " handshake " << HexText(viewer.settings.offeredHandshake) << "\n";
    for (const auto& plugin : viewer.plugins) {
        viewer.out << "  plug-in " << plugin->id.number << " " << QuoteText(plugin->fileName) << " "
                   << PluginStateText(plugin->state);
        if (!plugin->extensionName.empty())
            viewer.out << " name " << QuoteText(plugin->extensionName);
        viewer.out << "\n";
    }
    WriteMenus(viewer);
    WriteToolBars(viewer);
    // Counts registrations per selector in a std::map so they print in ascending selector order,
    // whatever order they were registered in; e.g. selectors 9, 5, 5 print " 5x2 9x1".
    std::map<ASUns32, int> registered;
    for (const auto& r : viewer.notifications)
        ++registered[r.selector];
    viewer.out << "  notifications";
    // With no registrations the line reads "notifications none" rather than ending bare.
    if (registered.empty())
        viewer.out << " none";
    for (const auto& count : registered)
        viewer.out << " " << count.first << "x" << count.second;
    viewer.out << "\n";
    WriteDocuments(viewer);
    viewer.out << "  alerts " << viewer.alerts.size() << "\n";
    for (const std::string& alert : viewer.alerts)
        viewer.out << "    " << QuoteText(alert) << "\n";
    WriteCounters(viewer);
    // Unlike alerts, problem lines are written unquoted.
    viewer.out << "  problems " << viewer.problems.size() << "\n";
    for (const std::string& problem : viewer.problems)
        viewer.out << "    " << problem << "\n";
}
