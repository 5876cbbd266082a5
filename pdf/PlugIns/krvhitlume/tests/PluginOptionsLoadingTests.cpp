/*
 * Tests the plug-in's option readers against a throwaway registry key. With no stored record every
 * reader gets the defaults, and the logging switch reads a record of its own. Each fetch rereads
 * the stored options, while hit keys read at start stay as they were read, and an empty hit-file
 * name means the default temporary file. The fixture points the readers at its key before each
 * test and clears that after.
 */
#include "PluginOptionsLoading.h"

#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key as formatted text, e.g. "Ctrl+Shift+Space".
std::string KeyText(const PluginHitKey& key)
{
    DString out;
    key.Format(out);
    return out.str();
}

// The default hit file, for comparing with what GetOptionsHitFilePath gives.
std::string DefaultHitFile()
{
    DString path;
    GetTempHitFilePath(path);
    return path.str();
}

// Every record read by the plug-in's loading points at a key of the test's own.
class PluginOptionsLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.created());
        // Every reader now uses this test's key; TearDown clears it with null before the next test
        // sets its own.
        SetPluginOptionsKeyPathForTesting(path_.c_str());
    }
    void TearDown() override { SetPluginOptionsKeyPathForTesting(nullptr); }

    // The options key itself, created on first write.
    void store(const KrvHitlumePluginOptions& options)
    {
        // Written through a copy that carries this test's key path, so the caller's options keep
        // their own path.
        KrvHitlumePluginOptions copy = options;
        copy.setKeyPath(path_.c_str());
        ASSERT_TRUE(copy.Write());
    }

    ThrowawayKey scratch_;
    // scratch_ is declared before path_, so it is built first and path_ can be derived from it;
    // swapping the two declarations would break that.
    std::string path_ = scratch_.path("options");
};

TEST_F(PluginOptionsLoadingTest, WithoutAKeyEveryReaderGetsTheDefaults)
{
    EXPECT_FALSE(ReadLoggingSwitch());
    PluginHitKey next;
    PluginHitKey prev;
    ReadHitKeys(next, prev);
    EXPECT_EQ(KeyText(next), "Ctrl+Shift+Space");
    EXPECT_EQ(KeyText(prev), "Ctrl+Shift+Backspace");
    const KrvHitlumePluginOptions& options = ReadOptionsForFetch();
    EXPECT_TRUE(options.AllowWebHighlighting);
    EXPECT_TRUE(options.AllowHighlightingWithinDomain);
    EXPECT_FALSE(options.AllowCrossDomainHighlighting);
    EXPECT_TRUE(options.RequireLumivexQuery);
    EXPECT_EQ(options.InternetSecurityFlags, 0u);
    DString file;
    GetOptionsHitFilePath(options, file);
    EXPECT_EQ(std::string(file.str()), DefaultHitFile());
    // The process-wide options record carries the test's key path.
    EXPECT_STREQ(PluginOptions().keyPath().str(), path_.c_str());
}

TEST_F(PluginOptionsLoadingTest, LoggingSwitchUsesARecordOfItsOwn)
{
    KrvHitlumePluginOptions stored;
    stored.EnableLogging = true;
    stored.AllowWebHighlighting = false;
    store(stored);
    // Reset to the defaults, so the check below shows whether ReadLoggingSwitch touched the shared
    // record.
    PluginOptions().SetDefaults();
    EXPECT_TRUE(ReadLoggingSwitch());
    EXPECT_TRUE(PluginOptions().AllowWebHighlighting); // the process-wide record was not read
}

TEST_F(PluginOptionsLoadingTest, PolicyChangesReachTheNextFetch)
{
    KrvHitlumePluginOptions stored;
    store(stored);
    EXPECT_TRUE(ReadOptionsForFetch().AllowWebHighlighting);

    stored.AllowWebHighlighting = false;
    stored.AllowedCrossDomainServers.append("trusted.example");
    stored.RequireLumivexQuery = false;
    stored.InternetSecurityFlags = 0x100;
    store(stored);
    // Read from the key again: the second store is seen without a restart.
    const KrvHitlumePluginOptions& options = ReadOptionsForFetch();
    EXPECT_FALSE(options.AllowWebHighlighting);
    ASSERT_EQ(options.AllowedCrossDomainServers.count(), 1);
    EXPECT_STREQ(options.AllowedCrossDomainServers.item(0), L"trusted.example");
    EXPECT_FALSE(options.RequireLumivexQuery);
    EXPECT_EQ(options.InternetSecurityFlags, 0x100u);

    KrvHitlumePluginOptions fresh;
    // The overload that fills a caller's record reads the same key, as its keyPath shows.
    ReadOptionsForFetch(fresh);
    EXPECT_FALSE(fresh.AllowWebHighlighting);
    EXPECT_STREQ(fresh.keyPath().str(), path_.c_str());
}

TEST_F(PluginOptionsLoadingTest, HitKeysReadAtStartStayWithTheCommands)
{
    KrvHitlumePluginOptions stored;
    stored.NextHitKey.Parse("Alt+n");
    stored.PrevHitKey.Parse("Alt+p");
    store(stored);
    PluginHitKey next;
    PluginHitKey prev;
    ReadHitKeys(next, prev);
    EXPECT_EQ(KeyText(next), "Alt+n");
    EXPECT_EQ(KeyText(prev), "Alt+p");

    stored.NextHitKey.Parse("Ctrl+9");
    store(stored);
    // A fetch rereads the shared options, yet next, read at start, keeps Alt+n.
    ReadOptionsForFetch();
    EXPECT_EQ(KeyText(next), "Alt+n");
    EXPECT_EQ(KeyText(PluginOptions().NextHitKey), "Ctrl+9");
}

TEST_F(PluginOptionsLoadingTest, HitFileIsTheDefaultWhenTheNameIsEmpty)
{
    const struct {
        const char* stored;
        const char* expected; // null: the default file
    } cases[] = {{"", nullptr}, {"c:\\hits\\mine.tmp", "c:\\hits\\mine.tmp"}};
    for (const auto& c : cases) {
        KrvHitlumePluginOptions stored;
        // An empty name falls back to the default temporary file; a full path is used as stored.
        stored.XmlTempFile = c.stored;
        store(stored);
        DString file;
        GetOptionsHitFilePath(ReadOptionsForFetch(), file);
        EXPECT_EQ(std::string(file.str()), c.expected ? std::string(c.expected) : DefaultHitFile()) << c.stored;
    }
}

} // namespace
