#pragma once
// What the browser helper does with a navigation to a "#xml" link: fetches the link's hit data
// under the plug-in options' policy and, when the hit-data reader accepts it, adds the link with
// "#data=" and the percent-encoded data to the URL hand-off table for the viewer plug-in.

// url: the navigation's URL. Nothing is recorded when the fetch fails or the answer is not hit
// data (an error page, any other text).
void HandlePdfUrl(const wchar_t* url);
