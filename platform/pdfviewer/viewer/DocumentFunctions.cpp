// Document views, PDF documents, pages and text selections.
#include "HostFunctions.h"

#include <algorithm>
#include <cstring>

namespace {

// A selection of ranges on a page; null when the ranges cover no word.
PDTextSelect MakeSelection(PDPage page, const HiliteEntry* entries, ASInt32 count, bool byWord)
{
    // Entries become ranges in order. The page's number indexes the word model of the view that
    // owns the document, and that number was checked when the page was acquired.
    std::vector<TextRange> ranges;
    for (ASInt32 i = 0; i < count; ++i)
        ranges.push_back({entries[i].offset, entries[i].length});
    const ModelPage& words = page->doc->view->model.pages[static_cast<std::size_t>(page->number)];
    PageSelection selection = byWord ? SelectWords(words, ranges) : SelectCharacters(words, ranges);
    // An empty selection registers nothing and gives null.
    if (selection.words.empty())
        return nullptr;
    Viewer& viewer = Viewer::current();
    // New selections stay loose, owned by the viewer, until AVDocSetSelection moves one into a
    // document or it is destroyed.
    viewer.looseSelections.push_back(std::make_unique<_t_PDTextSelect>());
    PDTextSelect made = viewer.looseSelections.back().get();
    made->doc = page->doc;
    made->page = page->number;
    made->selection = std::move(selection);
    viewer.addHandle(made, HandleKind::TextSelect);
    return made;
}

}  // namespace

PDDoc Host_AVDocGetPDDoc(AVDoc doc)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(doc, HandleKind::Document), kASErrBadHandle);
    // The PDF document and the page view are members of the view, so their handles stay valid as
    // long as the view does.
    return &doc->pdDoc;
}

AVPageView Host_AVDocGetPageView(AVDoc doc)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(doc, HandleKind::Document), kASErrBadHandle);
    return &doc->pageView;
}

AVDoc Host_AVPageViewGetAVDoc(AVPageView pageView)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(pageView, HandleKind::PageView), kASErrBadHandle);
    return pageView->doc;
}

PDPageNumber Host_AVPageViewGetPageNum(AVPageView pageView)
{
    HOST_FAULT_POINT(-1);
    HOST_REQUIRE(Viewer::current().isLive(pageView, HandleKind::PageView), kASErrBadHandle);
    return pageView->page;
}

void Host_AVPageViewGoTo(AVPageView pageView, PDPageNumber page)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(pageView, HandleKind::PageView), kASErrBadHandle);
    // Pages are numbered from 0 up to the model's page count minus one.
    HOST_REQUIRE(page >= 0 && static_cast<std::size_t>(page) < pageView->doc->model.pages.size(),
                 kASErrBadPageNumber);
    viewer.goToPage(pageView->doc, page);
}

ASBool Host_AVDocSetSelection(AVDoc doc, ASAtom type, void* selection, ASBool highlight)
{
    HOST_FAULT_POINT(false);
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(doc, HandleKind::Document), kASErrBadHandle);
    // Only the Text selection type is accepted, and never the null atom.
    HOST_REQUIRE(type == viewer.findAtom("Text") && type != ASAtomNull, kASErrBadParameter);
    PDTextSelect text = static_cast<PDTextSelect>(selection);
    HOST_REQUIRE(viewer.isLive(text, HandleKind::TextSelect), kASErrBadHandle);
    // The selection must come from this document and must not already be its current one.
    HOST_REQUIRE(text->doc == &doc->pdDoc && doc->selection.get() != text, kASErrBadParameter);
    auto& loose = viewer.looseSelections;
    auto owned = std::find_if(loose.begin(), loose.end(),
                              [&](const auto& s) { return s.get() == text; });
    if (owned == loose.end())
        HostRaise(kASErrBadParameter);
    // The old selection's handle is dropped before the move below destroys that selection.
    if (doc->selection)
        viewer.dropHandle(doc->selection.get());
    doc->selection = std::move(*owned);
    loose.erase(owned);
    doc->highlight = highlight != 0;
    viewer.event("selection set on page " + std::to_string(text->page));
    return true;
}

void Host_AVDocShowSelection(AVDoc doc)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(doc, HandleKind::Document), kASErrBadHandle);
    // Without a selection nothing moves. Otherwise the show is counted and the view goes to the
    // selection's page.
    if (!doc->selection)
        return;
    ++doc->selectionsShown;
    viewer.goToPage(doc, doc->selection->page);
}

ASBool Host_AVDocClose(AVDoc doc, ASBool noDialogs)
{
    HOST_FAULT_POINT(false);
    HOST_REQUIRE(Viewer::current().isLive(doc, HandleKind::Document), kASErrBadHandle);
    (void)noDialogs;
    Viewer::current().closeDocument(doc);
    return true;
}

ASInt32 Host_PDDocGetNumPages(PDDoc doc)
{
    HOST_FAULT_POINT(0);
    HOST_REQUIRE(Viewer::current().isLive(doc, HandleKind::PDDoc), kASErrBadHandle);
    return static_cast<ASInt32>(doc->view->model.pages.size());
}

ASFile Host_PDDocGetFile(PDDoc doc)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(doc, HandleKind::PDDoc), kASErrBadHandle);
    return &doc->file;
}

void Host_PDDocClose(PDDoc doc)
{
    HOST_FAULT_POINT_VOID();
    // The handle is checked first, so a bad handle and a valid one raise different codes.
    HOST_REQUIRE(Viewer::current().isLive(doc, HandleKind::PDDoc), kASErrBadHandle);
    // Every PDF document here belongs to its view; closing it from outside is an error.
    HostRaise(kASErrBadParameter);
}

PDPage Host_PDDocAcquirePage(PDDoc doc, PDPageNumber page)
{
    HOST_FAULT_POINT(nullptr);
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(doc, HandleKind::PDDoc), kASErrBadHandle);
    HOST_REQUIRE(page >= 0 && static_cast<std::size_t>(page) < doc->view->model.pages.size(),
                 kASErrBadPageNumber);
    // There is one page record per number, shared by every acquirer through a reference count. It
    // is made and registered on the first acquire.
    std::unique_ptr<_t_PDPage>& slot = doc->pages[page];
    if (!slot) {
        slot = std::make_unique<_t_PDPage>();
        slot->doc = doc;
        slot->number = page;
        viewer.addHandle(slot.get(), HandleKind::Page);
    }
    ++slot->references;
    return slot.get();
}

void Host_PDPageRelease(PDPage page)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(page, HandleKind::Page), kASErrBadHandle);
    // Example: after two acquires, the first release leaves 1. The second release drops the handle
    // and erases the map entry, which destroys the record.
    if (--page->references > 0)
        return;
    viewer.dropHandle(page);
    page->doc->pages.erase(page->number);
}

// Entries are character offsets and lengths here. The word variant below reads them as word
// indexes.
PDTextSelect Host_PDTextSelectCreatePageHilite(PDPage page, const HiliteEntry* entries,
                                               ASInt32 count)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(page, HandleKind::Page), kASErrBadHandle);
    // Zero entries may come with a null pointer, but then no word is covered and the result is
    // null.
    HOST_REQUIRE(count >= 0 && (entries != nullptr || count == 0), kASErrBadParameter);
    return MakeSelection(page, entries, count, false);
}

PDTextSelect Host_PDTextSelectCreateWordHilite(PDPage page, const HiliteEntry* entries,
                                               ASInt32 count)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(Viewer::current().isLive(page, HandleKind::Page), kASErrBadHandle);
    HOST_REQUIRE(count >= 0 && (entries != nullptr || count == 0), kASErrBadParameter);
    return MakeSelection(page, entries, count, true);
}

void Host_PDTextSelectDestroy(PDTextSelect selection)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(selection, HandleKind::TextSelect), kASErrBadHandle);
    viewer.dropHandle(selection);
    // The record stays owned until the lines below release it, so its document can still be read.
    AVDoc doc = selection->doc->view;
    // A document owns its current selection, and any other selection is in the loose list.
    if (doc->selection.get() == selection) {
        doc->selection.reset();
        return;
    }
    auto& loose = viewer.looseSelections;
    loose.erase(std::remove_if(loose.begin(), loose.end(),
                               [&](const auto& s) { return s.get() == selection; }),
                loose.end());
}
