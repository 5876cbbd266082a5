/*
 * Tests the registry helpers on scratch keys made by ThrowawayKey, reading the written values back
 * through DRegistryKey.
 */
#include "SetupRegistry.h"

#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key exists only in the 32-bit view, so success shows that OpenRegistryKeyAnyView looks
// beyond the default view. A subkey found in neither view leaves the key closed.
TEST(SetupRegistryHelpers, AnyViewFindsAKeyOnlyThe32BitViewHolds)
{
    ThrowawayKey only32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
    DRegistryKey key;
    EXPECT_TRUE(OpenRegistryKeyAnyView(key, HKEY_LOCAL_MACHINE, only32.path().c_str()));
    EXPECT_TRUE(key.isOpen());

    DRegistryKey missing;
    EXPECT_FALSE(OpenRegistryKeyAnyView(missing, HKEY_LOCAL_MACHINE, only32.path("missing").c_str()));
    EXPECT_FALSE(missing.isOpen());
}

// The write path begins with the root key's name and names a key that does not exist yet. Flags
// are stored as DWORDs 1 and 0, and value starts at 7 so that a read which wrote nothing would
// show.
TEST(SetupRegistryHelpers, KeyForWriteIsCreatedAndFlagsReadBackAsZeroOrOne)
{
    ThrowawayKey user;
    const std::string path = "HKEY_CURRENT_USER\\" + user.path("created");
    DRegistryKey key;
    ASSERT_TRUE(OpenRegistryKeyForWrite(key, path.c_str()));
    EXPECT_TRUE(WriteRegistryFlag(key, "On", true));
    EXPECT_TRUE(WriteRegistryFlag(key, "Off", false));

    DRegistryKey back;
    ASSERT_EQ(back.open(HKEY_CURRENT_USER, user.path("created").c_str()), 0);
    uint32 value = 7;
    ASSERT_EQ(back.readDword("On", &value), 0);
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(back.readDword("Off", &value), 0);
    EXPECT_EQ(value, 0u);

    // A closed key writes nothing; a path without a key name opens nothing.
    DRegistryKey closed;
    EXPECT_FALSE(WriteRegistryFlag(closed, "On", true));
    EXPECT_FALSE(OpenRegistryKeyForWrite(closed, ""));
}

TEST(SetupRegistryHelpers, LoggingIsOffWithoutAnOpenLog)
{
    EXPECT_FALSE(IsLoggingOn());
}

} // namespace
