#pragma once
// The viewer's document notifications: a document opened (its hit data becomes its highlighter),
// a document closing (its highlighter is deleted) and a page view change (the new page's hits
// are shown).

#include "DocumentHighlighter.h"
#include "ViewerPluginInterface.h"

// The highlighter of the viewer's active document; null when it has none.
CPdfPluginHighlighter* GetActiveHighlighter();

void OnDocOpen(AVDoc document);
void OnDocClose(AVDoc document);
void OnPageChange(AVPageView pageView, ASInt16 how);

// Builds the document's highlighter from hit-data text and enters it in the table (replacing an
// earlier one of the document); null, with the reason logged, when the text is blank, not hit
// data, or holds no hit on the document's pages.
CPdfPluginHighlighter* AddHighlighter(AVDoc document, const char* hitText);

// The procedures registered for the notifications; they never let an exception out.
void DocDidOpenProc(AVDoc document, ASErrorCode error, void* clientData);
void DocWillCloseProc(AVDoc document, void* clientData);
void PageViewDidChangeProc(AVPageView pageView, ASInt16 how, void* clientData);

// The viewer's version (0.0 when the viewer raises).
void GetViewerVersion(int& major, int& minor);
