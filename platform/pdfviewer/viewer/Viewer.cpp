/*
 * Holds the state of the one running viewer, reached through a file-scope pointer that the
 * constructor sets and the destructor clears. Each object handed out is recorded in a handle table
 * with its kind so later calls can be checked, and text atoms are numbered in creation order.
 * openDocument and closeDocument send their notifications to the procedures registered for each
 * selector, and calls into plug-in procedures go through GuardedCall with a label.
 */
#include "Viewer.h"

#include "CurrentUserOverride.h"
#include "GuardedCall.h"
#include "PluginLoader.h"
#include "ScriptText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

Viewer* runningViewer = nullptr;

}  // namespace

Viewer::Viewer(const ViewerSettings& settings_, std::ostream& out_) : settings(settings_), out(out_)
{
    // A second live viewer aborts, since Viewer::current() can name only one.
    if (runningViewer != nullptr) {
        std::fprintf(stderr, "krvviewer: only one viewer may run at a time\n");
        std::abort();
    }
    runningViewer = this;
    addHandle(&menubar, HandleKind::Menubar);
    for (const char* name : {"Extensions", "AboutExtensions"}) {
        menus.push_back(std::make_unique<_t_AVMenu>());
        menus.back()->name = name;
        addHandle(menus.back().get(), HandleKind::Menu);
    }
}

Viewer::~Viewer()
{
    // closeDocument removes each document from the list, so this ends; documents are closed before
    // plug-ins are unloaded so their handlers still get the closing notification.
    while (!documents.empty())
        closeDocument(documents.back().get());
    unloadPlugins();
    plugins.clear();
    // Restored only when loadPlugins actually mapped the key.
    if (currentUserOverridden_)
        RestoreCurrentUser();
    runningViewer = nullptr;
}

Viewer& Viewer::current()
{
    if (runningViewer == nullptr) {
        std::fprintf(stderr, "krvviewer: a host function was called with no viewer running\n");
        std::abort();
    }
    return *runningViewer;
}

void Viewer::event(const std::string& text)
{
    out << "  " << text << "\n";
}

void Viewer::problem(const std::string& text)
{
    problems.push_back(text);
    out << "  problem: " << text << "\n";
}

bool Viewer::isLive(const void* handle, HandleKind kind) const
{
    auto found = handles_.find(handle);
    // A handle counts only if registered under the same kind; a PDDoc pointer passed where an
    // AVDoc is expected fails.
    return handle != nullptr && found != handles_.end() && found->second == kind;
}

FaultMode Viewer::faultFor(const char* function) const
{
    auto found = settings.faults.find(function);
    return found == settings.faults.end() ? FaultMode::None : found->second;
}

ASAtom Viewer::atomFor(const char* text)
{
    ASAtom atom = findAtom(text);
    if (atom != ASAtomNull)
        return atom;
    // Atoms are numbered from 1 in creation order: the first new text gets 1 and is stored at
    // atomNames[0], which atomText relies on.
    atomNames.push_back(text);
    atom = static_cast<ASAtom>(atomNames.size());
    atoms[text] = atom;
    return atom;
}

const char* Viewer::atomText(ASAtom atom) const
{
    return atom == ASAtomNull || atom > atomNames.size() ? nullptr : atomNames[atom - 1].c_str();
}

ASAtom Viewer::findAtom(const char* text) const
{
    auto found = atoms.find(text);
    return found == atoms.end() ? ASAtomNull : found->second;
}

AVMenu Viewer::findMenu(const char* name) const
{
    for (const auto& menu : menus) {
        if (menu->name == name)
            return menu.get();
    }
    return nullptr;
}

AVToolBar Viewer::findToolBar(const char* name) const
{
    for (const auto& toolBar : toolBars) {
        if (toolBar->name == name)
            return toolBar.get();
    }
    return nullptr;
}

void Viewer::notify(ASUns32 selector, const std::string& what,
                    const std::function<void(const ProcSlot&)>& call)
{
    event(what);
    // A handler may register or unregister: call the registrations made before it started.
    std::vector<Registration> registered;
    for (const Registration& r : notifications) {
        if (r.selector == selector)
            registered.push_back(r);
    }
    const std::string handler = "notification " + std::to_string(selector) + " handler";
    for (const Registration& r : registered)
        GuardedCall(handler.c_str(), [&] { call(r.slot); });
}

void Viewer::fireDocOpened(AVDoc doc)
{
    notify(kAVNotifyDocDidOpen, "notify 4 document " + std::to_string(doc->number),
           [doc](const ProcSlot& slot) {
               reinterpret_cast<AVDocDidOpenProc>(slot.proc)(doc, kASErrNone, slot.clientData);
           });
}

void Viewer::fireDocClosing(AVDoc doc)
{
    notify(kAVNotifyDocWillClose, "notify 8 document " + std::to_string(doc->number),
           [doc](const ProcSlot& slot) {
               reinterpret_cast<AVDocWillCloseProc>(slot.proc)(doc, slot.clientData);
           });
}

void Viewer::firePageViewChanged(AVPageView pageView, ASInt16 how)
{
    notify(kAVNotifyPageViewDidChange,
           "notify 14 document " + std::to_string(pageView->doc->number) + " page "
               + std::to_string(pageView->page) + " how " + std::to_string(how),
           [pageView, how](const ProcSlot& slot) {
               reinterpret_cast<AVPageViewDidChangeProc>(slot.proc)(pageView, how, slot.clientData);
           });
}

void Viewer::goToPage(AVDoc doc, int page)
{
    // No notification when the page is already shown; on a change the scroll goes back to 0 before
    // handlers run.
    if (doc->pageView.page == page)
        return;
    doc->pageView.page = page;
    doc->pageView.scroll = 0;
    firePageViewChanged(&doc->pageView, kPageViewChangedPageNum);
}

AVDoc Viewer::openDocument(const std::string& url, WordModel model)
{
    documents.push_back(std::make_unique<AVBaseDocument>());
    AVDoc doc = documents.back().get();
    // The counter only grows, so a number is never reused after a close.
    doc->number = nextDocumentNumber_++;
    doc->model = std::move(model);
    // Back links are set before registration and the open notification so handlers can walk
    // between the document, PDDoc, page view and file.
    doc->pdDoc.view = doc;
    doc->pdDoc.file.url = url;
    doc->pageView.doc = doc;
    addHandle(doc, HandleKind::Document);
    addHandle(&doc->pdDoc, HandleKind::PDDoc);
    addHandle(&doc->pageView, HandleKind::PageView);
    addHandle(&doc->pdDoc.file, HandleKind::File);
    fireDocOpened(doc);
    return doc;
}

void Viewer::closeDocument(AVDoc doc)
{
    // Fired first, while all of the document's handles are still live for the handlers.
    fireDocClosing(doc);
    int references = 0;
    for (const auto& page : doc->pdDoc.pages) {
        references += page.second->references;
        dropHandle(page.second.get());
    }
    // Two pages still held with 1 and 2 references give "document N closed with 3 page
    // references".
    if (references > 0)
        problem("document " + std::to_string(doc->number) + " closed with "
                + std::to_string(references) + " page references");
    if (doc->selection)
        dropHandle(doc->selection.get());
    // Loose selections on this document lose their handles but stay owned in looseSelections.
    for (auto& loose : looseSelections) {
        if (loose->doc == &doc->pdDoc)
            dropHandle(loose.get());
    }
    dropHandle(doc);
    dropHandle(&doc->pdDoc);
    dropHandle(&doc->pageView);
    dropHandle(&doc->pdDoc.file);
    // Ownership moves to the graveyard so a plug-in still holding the pointer does not reach freed
    // memory; the emptied slot is erased below, which makes the previous document the active one.
    for (auto& owned : documents) {
        if (owned.get() == doc)
            graveyard.emplace_back(std::move(owned));
    }
    documents.erase(std::remove(documents.begin(), documents.end(), nullptr), documents.end());
}

bool Viewer::isEnabled(const ProcSlot& slot, const std::string& what)
{
    if (slot.proc == nullptr)
        return true;
    // Starts false, so the item reads as disabled unless the procedure returns and its nonzero
    // result is stored.
    bool enabled = false;
    GuardedCall(what.c_str(), [&] {
        enabled = reinterpret_cast<AVComputeEnabledProc>(slot.proc)(slot.clientData) != 0;
    });
    return enabled;
}

void Viewer::execute(const ProcSlot& slot, const std::string& what)
{
    if (slot.proc != nullptr)
        GuardedCall(what.c_str(), [&] { reinterpret_cast<AVExecuteProc>(slot.proc)(slot.clientData); });
}

void Viewer::loadPlugins()
{
    if (pluginsLoaded_)
        return;
    // Set before loading, so a second call does nothing even when loading reported problems.
    pluginsLoaded_ = true;
    if (!settings.currentUserKey.empty()) {
        unsigned long error = 0;
        currentUserOverridden_ = OverrideCurrentUser(settings.currentUserKey, error);
        // A failed mapping is reported but loading continues without it.
        if (!currentUserOverridden_)
            problem("HKEY_CURRENT_USER not mapped to " + QuoteText(settings.currentUserKey)
                    + ": error " + std::to_string(error));
    }
    LoadPlugins(*this);
}

void Viewer::unloadPlugins()
{
    UnloadPlugins(*this);
}
