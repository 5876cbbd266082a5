#pragma once
// A current debug log whose lines reach only a list in memory, for tests that check log lines.

#include "DebugLog.h"
#include "TestFolder.h"

#include <string>
#include <vector>

struct LogCapture {
    explicit LogCapture(const TestFolder& folder)
    {
        log.setUserTextSink(&LogCapture::Collect, this);
        log.OpenLog(folder.file("capture.log").c_str(), false); // makes it current
        log.CloseFile();                                        // lines now reach only the sink
    }
    // Each line without its CR LF.
    static void Collect(void* self, const char* line)
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        static_cast<LogCapture*>(self)->lines.push_back(text);
    }
    // The number of lines that contain piece.
    int count(const std::string& piece) const
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(piece) != std::string::npos;
        return n;
    }
    CDebugLog log;
    std::vector<std::string> lines;
};
