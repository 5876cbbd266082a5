#pragma once
// ZlibEngine: the compression engine's frame. Its two hooks do nothing; it holds up to two
// run-time-library files, which it closes when it goes away. The archive writer does not use it.

#include <cstdio>
#include <memory>

class ZlibEngine {
public:
    ZlibEngine() = default;
    virtual ~ZlibEngine() = default;
    ZlibEngine(const ZlibEngine&) = delete;
    ZlibEngine& operator=(const ZlibEngine&) = delete;

    virtual void start() {}
    virtual void finish() {}

    // Takes input and output (either may be null) to be closed with the engine; files held
    // before are closed now.
    void holdFiles(std::FILE* input, std::FILE* output);
    std::FILE* input() const { return input_.get(); }
    std::FILE* output() const { return output_.get(); }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> input_;
    std::unique_ptr<std::FILE, FileCloser> output_;
};
