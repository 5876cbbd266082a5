#pragma once
// A stand-in for msiexec while it is current: records each command line and answers the exit
// codes it was given, in order (0 once they are used up).

#include "MsiInstaller.h"

#include <deque>
#include <string>
#include <vector>

class FakeMsiexec : public CMsiexecRunner {
public:
    explicit FakeMsiexec(std::deque<uint32> codes = {}) : codes_(std::move(codes))
    {
        previous_ = CMsiexecRunner::SetCurrent(this);
    }
    ~FakeMsiexec() override { CMsiexecRunner::SetCurrent(previous_); }

    uint32 Run(const CString& arguments) override
    {
        commandLines.push_back(DString(arguments.GetString()).str());
        if (codes_.empty())
            return 0;
        const uint32 code = codes_.front();
        codes_.pop_front();
        return code;
    }

    std::vector<std::string> commandLines;

private:
    std::deque<uint32> codes_;
    CMsiexecRunner* previous_ = nullptr;
};
