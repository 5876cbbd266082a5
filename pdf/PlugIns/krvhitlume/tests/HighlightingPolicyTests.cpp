#include "HighlightingPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PolicyOptions {
    bool web = true;
    bool domain = true;
    bool crossDomain = false;
    std::vector<std::string> servers;
};

const PolicyOptions kDefaults;
const PolicyOptions kWebOff {false, true, false, {}};
const PolicyOptions kDomainOff {true, false, false, {}};

PolicyOptions CrossDomain(std::vector<std::string> servers)
{
    return PolicyOptions {true, true, true, std::move(servers)};
}

struct PolicyCase {
    const char* what;
    const char* documentUrl;
    const char* xmlUrl;
    PolicyOptions options;
    HighlightingPolicyVerdict verdict;
    // The log lines, each ended by '\n'.
    const char* log;
};

std::string Decide(const PolicyCase& c, HighlightingPolicyVerdict& verdict)
{
    DWStringList servers;
    for (const std::string& server : c.options.servers)
        servers.append(server.c_str());
    HighlightingPolicySettings settings;
    settings.allowWebHighlighting = c.options.web;
    settings.allowWithinDomain = c.options.domain;
    settings.allowCrossDomain = c.options.crossDomain;
    settings.allowedServers = &servers;
    DStringList lines;
    verdict = DecideHighlightingPolicy(settings, c.documentUrl, c.xmlUrl, lines);
    std::string log;
    for (int i = 0; i < lines.count(); ++i)
        log += std::string(lines.item(i)) + "\n";
    return log;
}

const char* const kWebDoc = "http://www.example.com/docs/a.pdf";
const char* const kLocalDoc = "file:///C:/docs/a.pdf";

const PolicyCase kCases[] = {
    // 1: the hit-file URL itself.
    {"javascript", kWebDoc, "javascript:alert(1)", kDefaults, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 2 (0x2)\n"},
    {"javascript after blanks", kWebDoc, "http://www.example.com/x?JavaScript  :1", kDefaults, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 2 (0x2)\n"},
    {"user information", kWebDoc, "http://user:pw@www.example.com/h.xml", kDefaults, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 16 (0x10)\n"},
    {"not a web URL", kWebDoc, "gopher://www.example.com/h.xml", kDefaults, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 4 (0x4)\n"},
    {"bad port", kWebDoc, "http://www.example.com:x1/h.xml", kDefaults, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 32 (0x20)\n"},
    {"long-path prefix before a web hit URL", kWebDoc, "\\\\?\\http://www.example.com/h.xml", kDefaults,
     PolicyRejectedHitUrl, "Highlighting request rejected (1) 64 (0x40)\n"},
    {"long-path prefix before a localhost hit URL", kLocalDoc, "\\\\?\\http://localhost/h.xml", kDefaults,
     PolicyRejectedHitUrl, "Highlighting request rejected (1) 64 (0x40)\n"},
    {"hit host with a leading dot", kWebDoc, "http://.www.example.com/h.xml", kDomainOff, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 32 (0x20)\n"},
    {"hit host in brackets", kWebDoc, "http://[www.example.com]/h.xml", kDomainOff, PolicyRejectedHitUrl,
     "Highlighting request rejected (1) 32 (0x20)\n"},
    {"hit host with a leading dot in the document's domain", kWebDoc, "http://.hits.example.com/h.xml", kDefaults,
     PolicyRejectedHitUrl, "Highlighting request rejected (1) 32 (0x20)\n"},
    {"document host in a variant spelling", "http://.www.example.com/a.pdf", "http://www.example.com/h.xml",
     kDomainOff, PolicyRejectedServer, "Highlighting request rejected (2)\n"},
    {"rejection flags come before the localhost exemption", kLocalDoc, "http://localhost/h.xml?a@b", kDefaults,
     PolicyRejectedHitUrl, "Highlighting request rejected (1) 16 (0x10)\n"},

    // 3: web highlighting off.
    {"web off", kWebDoc, "http://www.example.com/h.xml", kWebOff, PolicyRejectedWeb,
     "Highlighting request rejected (3) http://www.example.com/docs/a.pdf\n"},
    {"web off, user information of the document masked", "http://u:secret@www.example.com/a.pdf",
     "http://www.example.com/h.xml", kWebOff, PolicyRejectedWeb,
     "Highlighting request rejected (3) http://********@www.example.com/a.pdf\n"},

    // Same server and same domain.
    {"same server, case and port ignored", kWebDoc, "http://WWW.Example.COM:8080/h.xml", kDomainOff, PolicyAllowed, ""},
    {"same server over https", kWebDoc, "https://www.example.com/h.xml", kDomainOff, PolicyAllowed, ""},
    {"same domain on", kWebDoc, "http://hits.example.com/h.xml", kDefaults, PolicyAllowed, ""},
    {"same domain off", kWebDoc, "http://hits.example.com/h.xml", kDomainOff, PolicyRejectedServer,
     "Highlighting request rejected (2)\n"},
    {"country domain: three labels agree", "http://www.example.co.uk/a.pdf", "http://hits.example.co.uk/h.xml",
     kDefaults, PolicyAllowed, ""},
    {"country domain: third label differs", "http://www.a.co.uk/a.pdf", "http://www.b.co.uk/h.xml", kDefaults,
     PolicyRejectedServer, "Highlighting request rejected (2)\n"},
    {"two labels are no domain", "http://example.com/a.pdf", "http://hits.example.com/h.xml", kDefaults,
     PolicyRejectedServer, "Highlighting request rejected (2)\n"},
    {"IP addresses are no domain", "http://10.0.0.1/a.pdf", "http://10.0.0.2/h.xml", kDefaults,
     PolicyRejectedServer, "Highlighting request rejected (2)\n"},
    {"another server", kWebDoc, "http://hits.other.org/h.xml", kDefaults, PolicyRejectedServer,
     "Highlighting request rejected (2)\n"},

    // Cross-domain servers, in list order.
    {"cross-domain off ignores the list", kWebDoc, "http://hits.other.org/h.xml", PolicyOptions {true, true, false, {"hits.other.org"}},
     PolicyRejectedServer, "Highlighting request rejected (2)\n"},
    {"cross-domain exact", kWebDoc, "http://hits.other.org/h.xml", CrossDomain({"a.net", "hits.other.org", "b.net"}),
     PolicyAllowed, "a.net...\nhits.other.org...\nOK\n"},
    {"cross-domain entry in other case", kWebDoc, "http://hits.other.org/h.xml", CrossDomain({"HITS.Other.ORG"}),
     PolicyAllowed, "HITS.Other.ORG...\nOK\n"},
    {"cross-domain entry as a URL", kWebDoc, "http://hits.other.org/h.xml", CrossDomain({"https://hits.other.org/x/"}),
     PolicyAllowed, "https://hits.other.org/x/...\nOK\n"},
    {"cross-domain wildcard", kWebDoc, "http://hits.other.org/h.xml", CrossDomain({"*.other.org"}), PolicyAllowed,
     "*.other.org...\n"},
    {"cross-domain wildcard is case-sensitive", kWebDoc, "http://HITS.OTHER.ORG/h.xml", CrossDomain({"*.other.org"}),
     PolicyRejectedServer, "*.other.org...\nHighlighting request rejected (2)\n"},
    {"cross-domain question mark", kWebDoc, "http://hits1.other.org/h.xml", CrossDomain({"hits?.other.org"}),
     PolicyAllowed, "hits?.other.org...\n"},
    {"cross-domain no match", kWebDoc, "http://hits.other.org/h.xml", CrossDomain({"other.org", "*.other.net"}),
     PolicyRejectedServer, "other.org...\n*.other.net...\nHighlighting request rejected (2)\n"},
    {"cross-domain with web off", kWebDoc, "http://hits.other.org/h.xml",
     PolicyOptions {false, true, true, {"hits.other.org"}}, PolicyRejectedWeb,
     "Highlighting request rejected (3) http://www.example.com/docs/a.pdf\n"},

    // The localhost exemption: for local documents only.
    {"localhost from a local file, web off", kLocalDoc, "http://localhost:8080/h.xml", kWebOff, PolicyAllowed, ""},
    {"LOCALHOST from a local path, web off", "C:\\docs\\a.pdf", "http://LOCALHOST/h.xml", kWebOff, PolicyAllowed, ""},
    {"127.0.0.1 from a localhost document, web off", "http://localhost/a.pdf", "https://127.0.0.1/h.xml", kWebOff,
     PolicyAllowed, ""},
    {"localhost from a web document, web off", kWebDoc, "http://localhost/h.xml", kWebOff, PolicyRejectedWeb,
     "Highlighting request rejected (3) http://www.example.com/docs/a.pdf\n"},
    {"127.0.0.1 from a web document", kWebDoc, "http://127.0.0.1:8080/h.xml", kDefaults, PolicyRejectedServer,
     "Highlighting request rejected (2)\n"},
    {"localhost from a web document through the list", kWebDoc, "http://localhost/h.xml", CrossDomain({"localhost"}),
     PolicyAllowed, "localhost...\nOK\n"},
    {"127.0.0.2 is no localhost", kLocalDoc, "http://127.0.0.2/h.xml", kWebOff, PolicyRejectedWeb,
     "Highlighting request rejected (3) file:///C:/docs/a.pdf\n"},
    {"localhost from a UNC document", "\\\\server\\share\\a.pdf", "http://localhost/h.xml", kWebOff, PolicyRejectedWeb,
     "Highlighting request rejected (3) \\\\server\\share\\a.pdf\n"},

    // Hit files on disk: only for local file documents, never on a server.
    {"file URL from a local file, web off", kLocalDoc, "file:///C:/hits/h.xml", kWebOff, PolicyAllowed, ""},
    {"drive path from a drive path", "C:\\docs\\a.pdf", "C:\\hits\\h.xml", kDefaults, PolicyAllowed, ""},
    {"a path with '@' is no user information on disk", kLocalDoc, "C:\\Users\\me@corp\\h.xml", kDefaults,
     PolicyAllowed, ""},
    {"file URL with a drive after two slashes", kLocalDoc, "file://C:/hits/h.xml", kDefaults, PolicyAllowed, ""},
    {"file URL from a web document", kWebDoc, "file:///C:/hits/h.xml", kDefaults, PolicyRejectedFile,
     "Highlighting request rejected (4) file:///C:/hits/h.xml\n"},
    {"drive path from a web document", kWebDoc, "C:\\hits\\h.xml", CrossDomain({"*"}), PolicyRejectedFile,
     "Highlighting request rejected (4) C:\\hits\\h.xml\n"},
    {"file URL from a localhost document", "http://localhost/a.pdf", "file:///C:/hits/h.xml", kDefaults,
     PolicyRejectedFile, "Highlighting request rejected (4) file:///C:/hits/h.xml\n"},
    {"UNC hit file", kLocalDoc, "\\\\server\\share\\h.xml", kDefaults, PolicyRejectedFile,
     "Highlighting request rejected (4) \\\\server\\share\\h.xml\n"},
    {"UNC hit file with slashes", kLocalDoc, "//server/share/h.xml", kDefaults, PolicyRejectedFile,
     "Highlighting request rejected (4) //server/share/h.xml\n"},
    {"long-path UNC hit file", kLocalDoc, "\\\\?\\UNC\\server\\share\\h.xml", kDefaults, PolicyRejectedFile,
     "Highlighting request rejected (4) \\\\?\\UNC\\server\\share\\h.xml\n"},
    {"file URL naming a server", kLocalDoc, "file://server/share/h.xml", kDefaults, PolicyRejectedFile,
     "Highlighting request rejected (4) file://server/share/h.xml\n"},
    {"file URL with five slashes", kLocalDoc, "file://///server/share/h.xml", kDefaults, PolicyRejectedFile,
     "Highlighting request rejected (4) file://///server/share/h.xml\n"},
    {"local hit file from a UNC document", "\\\\server\\share\\a.pdf", "C:\\hits\\h.xml", kDefaults,
     PolicyRejectedFile, "Highlighting request rejected (4) C:\\hits\\h.xml\n"},
    {"local hit file from a file URL naming a server", "file://server/share/a.pdf", "C:\\hits\\h.xml", kDefaults,
     PolicyRejectedFile, "Highlighting request rejected (4) C:\\hits\\h.xml\n"},
};

TEST(HighlightingPolicy, DecidesEachCaseWithItsLogLines)
{
    for (const PolicyCase& c : kCases) {
        HighlightingPolicyVerdict verdict = PolicyAllowed;
        const std::string log = Decide(c, verdict);
        EXPECT_EQ(verdict, c.verdict) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST(HighlightingPolicy, LocalFilesAndLocalDocuments)
{
    struct {
        const char* text;
        bool localFile;
        bool localDocument;
    } const cases[] = {
        {"file:///C:/docs/a.pdf", true, true},
        {"file://C:/docs/a.pdf", true, true},
        {"C:\\docs\\a.pdf", true, true},
        {"\\\\?\\C:\\docs\\a.pdf", true, true},
        {"file://server/share/a.pdf", false, false},
        {"\\\\server\\share\\a.pdf", false, false},
        {"//server/share/a.pdf", false, false},
        {"http://localhost:81/a.pdf", false, true},
        {"https://127.0.0.1/a.pdf", false, true},
        {"http://127.0.0.2/a.pdf", false, false},
        {"http://www.example.com/a.pdf", false, false},
    };
    for (const auto& c : cases) {
        const Utilities::Url url(c.text);
        EXPECT_EQ(NamesLocalFile(c.text, url), c.localFile) << c.text;
        EXPECT_EQ(IsLocalDocument(c.text, url), c.localDocument) << c.text;
    }
}

TEST(HighlightingPolicy, ServerConfirmations)
{
    struct {
        const char* answer;
        bool confirms;
    } const cases[] = {
        {"YesLumivex", true},
        {"yeslumivex", true},
        {"<html><body>YESLUMIVEX</body></html>", true},
        {"NoThanks", false},
        {"Yes Lumivex", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfirmsHitData(DString(c.answer)), c.confirms) << c.answer;
}

} // namespace
