/*
 * Maps engine result codes and file type ids to fixed English display texts through two switch
 * tables. Each returned pointer is a string literal with static storage, so callers may keep it
 * for as long as they like and must not modify or free it. Neither function fails: an unlisted
 * code yields "Other error" and an unlisted type id yields a single blank, so callers can print
 * the result without a null check.
 */
#include "EngineErrors.h"

// Result codes are sparse. 4, 8 and 12 have no text, and neither does any code from 24 through
// 111, so each of those returns the default. ReportEngineError and FormatEngineErrorLine call this
// only when their own message is null or empty.
const char* EngineErrorText(int code)
{
    switch (code) {
    // The code 1 text ends in one blank and the code 3 text ends in two. Those blanks are part of
    // the returned text, so anything appended directly follows after them, and
    // FormatEngineErrorLine adds its own separator on top.
    case 1:
        return "Unable to access index ";
    case 2:
        return "There may not be enough space to update index.  Continue anyway?";
    case 3:
        return "Unable to open temporary file.  ";
    case 5:
        return "Index built by incompatible version of Korvane";
    case 6:
        return "Index corrupt because indexing was interrupted.";
    case 7:
        return "Unable to create or access directory";
    case 9:
        return "Unable to access input file";
    case 10:
        return "The file is corrupt";
    case 11:
        return "Index is full";
    case 13:
        return "Operation timed out";
    case 14:
        return "Unable to create index";
    case 15:
        return "Unable to commit changes to index";
    case 16:
        return "The file was not found in the index";
    case 17:
        return "The file is encrypted";
    case 18:
        return "Invalid API parameters passed to Korvane Ostiva";
    case 19:
        return "The data source threw an exception";
    case 20:
        return "Filename is blank";
    case 21:
        return "File contains no data";
    case 22:
        return "A handle passed to a Korvane API function was invalid";
    case 23:
        return "Index merge halted due to a conflict between ranges of document ids among the indexes being merged";
    // Above 23 the listed codes resume at 112 and stay thinly spread; for example 113 to 115, 118,
    // 119 and 121 have no case and return "Other error".
    case 112:
        return "Search halted due to low memory available on system";
    case 116:
        return "Syntax error in search request";
    case 117:
        return "The search request contained no text";
    case 120:
        return "Search found more files than the limit for the search job";
    case 122:
        return "No files retrieved in search";
    case 135:
        return "Search request was too long";
    case 137:
        return "Too many words retrieved in index";
    case 143:
        return "Unable to write output file";
    case 159:
        return "Disk full -- indexing halted";
    case 162:
        return "Index is corrupt";
    case 177:
        return "Access to the index was denied";
    case 178:
        return "The operation was cancelled";
    // Codes 201 through 221 form the one dense run above 200: every value in it has its own text.
    case 201:
        return "Unable to connect to data source during indexing";
    case 202:
        return "Unable to to access cached document in index";
    case 203:
        return "Indexing operation could not complete due to an error accessing the index";
    case 204:
        return "Out of memory";
    case 205:
        return "Unknown Exception";
    case 206:
        return "An item stored inside a container format could not be extracted due to data corruption";
    case 207:
        return "An item stored inside a container format could not be extracted due to encryption";
    case 208:
        return "A container could be be processed due to an unsupported file format";
    case 209:
        return "One or more input indexes for a merge are not compatible with the target index";
    case 210:
        return "The ICU library could not be initialized";
    case 211:
        return "The CMAP files (needed for some PDF files) are missing";
    case 212:
        return "The stemming rules are missing";
    case 213:
        return "The alphabet file is missing";
    case 214:
        return "The WordNet theaurus is missing";
    case 215:
        return "The user thesaurus file is missing";
    case 216:
        return "The text fields file is missing";
    case 217:
        return "The file type table file is missing";
    case 218:
        return "The file segmentation rules file is missing";
    case 219:
        return "The noise word file is missing";
    // 220 and 221 are the last codes with a text. Any code above 221, and any zero or negative
    // code, reaches the default.
    case 220:
        return "The crypto-enabled PDF file parser kvv_pdfcrypto could not be loaded";
    case 221:
        return "The Rar file parser kvv_rar could not be loaded";
    default:
        return "Other error";
    }
}

// Type ids start at 201, so any id below that, including zero and negative ids, returns the single
// blank rather than an empty string. Several ids share one name, so a name cannot be turned back
// into a unique id.
const char* EngineFileTypeName(int typeId)
{
    switch (typeId) {
    case 201:
        return "Ami Pro";
    case 202:
        return "Ansi";
    case 203:
        return "Ascii";
    // 204 and 207 share one name, as do the groups 206/263/336 and 209/216/228/254 further down. A
    // caller that must tell such ids apart has to keep the id itself.
    case 204:
    case 207:
        return "Binary";
    case 205:
        return "Office";
    case 206:
    case 263:
    case 336:
        return "XBase";
    case 208:
        return "Hypertext";
    case 209:
    case 216:
    case 228:
    case 254:
        return "Microsoft Word";
    case 210:
        return "Microsoft Works";
    case 211:
        return "Multimate";
    case 212:
        return "RTF";
    case 213:
        return "WordStar 2000";
    // 214 and 221, 220 and 235, and 223 and 245 are further pairs that return the same name.
    case 214:
    case 221:
        return "WordStar";
    case 215:
        return "Word for DOS";
    case 217:
        return "Microsoft Word 6.0";
    case 218:
        return "WordPerfect 4.2";
    case 219:
        return "WordPerfect 5";
    case 220:
    case 235:
        return "WordPerfect";
    case 222:
        return "XyWrite";
    case 223:
    case 245:
        return "ZIP";
    case 224:
        return "Document Summary";
    case 225:
        return "Microsoft Excel 5";
    case 226:
        return "HTML";
    case 227:
        return "PDF";
    case 229:
        return "Microsoft Excel 97-2003";
    case 230:
        return "Microsoft PowerPoint";
    case 231:
        // 226 and 231 are distinct ids with distinct texts: the text for 231 carries a trailing
        // asterisk, so comparing names still tells them apart.
        return "HTML*";
    case 232:
    case 257:
        return "Database Record";
    case 233:
        return "Segmented Text";
    case 234:
        return "XML";
    case 236:
        return "Unicode";
    case 237:
        return "Eudora Message";
    case 238:
        return "UTF-8";
    case 239:
        return "DjVu";
    case 240:
        return "Outlook Express Message";
    case 241:
        return "MIME file (Korvane 6.4 and earlier)";
    case 242:
        return "Text";
    case 243:
        return "MBOX Archive (Korvane 7.50 and earlier)";
    case 244:
    // 244 and 249 share a name, as do 232 and 257 above.
    case 249:
        return "Filtered Binary";
    case 246:
        return "Outlook MSG";
    case 247:
        return "TreePad HJT";
    case 248:
        return "PFS Write";
    case 250:
        return "Microsoft DocFile";
    case 251:
        return "Music/Video";
    case 252:
        return "Data";
    case 253:
        return "MIME file (email or MHT)";
    // 255 and 256 have no case here, and neither have 262 and 264 below, so all four return the
    // blank.
    case 258:
        return "Microsoft Excel 2003 XML";
    case 259:
        return "Microsoft Word 2003 XML";
    case 260:
        return "OpenOffice Document";
    case 261:
    // 261, 333 and 334 share one name; so do 288 and 335, and 318 and 354.
    case 333:
    case 334:
        return "Comma-Separated Values (CSV)";
    case 265:
        return "IFilter";
    case 266:
        return "GZIP Archive";
    case 267:
        return "Excel 4";
    case 268:
        return "Word 2007";
    case 269:
        return "Excel 2007";
    case 270:
        return "PowerPoint 2007";
    case 271:
        return "TNEF message";
    case 272:
        return "Microsoft XPS";
    case 273:
        return "Windows Metafile Format";
    case 274:
        return "Enhanced Metafile Format";
    case 275:
        return "TAR Archive";
    // 276 has no case and returns the blank.
    case 277:
        return "Excel 2";
    case 278:
        return "Excel 3";
    case 279:
        return "MBOX Archive";
    case 280:
        return "Lotus 123";
    case 281:
        return "Microsoft Works WPS 4/5";
    case 282:
        return "Microsoft Works WPS 6/7/8/9";
    case 283:
        return "Quattro Pro";
    case 284:
        return "Quattro Pro (1-8)";
    case 285:
        return "Outlook MSG Container";
    case 286:
        return "MIME Container";
    case 287:
        return "PDF with attachments";
    case 288:
    case 335:
        return "Microsoft Access";
    case 289:
        return "Flash SWF";
    case 290:
        return "RAR Archive";
    case 291:
        return "No Content";
    case 292:
        return "Excel 2007 XLSB";
    // 293 has no case and returns the blank.
    case 294:
        return "Framemaker MIF";
    case 295:
        return "Microsoft Word 2.0";
    case 296:
        return "Windows Media File";
    case 297:
        return "MP3 File";
    case 298:
        return "QuickTime File";
    case 299:
        return "MP4 File";
    case 300:
        return "M4A File";
    case 301:
        return "MPG File";
    case 302:
        return "JPEG Image";
    case 303:
        return "TIFF Image";
    case 304:
        return "Microsoft Document Imaging";
    case 305:
        return "GIF Image";
    case 306:
        return "PNG Image";
    // 307 has no case and returns the blank.
    case 308:
        return "CAB Archive";
    case 309:
        return "Korvane Index File";
    case 310:
        return "HTML Help File";
    case 311:
        return "True Type Font File";
    case 312:
        return "WAV Sound File";
    case 313:
        return "BMP Image";
    case 314:
        return "Animation File";
    case 315:
        return "Visio";
    case 316:
        return "Ichitaro";
    case 317:
        return "SolidWorks CAD file";
    case 318:
    case 354:
        return "Unigraphics CAD file";
    case 319:
        return "AutoCAD DWG file";
    case 320:
        return "AutoCAD DWF file";
    case 321:
        return "AutoCAD DXF file";
    case 322:
        return "Visio 2003 XML";
    case 323:
        return "Microsoft Word 1.0";
    case 324:
        return "Outlook PST";
    case 325:
        return "Microsoft Office Theme Data";
    case 326:
        return "MIDI File";
    case 327:
        return "Outlook Express";
    case 328:
        return "Microsoft PowerPoint 4";
    case 329:
        return "Microsoft PowerPoint 95";
    case 330:
        return "Microsoft PowerPoint 3";
    case 331:
        return "Ichitaro (5-7)";
    case 332:
        return "OLE Data MSO object";
    case 337:
        return "Microsoft OneNote 2003";
    case 338:
        return "Microsoft OneNote 2007";
    case 339:
        return "Microsoft OneNote 2010";
    case 340:
        return "JPEG XR";
    case 341:
        return "Windows Executable";
    case 342:
        return "ELF Executable";
    case 343:
        return "iCalendar";
    case 344:
        return "Microsoft Publisher";
    case 345:
        return "Microsoft Photo Editor";
    case 346:
        return "Photoshop Image";
    case 347:
        return "CALS metadata (MIL-STD-1840C)";
    case 348:
        return "Apple iWork 2009";
    case 349:
        return "Apple Pages 2009";
    case 350:
        return "Apple Numbers 2009";
    case 351:
        return "Apple Keynote 2009";
    case 352:
        return "Microsoft Visio 2013";
    case 353:
        return "SASF file";
    case 355:
        return "Microsoft OneNote Online";
    case 356:
        return "OpenOffice Text Document";
    case 357:
        return "OpenOffice Spreadsheet Document";
    case 358:
        return "OpenOffice Presentation Document";
    // 359 has no case; the listed ids resume at 360.
    case 360:
        return "Icon";
    case 361:
        return "Hancom HWP";
    case 362:
        return "Hancom HWP 97-3.x";
    case 363:
        return "VBA Project";
    case 364:
        return "Hancom HWPX";
    case 365:
        return "AIFF Sound File";
    case 366:
        return "FLAC Sound File";
    case 367:
        return "OGG Sound File";
    case 368:
        return "HEIF Image";
    case 369:
        return "APE Sound File";
    case 370:
        return "WebP Image";
    // 372 is the highest listed id, so any larger id returns the blank.
    case 371:
        return "JSON";
    case 372:
        return "JSON Table";
    // The default is one space character, not an empty string, so a test for an empty text such as
    // IsEmptyText sees it as non-empty.
    default:
        return " ";
    }
}
