/*
 * Checks that ZlibEngine closes the files handed to holdFiles. Replacing the held pair closes the
 * earlier files, and destroying the engine closes the current ones. Full buffering makes each
 * close visible, because the text reaches the file only when it is closed.
 */
#include "ZlibEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Returns an empty string when the file cannot be opened.
std::string ReadWhole(const std::string& path)
{
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Text written into a fully buffered file reaches the disk only when the file is closed.
std::FILE* BufferedFile(const std::string& path, char* buffer, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file)
        std::setvbuf(file, buffer, _IOFBF, size);
    return file;
}

TEST(ZlibEngine, ClosesTheFilesItHolds)
{
    // The random suffix keeps the names of separate runs apart in the temp directory.
    const std::string base = testing::TempDir() + "zlib_engine_" + std::to_string(std::rand());
    const std::string in = base + "_in", out = base + "_out", earlier = base + "_earlier";
    // The buffers are static so that they outlive the files, which the engine closes in its
    // destructor.
    static char bufferIn[4096], bufferOut[4096], bufferEarlier[4096];
    {
        ZlibEngine engine;
        engine.start();
        engine.finish();
        // Calling start and then finish without holding any file leaves input null.
        EXPECT_EQ(engine.input(), nullptr);

        std::FILE* first = BufferedFile(earlier, bufferEarlier, sizeof bufferEarlier);
        ASSERT_NE(first, nullptr);
        std::fputs("earlier", first);
        engine.holdFiles(nullptr, first);

        std::FILE* input = BufferedFile(in, bufferIn, sizeof bufferIn);
        std::FILE* output = BufferedFile(out, bufferOut, sizeof bufferOut);
        ASSERT_TRUE(input && output);
        std::fputs("input side", input);
        std::fputs("output side", output);
        engine.holdFiles(input, output); // the earlier file is closed here
        EXPECT_EQ(ReadWhole(earlier), "earlier");
        // The output file is still held and unflushed, so nothing has reached the disk yet.
        EXPECT_EQ(ReadWhole(out), "");
    }
    // Leaving the block destroyed the engine, which closed both files and flushed their text.
    EXPECT_EQ(ReadWhole(in), "input side");
    EXPECT_EQ(ReadWhole(out), "output side");
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(earlier.c_str());
}

} // namespace
