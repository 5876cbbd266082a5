// The kept answer of the associated Adobe viewer's bitness, in a process of its own: nothing
// else in it has asked before.

#include "FileAssociation.h"

#include "TestFolder.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdobeViewerBits, OnlyAnAdobeAnswerIsKept)
{
    TestFolder root;
    ViewerInstallation installation;
    // Not a program: its bitness reads as 32, so a kept answer would also hide the viewer's 64.
    const std::string other = root.file("viewer.exe");
    WriteFileBytes(other, "not a program");
    installation.associatePdf(other);
    EXPECT_EQ(GetAssociatedAdobeVersionBits(), 0);
    EXPECT_FALSE(IsCachedAdobeVersionBitsValid());

    ViewerProduct reader;
    reader.folder = root.file("Reader");
    installation.associatePdf(installation.add(reader));
    EXPECT_EQ(GetAssociatedAdobeVersionBits(), 64);
    EXPECT_TRUE(IsCachedAdobeVersionBitsValid());

    installation.associatePdf(other);
    EXPECT_EQ(GetAssociatedAdobeVersionBits(), 64);
}

} // namespace
