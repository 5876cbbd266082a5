/*
 * Tests CProcessPipes and CProcessLauncher by running krvlaunchchild.exe, whose first argument
 * picks a behaviour: exit codes, echoed arguments, environment, current folder, piped input and
 * output, sleeping. ChildLauncher sets the program and arguments; launch(true, pipes) then starts
 * the child, feeds and drains the pipes, waits, and leaves exitCode, waitResult and processId.
 * Other tests check program-name resolution, timeouts, window handling, the threaded launcher and
 * the text helpers.
 */
#include "ProcessLauncher.h"

#include "ProcessPipes.h"

#include "DWString.h"
#include "FileSystem.h"
#include "ProcessInfo.h"
#include "TestFolder.h"
#include "WindowFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A bare name; setProgram turns it into a full path.
const wchar_t* const kChild = L"krvlaunchchild.exe";

// A launcher of the test child from the tests' folder.
struct ChildLauncher : CProcessLauncher {
    explicit ChildLauncher(const wchar_t* args)
    {
        setProgram(kChild);
        arguments = args;
    }
};

std::string Output(const CProcessPipes& pipes)
{
    // Built from the pointer and length, because the output can hold '\0' bytes (see the cat
    // test).
    return std::string(pipes.output.str(), static_cast<size_t>(pipes.output.length()));
}

TEST(ProcessPipes, CloseHandleAndClearClosesOnceAndClears)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    HANDLE held = event;
    // Closes the handle once and nulls it; a second call on null, or a null pointer, still returns
    // true.
    EXPECT_TRUE(CloseHandleAndClear(&held));
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(CloseHandleAndClear(&held)); // null: nothing to close
    EXPECT_TRUE(CloseHandleAndClear(nullptr));
}

bool Inheritable(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
}

// The child gets only the inheritable ends; input written whole, then output read to its end.
TEST(ProcessPipes, InputIsWrittenWholeThenOutputReadToTheEnd)
{
    CProcessPipes pipes;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    // The child's ends are inheritable and the parent's ends are not, so bInheritHandles TRUE
    // passes the child only its own ends.
    ASSERT_TRUE(pipes.prepareStartupInfo(startup));
    EXPECT_TRUE(Inheritable(pipes.childInput.get()));
    EXPECT_TRUE(Inheritable(pipes.childOutput.get()));
    EXPECT_FALSE(Inheritable(pipes.inputWrite.get()));
    EXPECT_FALSE(Inheritable(pipes.outputRead.get()));

    std::wstring commandLine = (QuotedText(GetProgramFolder() + L"\\" + kChild) + L" cat").GetString();
    PROCESS_INFORMATION started {};
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &started));
    UniqueKernelHandle process(started.hProcess);
    UniqueKernelHandle thread(started.hThread);
    pipes.childInput.reset();
    for (int i = 0; i < 1500; ++i)
        pipes.input.append(static_cast<char>('a' + i % 26));
    // Writes the whole input and then closes inputWrite, which gives the child end-of-input so cat
    // stops reading.
    pipes.writeInput();
    EXPECT_FALSE(pipes.inputWrite);
    // Reading ends only when no write end is open, and readOutput also closes the parent's
    // childOutput.
    EXPECT_EQ(pipes.readOutput(), 0);
    EXPECT_FALSE(pipes.childOutput);
    // Standard error shares the output pipe; cat flushes its output before writing "err", so "err"
    // comes last.
    EXPECT_EQ(Output(pipes), std::string(pipes.input.str()) + "err");
    EXPECT_EQ(WaitForSingleObject(process.get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(ProcessLauncher, ExitCodesComeBackAndHandlesAreClosed)
{
    // 3010 shows that exit codes above 255 are not cut to a byte.
    for (int code : {0, 1, 42, 255, 3010}) {
        ChildLauncher launcher((L"exit " + CStringFromInt(code)).GetString());
        ASSERT_TRUE(launcher.launch(true, nullptr)) << launcher.lastError;
        EXPECT_EQ(launcher.lastError, 0);
        EXPECT_EQ(launcher.exitCode, code);
        EXPECT_EQ(launcher.waitResult, WAIT_OBJECT_0);
        EXPECT_FALSE(launcher.process);
        EXPECT_FALSE(launcher.thread);
        EXPECT_NE(launcher.processId, 0u);
    }
}

TEST(ProcessLauncher, ProgramNameGetsTheExeExtension)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* ending;
    };
    // No extension gets .exe, a non-program extension is replaced, and .bat or .EXE in any case is
    // kept.
    const Case cases[] = {
        {L"setup", L"\\setup.exe"},
        {L"run.bat", L"\\run.bat"},
        {L"tool.EXE", L"\\tool.EXE"},
        {L"data.txt", L"\\data.exe"},
    };
    for (const Case& c : cases) {
        CProcessLauncher launcher;
        launcher.setProgram(c.name);
        EXPECT_FALSE(launcher.launch(false, nullptr)); // none of them exists
        const std::wstring program = launcher.program.GetString();
        const std::wstring ending = c.ending;
        ASSERT_GE(program.size(), ending.size());
        EXPECT_EQ(program.substr(program.size() - ending.size()), ending);
        // Even with no arguments, the command line is the quoted program followed by one space.
        EXPECT_EQ(std::wstring(launcher.commandLine.GetString()), L"\"" + program + L"\" ");
        EXPECT_FALSE(launcher.started);
        EXPECT_NE(launcher.lastError, 0);
        EXPECT_EQ(launcher.exitCode, -1);
    }
}

TEST(ProcessLauncher, ProgramThatIsNoFullPathIsRefused)
{
    CProcessLauncher launcher;
    // Assigned directly, bypassing setProgram; a bare name fails with ERROR_BAD_PATHNAME.
    launcher.program = L"cmd.exe";
    EXPECT_FALSE(launcher.launch(true, nullptr));
    EXPECT_EQ(launcher.lastError, ERROR_BAD_PATHNAME);
    EXPECT_EQ(launcher.exitCode, -1);

    CProcessLauncher system;
    system.setSystemProgram(L"msiexec.exe");
    DString folder;
    GetSystemFolder(folder);
    EXPECT_EQ(DString(system.program.GetString()).str(), std::string(folder.str()) + "\\msiexec.exe");
}

TEST(ProcessLauncher, AwkwardArgumentsArriveUnchanged)
{
    // Each argument, quoted by QuotedArgument, must reach the child as one argv entry: empty, an
    // embedded quote, a trailing backslash, backslashes before a quote, a tab.
    const wchar_t* const awkward[] = {
        L"plain", L"two words", L"", L"quote\"inside", L"trailing\\", L"back\\\\slashes \\\"x", L"C:\\Program Files\\", L"tab\there",
    };
    CString args(L"args");
    for (const wchar_t* arg : awkward)
        args += L" " + QuotedArgument(arg);
    ChildLauncher launcher(args);
    CProcessPipes pipes;
    ASSERT_TRUE(launcher.launch(true, &pipes));
    std::string expected;
    for (const wchar_t* arg : awkward)
        expected += "[" + std::string(DString(arg).str()) + "]\n";
    EXPECT_EQ(Output(pipes), expected);
    EXPECT_EQ(launcher.exitCode, 0);
}

TEST(ProcessLauncher, ExtraEnvironmentIsAddedOrReplacesTheInheritedValue)
{
    SetEnvironmentVariableW(L"KRV_LAUNCH_INHERITED", L"parent");
    struct Case {
        const char* extra;
        const wchar_t* asked;
        const char* seen;
    };
    // Rows: a new variable is added; an extra does not disturb other inherited variables; a name
    // differing only in case replaces the inherited value; no extra leaves a variable unset.
    const Case cases[] = {
        {"KRV_LAUNCH_NEW=fresh value", L"env KRV_LAUNCH_NEW", "fresh value"},
        {"KRV_LAUNCH_NEW=x", L"env KRV_LAUNCH_INHERITED", "parent"},
        {"krv_launch_inherited=child", L"env KRV_LAUNCH_INHERITED", "child"},
        {"", L"env KRV_LAUNCH_NEW", "<unset>"},
    };
    for (const Case& c : cases) {
        ChildLauncher launcher(c.asked);
        if (*c.extra)
            launcher.extraEnvironment.append(c.extra);
        CProcessPipes pipes;
        ASSERT_TRUE(launcher.launch(true, &pipes));
        EXPECT_EQ(Output(pipes), c.seen) << c.extra;
    }
    SetEnvironmentVariableW(L"KRV_LAUNCH_INHERITED", nullptr);
}

TEST(ProcessLauncher, WorkingFolderIsTheChildsCurrentFolder)
{
    TestFolder folder;
    ChildLauncher launcher(L"cwd");
    launcher.workingFolder = DWString(folder.path()).str();
    CProcessPipes pipes;
    ASSERT_TRUE(launcher.launch(true, &pipes));
    EXPECT_EQ(Output(pipes), std::string(folder.path()));
}

TEST(ProcessLauncher, PipesCarryInputOutputAndError)
{
    ChildLauncher launcher(L"cat");
    CProcessPipes pipes;
    for (int i = 0; i < 1500; ++i)
        pipes.input.append(static_cast<char>('0' + i % 10));
    // The trailing '\0' makes the input 1501 bytes and shows the pipes carry binary data
    // unchanged.
    pipes.input.append('\0');
    ASSERT_TRUE(launcher.launch(true, &pipes));
    EXPECT_EQ(Output(pipes), std::string(pipes.input.str(), 1501) + "err");
    EXPECT_FALSE(pipes.inputWrite);
    EXPECT_FALSE(pipes.outputRead);
    EXPECT_FALSE(pipes.childInput);
    EXPECT_FALSE(pipes.childOutput);
}

TEST(ProcessLauncher, ChildWritingMoreThanAPipeHoldsBeforeReadingItsInput)
{
    // 3 × 65536 + 123 bytes, more than a pipe holds. The child reads no input until all of it is
    // taken, so launch must drain output while it still writes the 200000 input bytes.
    const int flood = 3 * 0x10000 + 123;
    ChildLauncher launcher((L"flood " + CStringFromInt(flood)).GetString());
    launcher.waitTimeout = 60000;
    CProcessPipes pipes;
    pipes.input = std::string(200000, 'x').c_str();
    ASSERT_TRUE(launcher.launch(true, &pipes));
    EXPECT_EQ(launcher.exitCode, 0);
    // 9 is the length of "in=200000".
    ASSERT_EQ(pipes.output.length(), flood + 9);
    EXPECT_EQ(Output(pipes).substr(flood), "in=200000");
}

TEST(ProcessLauncher, WaitThatTimesOutLeavesTheChildRunning)
{
    for (bool withPipes : {false, true}) {
        ChildLauncher launcher(L"sleep 3000");
        launcher.waitTimeout = 300;
        CProcessPipes pipes;
        ASSERT_TRUE(launcher.launch(true, withPipes ? &pipes : nullptr));
        // After a timeout the exit code is unknown and the handles are closed, yet the child still
        // runs; opening it by processId proves this before it is killed.
        EXPECT_EQ(launcher.exitCode, CProcessLauncher::kExitCodeUnknown) << withPipes;
        EXPECT_EQ(launcher.waitResult, static_cast<uint32>(WAIT_TIMEOUT));
        EXPECT_FALSE(launcher.process);
        EXPECT_FALSE(launcher.thread);
        UniqueKernelHandle child(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, launcher.processId));
        ASSERT_TRUE(child);
        EXPECT_EQ(WaitForSingleObject(child.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        TerminateProcess(child.get(), 0);
    }
}

TEST(ProcessLauncher, HiddenAndMinimizedStartWithoutWindow)
{
    ChildLauncher launcher(L"exit 7");
    launcher.hidden = true;
    launcher.minimized = true;
    ASSERT_TRUE(launcher.launch(true, nullptr));
    // With hidden and minimized both set, creationFlags is CREATE_NO_WINDOW alone.
    EXPECT_EQ(launcher.creationFlags, static_cast<uint32>(CREATE_NO_WINDOW));
    EXPECT_EQ(launcher.exitCode, 7);
}

TEST(ProcessLauncher, ChildWithoutWindowsHasNoMainWindowToClose)
{
    ChildLauncher launcher(L"sleep 2000");
    ASSERT_TRUE(launcher.launch(false, nullptr));
    EXPECT_FALSE(launcher.hasMainWindow());
    // With no main window nothing is closed and 0 is returned; terminate then ends the child with
    // exit code 1.
    EXPECT_EQ(launcher.closeMainWindow(100, true), 0u);
    EXPECT_TRUE(launcher.terminate());
    launcher.waitForExit();
    EXPECT_EQ(launcher.exitCode, 1);
}

TEST(ProcessLauncher, LaunchInThreadReportsTheEnd)
{
    CProcessLauncherThread launcher;
    launcher.setProgram(kChild);
    launcher.arguments = L"exit 5";
    // Runs the launch on a job thread; after that the same object is reused for a second, blocking
    // launch through runWhileLaunching.
    ASSERT_TRUE(launcher.launchInThread());
    EXPECT_TRUE(launcher.wait(30000));
    EXPECT_FALSE(launcher.isRunning());
    EXPECT_EQ(launcher.exitCode, 5);

    launcher.arguments = L"exit 6";
    launcher.runWhileLaunching(nullptr);
    EXPECT_TRUE(launcher.isDone());
    EXPECT_EQ(launcher.exitCode, 6);
}

TEST(ProcessLauncher, TextHelpers)
{
    // QuotedText only wraps the text in quotes and does not escape inner quotes, unlike
    // QuotedArgument.
    EXPECT_EQ(std::wstring(QuotedText(L"a \"b\"").GetString()), L"\"a \"b\"\"");
    EXPECT_EQ(std::wstring(CStringFromInt(-12).GetString()), L"-12");
    EXPECT_EQ(std::wstring(CStringFromHex(255).GetString()), L"ff");
    DString folder;
    GetProgramFolder(folder);
    EXPECT_EQ(std::wstring(GetProgramFolder().GetString()), std::wstring(DWString(folder.str()).str()));
    CString path(L"..\\tool.exe");
    // A relative path is resolved against the given base folder, with ".." removing "b".
    MakeAbsolutePath(path, L"C:\\a\\b");
    EXPECT_EQ(std::wstring(path.GetString()), L"C:\\a\\tool.exe");
}

} // namespace
