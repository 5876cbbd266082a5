#pragma once
// URLs with the parts DUrl::split gives them, shared by the split tests and the comparison with
// the system's URL parser.

struct UrlSplitCase {
    const char* url;
    int result;
    const char* scheme;
    const char* host;
    const char* port;
    const char* path;
};

const UrlSplitCase kUrlSplitCases[] = {
    {"http://h:81/a/b?q=1", 0, "http://", "h", ":81", "/a/b?q=1"},
    {"http://h", 0, "http://", "h", "", ""},
    {"https://www.example.com/", 0, "https://", "www.example.com", "", "/"},
    {"HTTP://Host.Example:8080/x/y.xml", 0, "HTTP://", "Host.Example", ":8080", "/x/y.xml"},
    {"http://h:65535/", 0, "http://", "h", ":65535", "/"},
    {"http://h:1", 0, "http://", "h", ":1", ""},
    // The authority ends at '?' and '#': the host is evil.example, not a *.trusted.com name.
    {"http://evil.example?.trusted.com/h.xml", 0, "http://", "evil.example", "", "?.trusted.com/h.xml"},
    {"http://evil.example#.trusted.com/h.xml", 0, "http://", "evil.example", "", "#.trusted.com/h.xml"},
    {"http://h?q=/x", 0, "http://", "h", "", "?q=/x"},
    {"http://h:81?q", 0, "http://", "h", ":81", "?q"},
    // User information is no part of the host.
    {"x://u:p@h/", 0, "x://", "h", "", "/"},
    {"http://www.trusted.com@evil.example/h.xml", 0, "http://", "evil.example", "", "/h.xml"},
    {"http://user@h/p@q", 0, "http://", "h", "", "/p@q"},
    {"http://h/a:b", 0, "http://", "h", "", "/a:b"},
    // Authorities that parsers read differently name no host.
    {"http://evil.example\\.trusted.com/h.xml", -1, "", "", "", ""},
    {"http://a@b@evil.example:8080/", -1, "", "", "", ""},
    {"http://trusted.com@@evil.example/", -1, "", "", "", ""},
    // Ports that are no number of 0 to 65535 make the URL invalid.
    {"http://h:/a", -1, "", "", "", ""},
    {"http://h:", -1, "", "", "", ""},
    {"http://h:8o/a", -1, "", "", "", ""},
    {"http://h:80x", -1, "", "", "", ""},
    {"http://h:-1/", -1, "", "", "", ""},
    {"http://h:65536/", -1, "", "", "", ""},
    {"http://h:99999999999999999999999/", -1, "", "", "", ""},
    {"http://u:p@h:x/", -1, "", "", "", ""},
    {"http://[::1]:80/", -1, "", "", "", ""},
    // No URL at all.
    {"", -1, "", "", "", ""},
    {"h/a", -1, "", "", "", ""},
    {"C:\\x", -1, "", "", "", ""},
    {"http:/h", -1, "", "", "", ""},
    {"1http://h", -1, "", "", "", ""},
    // Letters may be missing; the host may be empty.
    {"://h/a", 0, "://", "h", "", "/a"},
    {"http:///a", 0, "http://", "", "", "/a"},
};
