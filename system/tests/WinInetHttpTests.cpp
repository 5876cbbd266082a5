/*
 * Tests the WinInet wrapper: the table and lookup that name WinInet error codes, how a
 * CInternetHandle records and logs an error and keeps it, how security flags are kept or added to
 * a live request handle, and how CUrlComponents splits a URL. The error tests read the handle's
 * text and the first captured log line, which LogCapture gathers into a TestFolder. The security
 * flag test builds a real session, connection and request chain and sends nothing, so nothing
 * needs to listen on the port.
 */
#include "WinInetHttp.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts the wide text through DString so it can be compared with narrow std::string prefixes.
std::string Utf8(const DWString& text)
{
    return DString(text.str()).str();
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so it gives false rather than reading past
    // its end.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST(InternetErrorNames, TableHoldsTheThreeRangesInOrder)
{
    int rows = 0;
    int previous = 0;
    // The table ends at the first row whose name is null; that row is not counted.
    for (const InternetErrorName* row = InternetErrorNames(); row->name; ++row, ++rows) {
        const int code = row->code;
        // Codes 12034–12035 and 12044–12149 fall in the gaps and must not appear.
        EXPECT_TRUE((code >= 12001 && code <= 12033) || (code >= 12036 && code <= 12043) ||
                    (code >= 12150 && code <= 12156))
            << code;
        // Strictly rising codes rule out duplicates and keep the three ranges in order.
        EXPECT_GT(code, previous);
        previous = code;
    }
    // 33 codes (12001–12033) plus 8 (12036–12043) plus 7 (12150–12156) make 48, so every code in
    // each range has exactly one row.
    EXPECT_EQ(rows, 48);

    const struct {
        int code;
        const char* name;
    } cases[] = {
        {12001, "ERROR_INTERNET_OUT_OF_HANDLES"},
        {12002, "ERROR_INTERNET_TIMEOUT"},
        {12029, "ERROR_INTERNET_CANNOT_CONNECT"},
        {12033, "ERROR_INTERNET_INVALID_PROXY_REQUEST"},
        {12036, "ERROR_INTERNET_HANDLE_EXISTS"},
        {12037, "ERROR_INTERNET_SEC_CERT_DATE_INVALID"},
        {12043, "ERROR_INTERNET_POST_IS_NON_SECURE"},
        {12150, "ERROR_HTTP_HEADER_NOT_FOUND"},
        {12156, "ERROR_HTTP_REDIRECT_FAILED"},
        {0, ""},
        {12034, ""},
        {12035, ""},
        {12044, ""},
        {12045, ""},
        {12149, ""},
        {12157, ""},
    };
    // Unknown codes, including 0 and the codes on either side of each gap, must give an empty
    // string rather than null, because EXPECT_STREQ treats the two differently.
    for (const auto& c : cases)
        EXPECT_STREQ(GetInternetErrorName(c.code), c.name) << c.code;
}

TEST(InternetHandle, ErrorTextNamesOperationCodeAndName)
{
    const struct {
        DWORD lastError;
        const char* operation;
        const char* prefix;
    } cases[] = {
        {12002, "HttpSendRequest failed", "HttpSendRequest failed: Error 12002 (2ee2) ERROR_INTERNET_TIMEOUT "},
        // No name for 12045: two blanks before the message.
        {12045, "HttpSendRequest failed", "HttpSendRequest failed: Error 12045 (2f0d)  "},
        {87, " ", "Error 87 (57)  "},
        {87, nullptr, "Error 87 (57)  "},
    };
    // Expected text is "operation: Error code (hex) name message"; for example 12002 is 0x2ee2. A
    // blank or null operation drops the "operation: " part entirely.
    for (const auto& c : cases) {
        TestFolder folder;
        LogCapture capture(folder);
        WinInetHttp::CInternetHandle handle;
        SetLastError(c.lastError);
        // SetError returns false so that a failing caller can return its result directly, and it
        // must leave the thread's last error unchanged.
        EXPECT_FALSE(handle.SetError(c.operation));
        EXPECT_EQ(GetLastError(), c.lastError);
        EXPECT_EQ(handle.errorCode(), c.lastError);
        const std::string text = Utf8(handle.errorText());
        EXPECT_TRUE(StartsWith(text, c.prefix)) << text;
        // The same text must also be the first log line.
        ASSERT_FALSE(capture.lines.empty());
        EXPECT_TRUE(StartsWith(capture.lines[0], c.prefix)) << capture.lines[0];
    }
}

TEST(InternetHandle, KeepsTheFirstErrorUntilClosedOrAttached)
{
    WinInetHttp::CInternetHandle handle;
    SetLastError(0);
    // With a last error of 0 nothing is recorded, so the handle stays free to take a later error.
    handle.SetError("Nothing");
    EXPECT_EQ(handle.errorCode(), 0u); // no error yet: the next one is recorded
    EXPECT_TRUE(handle.errorText().isEmpty());

    SetLastError(12002);
    handle.SetError("First");
    SetLastError(12029);
    handle.SetError("Second");
    // The second failure is ignored because the first error is kept.
    EXPECT_EQ(handle.errorCode(), 12002u);
    EXPECT_TRUE(StartsWith(Utf8(handle.errorText()), "First: Error 12002"));

    // Close clears the recorded error, so the next failure is recorded again.
    handle.Close();
    EXPECT_EQ(handle.errorCode(), 0u);
    EXPECT_TRUE(handle.errorText().isEmpty());
    SetLastError(12029);
    handle.SetError("Second");
    EXPECT_TRUE(StartsWith(Utf8(handle.errorText()), "Second: Error 12029 (2efd) ERROR_INTERNET_CANNOT_CONNECT "));

    // Attaching nothing records why under the operation's name.
    SetLastError(ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(handle.Attach(nullptr, "InternetOpen"));
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_EQ(handle.errorCode(), static_cast<uint32>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(StartsWith(Utf8(handle.errorText()), "InternetOpen: Error 87 (57)"));

    // A failure that is not a WinInet call's keeps the same first-error rule.
    handle.Close();
    // This overload takes the code and the text explicitly and stores the text as given, without
    // the "Error n (hex)" formatting.
    EXPECT_FALSE(handle.SetError(ERROR_FILE_TOO_LARGE, "too large"));
    EXPECT_FALSE(handle.SetError(12002, "later"));
    EXPECT_EQ(handle.errorCode(), static_cast<uint32>(ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(Utf8(handle.errorText()), "too large");
}

TEST(InternetHandle, SecurityFlagsWithoutHandleAreOnlyKept)
{
    TestFolder folder;
    LogCapture capture(folder);
    WinInetHttp::CInternetHandle handle;
    // With no handle the flags are only stored: the call returns false, records no error and
    // writes one log line showing 0x3100 both as grouped decimal and as hex.
    EXPECT_FALSE(handle.SetSecurityFlags(0x3100));
    EXPECT_EQ(handle.securityFlags, 0x3100u);
    EXPECT_EQ(handle.errorCode(), 0u);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "SetSecurityFlags:  12,544 (0x3100)");
}

TEST(InternetHandle, SecurityFlagsAreAddedToARequestHandle)
{
    TestFolder folder;
    LogCapture capture(folder);
    WinInetHttp::CInternetHandle root;
    ASSERT_TRUE(root.Attach(InternetOpenW(L"krv test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0), "InternetOpen"));
    WinInetHttp::CConnection connection;
    ASSERT_TRUE(connection.Attach(InternetConnectW(root.GetHandle(), L"127.0.0.1", 9, nullptr, nullptr,
                                                   INTERNET_SERVICE_HTTP, 0, 0),
                                  "InternetConnect"));
    WinInetHttp::CInternetHandle request;
    ASSERT_TRUE(request.Attach(HttpOpenRequestW(connection.GetHandle(), L"GET", L"/", nullptr, nullptr, nullptr,
                                                INTERNET_FLAG_SECURE, 0),
                               "HttpOpenRequest"));
    // Each successful Attach logs a line containing "Handle ".
    EXPECT_EQ(capture.count("Handle "), 3);

    EXPECT_TRUE(request.SetSecurityFlags(0x100));
    EXPECT_TRUE(request.SetSecurityFlags(0x2000));
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_TRUE(InternetQueryOptionW(request.GetHandle(), INTERNET_OPTION_SECURITY_FLAGS, &value, &size));
    // The mask 0x3100 keeps bits 0x2000, 0x1000 and 0x100. Getting 0x2100 shows that both set bits
    // survived and that 0x1000 was never turned on.
    EXPECT_EQ(value & 0x3100, 0x2100u); // bits are added, never cleared
    // Each SetSecurityFlags call on a live handle logs one "<SetFlags 31>" line and one "After: "
    // line.
    EXPECT_EQ(capture.count("<SetFlags 31>"), 2);
    EXPECT_EQ(capture.count("After: "), 2);

    // Closing the connection leaves the root handle usable.
    connection.Close();
    EXPECT_TRUE(root.IsOpen());
    EXPECT_TRUE(connection.Attach(InternetConnectW(root.GetHandle(), L"127.0.0.1", 9, nullptr, nullptr,
                                                   INTERNET_SERVICE_HTTP, 0, 0),
                                  "InternetConnect"));
}

TEST(UrlComponents, CracksTheUrlParts)
{
    const struct {
        const wchar_t* url;
        const wchar_t* scheme;
        int scheme_number;
        const wchar_t* host;
        int port;
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* object;
    } cases[] = {
        {L"http://user:pw@example.com:8080/p/a.xml?q=1", L"http", INTERNET_SCHEME_HTTP, L"example.com", 8080, L"user",
         L"pw", L"/p/a.xml?q=1"},
        {L"example.com/hits.xml", L"http", INTERNET_SCHEME_HTTP, L"example.com", 80, L"", L"", L"/hits.xml"},
        {L"https://localhost/", L"https", INTERNET_SCHEME_HTTPS, L"localhost", 443, L"", L"", L"/"},
    };
    for (const auto& c : cases) {
        WinInetHttp::CUrlComponents parts;
        ASSERT_TRUE(parts.Crack(c.url)) << DString(c.url).str();
        EXPECT_STREQ(parts.scheme.str(), c.scheme);
        EXPECT_EQ(parts.schemeNumber, c.scheme_number);
        EXPECT_STREQ(parts.host.str(), c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_STREQ(parts.user.str(), c.user);
        EXPECT_STREQ(parts.password.str(), c.password);
        DWString object;
        parts.GetObjectName(object);
        EXPECT_STREQ(object.str(), c.object);
    }
}

TEST(UrlComponents, TooLongHostFails)
{
    TestFolder folder;
    LogCapture capture(folder);
    DWString url(L"http://");
    for (int i = 0; i < 5000; ++i)
        url.append(L'a');
    url.append(L"/x");
    WinInetHttp::CUrlComponents parts;
    // A host of 5000 characters makes Crack fail; host must stay empty, and the failure is logged
    // once.
    EXPECT_FALSE(parts.Crack(url.str()));
    EXPECT_TRUE(parts.host.isEmpty());
    EXPECT_EQ(capture.count("Parse filed"), 1);
}
