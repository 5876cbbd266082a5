/*
 * Checks the text helpers that format bytes as hex, list environment variables, read a registry
 * value and copy a file into the log, comparing their exact output. FilesIntoTheLog collects each
 * logged line with LogCapture.
 */
#include "DiagnosticTexts.h"
#include "LogCapture.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DiagnosticTexts, HexForms)
{
    uint8 bytes[40];
    for (int i = 0; i < 40; ++i)
        bytes[i] = static_cast<uint8>(i);
    DString dump;
    AppendHexDump(dump, bytes, 40, 2);
    // Rows hold 32 bytes in groups of four, each led by its offset in four hex digits, so 40 bytes
    // give a full row at 0000 and 8 bytes at 0020.
    EXPECT_EQ(std::string(dump.str()),
              "  0000: 00010203 04050607 08090a0b 0c0d0e0f 10111213 14151617 18191a1b 1c1d1e1f \r\n"
              "  0020: 20212223 24252627 \r\n");
    DString hex;
    AppendHexBytes(hex, "key", bytes + 10, 3);
    // The label and a colon, then bytes 10 to 12 with no spaces.
    EXPECT_STREQ(hex.str(), "key: 0a0b0c");
}

TEST(DiagnosticTexts, EnvironmentAndRegistryValues)
{
    SetEnvironmentVariableW(L"USERDOMAIN", L"DOMAIN");
    DString environment;
    DebugLogEnvironment(environment);
    EXPECT_EQ(std::string(environment.str()).rfind("USERDOMAIN = \"DOMAIN\"; ", 0), 0u) << environment.str();

    ThrowawayKey key;
    ASSERT_TRUE(key.created());
    const std::wstring value = L"text";
    RegSetValueExW(key.key(), L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    DString out;
    AppendRegistryValue(HKEY_CURRENT_USER, key.path().c_str(), "Name", out);
    EXPECT_EQ(std::string(out.str()), "[HKEY_CURRENT_USER\\" + key.path() + "] Name = text");
}

TEST(DiagnosticTexts, FilesIntoTheLog)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string path = folder.file("shown.txt");
    TestFolder::WriteBytes(path, "content");
    DebugLogFile(path.c_str(), "File ");
    ASSERT_EQ(capture.lines.size(), 3u);
    // The file's contents are framed by tags built from the prefix and the path.
    EXPECT_EQ(capture.lines[0], "<File " + path + ">");
    EXPECT_EQ(capture.lines[1], "content");
    EXPECT_EQ(capture.lines[2], "</File " + path + ">");
    capture.lines.clear();
    DebugLogFile(folder.file("missing.txt").c_str(), "File ");
    ASSERT_EQ(capture.lines.size(), 5u); // the failed read logs its own line too
    // A missing file logs error 2 in decimal and hex, then the system message.
    EXPECT_EQ(capture.lines[2], "Error:  2 (0x2)");
    EXPECT_EQ(capture.lines[3].rfind("Message:  ", 0), 0u);
}

} // namespace
