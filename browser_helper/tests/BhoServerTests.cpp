// The helper DLL as the browser and the installer meet it: its exports and type library, its
// registration per machine and per user, and the stand-in browser hosting it in one and in two
// processes.

#include "BhoIdentity.h"
#include "ChildProcess.h"
#include "DRegistryKey.h"
#include "DWString.h"
#include "HttpPeers.h"
#include "ThrowawayKey.h"
#include "UniqueHandle.h"
#include "UrlHighlightTable.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace {

std::wstring DllPath()
{
    std::wstring path = DWString(KRV_BHO_DLL_DIR).str();
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return L"Z:" + path + L"\\" + DWString(KRV_BHO_DLL).str();
}

// The same conversion for the narrow path of StandInBrowser.exe, which becomes the quoted first
// token of the child command line.
std::string StandInPath()
{
    std::string path = std::string("Z:") + KRV_STANDIN_BROWSER_DIR + "/StandInBrowser.exe";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Runs the stand-in browser with commands; its standard output.
std::string RunStandIn(const std::vector<std::string>& commands)
{
    // The DLL path travels as one quoted "dll <path>" argument and each command as its own quoted
    // argument, so a command with spaces such as "navigate <url>" arrives whole. Only the captured
    // output is returned; the exit code is not checked here.
    std::string commandLine = "\"" + StandInPath() + "\" \"dll " + DString(DllPath().c_str()).str() + "\"";
    for (const std::string& command : commands)
        commandLine += " \"" + command + "\"";
    return RunChildProcess(commandLine).output;
}

bool KeyExists(HKEY root, const std::string& path)
{
    DRegistryKey key;
    return key.open(root, path.c_str()) == 0;
}

// Both paths are relative to whichever root a test probes: the COM class key under
// Software\Classes and the entry in the browser-helper list, each ending in the helper's CLSID
// text.
const std::string kClassKey = "Software\\Classes\\CLSID\\" + std::string(DString(kBhoClsidText).str());
const std::string kHelperKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\" +
                               std::string(DString(kBhoClsidText).str());

// Drops the hand-off entries whose text holds tag, whichever process added them.
void RemoveTableEntries(const char* tag)
{
    CUrlHighlightTable table;
    // The table is read fully before any entry is marked, and an entry is marked by setting its
    // time to 0. The marks reach the shared file only through write.
    table.init();
    table.load();
    for (int i = 0; i < table.lists.count(); ++i)
        if (strstr(table.lists.texts.item(i), tag) != nullptr)
            table.lists.times[i] = 0;
    table.write();
}

class LoadedServer {
public:
    LoadedServer() : module_(LoadLibraryW(DllPath().c_str())) {}
    template <typename Proc>
    Proc proc(const char* name) const
    {
        // The caller must name the export's real signature; a missing export gives null, which the
        // tests check before calling.
        return reinterpret_cast<Proc>(GetProcAddress(module_.get(), name));
    }
    bool loaded() const { return static_cast<bool>(module_); }

private:
    UniqueModuleHandle module_;
};

using GetClassObjectProc = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using NoArgumentProc = HRESULT(STDAPICALLTYPE*)();
using InstallProc = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);

TEST(BhoServer, ExportsTheServerEntryPointsAndCountsItsObjects)
{
    // The inner scope destroys the LoadedServer before CoUninitialize runs.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        LoadedServer server;
        ASSERT_TRUE(server.loaded());
        for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer",
                                 "DllInstall"})
            EXPECT_NE(server.proc<FARPROC>(name), nullptr) << name;
        auto getClassObject = server.proc<GetClassObjectProc>("DllGetClassObject");
        auto canUnload = server.proc<NoArgumentProc>("DllCanUnloadNow");
        void* out = nullptr;
        // IID_IUnknown serves here as a class id the DLL does not serve, so the call must be
        // refused. With nothing created yet, DllCanUnloadNow answers S_OK.
        EXPECT_EQ(getClassObject(IID_IUnknown, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(canUnload(), S_OK);

        IClassFactory* factory = nullptr;
        ASSERT_EQ(getClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IDispatch* helper = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&helper)), S_OK);
        // While the factory and the helper are still referenced, the DLL refuses to unload; after
        // both Release calls below it answers S_OK again.
        EXPECT_EQ(canUnload(), S_FALSE);
        // Its dispatch interface is described by the type library in the DLL's resources.
        ITypeInfo* info = nullptr;
        ASSERT_EQ(helper->GetTypeInfo(0, 0, &info), S_OK);
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        EXPECT_TRUE(IsEqualIID(attributes->guid, IID_IKrvHitlumeBHO));
        EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
        info->ReleaseTypeAttr(attributes);
        info->Release();
        helper->Release();
        factory->Release();
        EXPECT_EQ(canUnload(), S_OK);
    }
    CoUninitialize();
}

// DllInstall with "user" in any case registers under the current user only; without, per machine.
// Both roots are redirected to throwaway keys for the test.
TEST(BhoServer, DllInstallRegistersPerUserOrPerMachineAndUndoes)
{
    // The match on the command line is case-insensitive but whole: "USER" counts as per user,
    // while "users" and a null command line register per machine.
    struct Case {
        const wchar_t* commandLine;
        bool perUser;
    } cases[] = {{L"user", true}, {L"USER", true}, {L"users", false}, {nullptr, false}};
    for (const Case& c : cases) {
        ThrowawayKey user, machine;
        // Each iteration redirects both predefined roots for this process to fresh keys, so
        // registration lands there. The overrides are lifted below, before the ThrowawayKey
        // objects go out of scope.
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, user.key()), ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.key()), ERROR_SUCCESS);
        {
            LoadedServer server;
            auto install = server.proc<InstallProc>("DllInstall");
            ASSERT_NE(install, nullptr);
            EXPECT_EQ(install(TRUE, c.commandLine), S_OK);
            const HKEY written = c.perUser ? user.key() : machine.key();
            const HKEY untouched = c.perUser ? machine.key() : user.key();
            EXPECT_TRUE(KeyExists(written, kClassKey + "\\InprocServer32"));
            EXPECT_TRUE(KeyExists(written, kHelperKey));
            // The other root must not gain even Software\Classes: a per-user install writes
            // nothing per machine, and a per-machine install writes nothing per user.
            EXPECT_FALSE(KeyExists(untouched, "Software\\Classes"));
            EXPECT_EQ(install(FALSE, c.commandLine), S_OK);
            EXPECT_FALSE(KeyExists(written, kClassKey));
            EXPECT_FALSE(KeyExists(written, kHelperKey));
        }
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    }
}

// The destructor runs after each test, passed or failed. It unregisters the helper and drops every
// table entry whose text contains bho_standin, a tag that bho_standin_two also contains.
class StandInBrowser : public ::testing::Test {
protected:
    ~StandInBrowser() override
    {
        RunStandIn({"unregister"});
        RemoveTableEntries("bho_standin");
    }
};

TEST_F(StandInBrowser, RegistersHostsNavigatesAndUnregisters)
{
    // The served XML comes back percent-encoded after #data= in the table entry, so its bytes fix
    // the expected text below.
    HttpPeers::writeFile("bho_standin_hits.xml",
                         "<XML>\r\n<Body units=words color=#ff00ff>\r\n<Highlight>\r\n<loc pg=1 pos=2 len=3>\r\n"
                         "</Highlight>\r\n</Body>\r\n</XML>\r\n");
    const std::string hitUrl = HttpPeers::httpUrl("/files/bho_standin_hits.xml");
    // The second navigate points #xml at a URL answering status 500. The table still lists one
    // entry afterwards, so the failed fetch adds none.
    const std::string output = RunStandIn({
        "register", "open", "navigate " + HttpPeers::httpUrl("/files/bho_standin.pdf") + "#xml=" + hitUrl,
        "navigate " + HttpPeers::httpUrl("/files/bho_standin_error.pdf") + "#xml=" + HttpPeers::httpUrl("/status/500"),
        "table bho_standin", "unload", "close", "table bho_standin", "unload", "unregister"});
    // Worked encoding: "<XML>\r\n" becomes %3cXML%3e%0d%0a, a space becomes %20, "=" becomes %3d,
    // "#" becomes %23 and "/" becomes %2f. Unload answers S_FALSE while the window is open and
    // S_OK after close.
    const std::string expected =
        "dll: ok\n"
        "register: exit code 0\n"
        "open: window 1, SetSite 0x00000000, advised yes\n"
        "navigate: Invoke 0x00000000, not cancelled, url unchanged\n"
        "navigate: Invoke 0x00000000, not cancelled, url unchanged\n"
        "table: 1 entries\n"
        "  own #xml=" + hitUrl + "#data=%3cXML%3e%0d%0a%3cBody%20units%3dwords%20color%3d%23ff00ff%3e%0d%0a"
        "%3cHighlight%3e%0d%0a%3cloc%20pg%3d1%20pos%3d2%20len%3d3%3e%0d%0a%3c%2fHighlight%3e%0d%0a"
        "%3c%2fBody%3e%0d%0a%3c%2fXML%3e%0d%0a\n"
        "unload: S_FALSE\n"
        "close: SetSite(NULL) 0x00000000, advised 1, unadvised 1\n"
        "table: 0 entries\n"
        "unload: S_OK\n"
        "unregister: exit code 0\n";
    EXPECT_EQ(output, expected);
    // Unregistering removes the helper's own keys but leaves the shared Browser Helper Objects
    // parent key in place.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kClassKey));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kHelperKey));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects"));
}

TEST_F(StandInBrowser, WindowsOfOneProcessAndTheFailureSwitches)
{
    // Window 2 opens with the browser query failing and window 3 with advise failing. Both still
    // report SetSite 0x00000000 but are not connected, so navigating window 3 finds no sink and
    // closing windows 2 and 3 unadvises nothing.
    const std::string output = RunStandIn({
        "register", "threads 4", "open", "fail-browser-query on", "open", "fail-browser-query off", "fail-advise on",
        "open", "navigate http://127.0.0.1/plain.pdf", "window 1",
        "navigate http://127.0.0.1/plain.pdf", "close", "window 2", "close", "window 3", "close", "unload"});
    const std::string expected =
        "dll: ok\n"
        "register: exit code 0\n"
        "threads: 4 of 4 advised\n"
        "open: window 1, SetSite 0x00000000, advised yes\n"
        "fail-browser-query: on\n"
        "open: window 2, SetSite 0x00000000, advised no\n"
        "fail-browser-query: off\n"
        "fail-advise: on\n"
        "open: window 3, SetSite 0x00000000, advised no\n"
        "navigate: no sink\n"
        "window: 1\n"
        "navigate: Invoke 0x00000000, not cancelled, url unchanged\n"
        "close: SetSite(NULL) 0x00000000, advised 1, unadvised 1\n"
        "window: 2\n"
        "close: SetSite(NULL) 0x00000000, advised 0, unadvised 0\n"
        "window: 3\n"
        "close: SetSite(NULL) 0x00000000, advised 0, unadvised 0\n"
        "unload: S_OK\n";
    EXPECT_EQ(output, expected);
}

// A window closing in one browser process removes that process's entries only.
TEST_F(StandInBrowser, TwoProcessesEachPurgeTheirOwnEntries)
{
    HttpPeers::writeFile("bho_standin_two.xml",
                         "<XML>\r\n<Body units=words>\r\n<Highlight>\r\n<loc pg=0 pos=0 len=1>\r\n"
                         "</Highlight>\r\n</Body>\r\n</XML>\r\n");
    const std::string hits = "#xml=" + HttpPeers::httpUrl("/files/bho_standin_two.xml");
    // Each RunStandIn call runs as its own process. Registration persists between them, and the
    // fixture's destructor undoes it.
    RunStandIn({"register"});
    // The first process ends without closing its window: its entry stays.
    RunStandIn({"open", "navigate " + HttpPeers::httpUrl("/files/bho_standin_a.pdf") + hits});
    const std::string output = RunStandIn({
        "open", "navigate " + HttpPeers::httpUrl("/files/bho_standin_b.pdf") + hits, "table bho_standin_two", "close",
        "table bho_standin_two"});
    // Entries of another process are listed as "other" and those of the running process as "own".
    // The first table lists the other process's entry first, and after close only that entry
    // remains.
    const std::string prefix = "  other " + hits + "#data=";
    const std::string own = "  own " + hits + "#data=";
    EXPECT_NE(output.find("table: 2 entries\n" + prefix), std::string::npos) << output;
    EXPECT_NE(output.find(own), std::string::npos) << output;
    EXPECT_NE(output.find("table: 1 entries\n" + prefix), std::string::npos) << output;
}

} // namespace
