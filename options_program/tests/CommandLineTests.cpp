#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Describe(const std::vector<SwitchAction>& actions)
{
    static const char* const kNames[] = {"report", "disable", "enable", "autosetup", "setup", "remove", "testdlg"};
    std::string text;
    for (const SwitchAction& action : actions) {
        text += kNames[static_cast<int>(action.kind)];
        if (!action.argument.empty())
            text += "(" + action.argument + ")";
        text += ";";
    }
    return text;
}

TEST(CommandLineSwitches, CarriedOutInOrderWithTheirArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{"krvpdfcfg.exe"}, ""},
        {{"krvpdfcfg.exe", "/report"}, "report(krvpdfcfg_Report.txt);"},
        {{"krvpdfcfg.exe", "/report", "out.txt", "/enable"}, "report(out.txt);enable;"},
        {{"krvpdfcfg.exe", "/report", "/enable"}, "report(krvpdfcfg_Report.txt);enable;"},
        {{"krvpdfcfg.exe", "/REPORT", " \t"}, "report(krvpdfcfg_Report.txt);"},
        {{"krvpdfcfg.exe", "-report", "report", "/reports"}, ""},
        {{"krvpdfcfg.exe", "/disable", "/enable", "/report"}, "disable;enable;report(krvpdfcfg_Report.txt);"},
        {{"krvpdfcfg.exe", "/testdlg", "/remove"}, "testdlg(/remove);remove;"},
        {{"krvpdfcfg.exe", "/testdlg"}, "testdlg;"},
        {{"krvpdfcfg.exe", "/Setup", "/AutoSetup", "/regserver"}, "setup;autosetup;"},
        {{"/report", "a b.txt"}, "report(a b.txt);"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ParseSwitches(c.arguments)), c.expected) << c.arguments.size();
}

TEST(CommandLineLogName, NamedAfterTheSwitchesAndBounded)
{
    struct Case {
        const char* commandLine;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Korvane_krvpdfcfg_64.log"},
        {nullptr, "Korvane_krvpdfcfg_64.log"},
        {"/enable", "Korvane_krvpdfcfg_enable_64.log"},
        {"/report out.txt", "Korvane_krvpdfcfg_report out.txt_64.log"},
        {"x /report c:\\r.txt", "Korvane_krvpdfcfg_report c__r.txt_64.log"},
        // No password in a file name: user information is masked, also before the first '/'.
        {"/testdlg http://user:secret@127.0.0.1/doc.pdf", "Korvane_krvpdfcfg_testdlg http___________@127.0.0.1_doc.pdf_64.log"},
        {"http://user:secret@h/ /enable", "Korvane_krvpdfcfg__________@h_ _enable_64.log"},
    };
    for (const Case& c : cases) {
        DString name;
        BuildProgramLogName(c.commandLine, name);
        EXPECT_STREQ(name.str(), c.expected) << (c.commandLine ? c.commandLine : "null");
    }

    const std::string longLine = "/report " + std::string(5000, 'x');
    DString name;
    BuildProgramLogName(longLine.c_str(), name);
    EXPECT_EQ(std::string(name.str()), "Korvane_krvpdfcfg_report " + std::string(kMaxLogNameDetail - 7, 'x') + "_64.log");

    // Masked before the cut: a cut inside the user information leaves none of it.
    const std::string longPassword = "/testdlg http://user:" + std::string(5000, 's') + "@h/";
    BuildProgramLogName(longPassword.c_str(), name);
    EXPECT_STREQ(name.str(), "Korvane_krvpdfcfg_testdlg http___________@h__64.log");
}

} // namespace
