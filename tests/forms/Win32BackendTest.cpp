// The Win32 back end in process: the real TForm1 on real windows, read from
// the inside, where the font handles and the handler's calls can be seen.
#include <windows.h>
#include <objbase.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calc/BindFlags.h"
#include "forms/Application.h"
#include "forms/win32/Win32Backend.h"
#include "tests/scenarios/BrokenForm1.h"
#include "tests/scenarios/ClickCounter.h"
#include "tests/scenarios/DesignedWindow.h"
#include "text/Utf16.h"
#include "ui/Unit1.h"

namespace {

std::vector<HWND> Children(HWND Parent) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(Parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// This process's one form window: other tests' programs may show theirs on
// the same display at the same time.
HWND OwnFormWindow() {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TForm", nullptr); w; w = FindWindowExW(nullptr, w, L"TForm", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

class Win32Form : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Application->Initialize(); }

    void SetUp() override {
        form = new TForm1(Application);
        ASSERT_FALSE(form->Error()) << form->Error().Message;
        ASSERT_TRUE(form->HandleNeeded(*Application->Platform())) << form->Error().Message;
        window = OwnFormWindow();
        ASSERT_NE(window, nullptr);
        controls = Children(window);
        ASSERT_EQ(controls.size(), 9u);
    }
    void TearDown() override { delete form; }

    TForm1* form = nullptr;
    HWND window = nullptr;
    std::vector<HWND> controls;
};

// The design's font (Tahoma, height -11), at this prefix's 96 pixels per inch.
TEST_F(Win32Form, EveryControlUsesTheDesignsFont) {
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(density, form->PixelsPerInch) << "the font is scaled at another density";
    const std::wstring face = text::Widen(form->Font.Name);
    for (HWND c : controls) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW lf{};
        ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfFaceName, face);
        EXPECT_EQ(lf.lfHeight, form->Font.Height);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    }
}

TEST_F(Win32Form, CaptionsAndStatesReachTheNativeBoxes) {
    for (std::size_t i = 0; i < 8; ++i) {
        wchar_t text[32] = {};
        GetWindowTextW(controls[i], text, 32);
        EXPECT_EQ(std::wstring(text), text::Widen(calc::BindFlags[i].Caption)) << "box " << i + 1;
        EXPECT_EQ(SendMessageW(controls[i], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

// A change by code raises OnClick once, as a click does; setting the state a
// box already has raises nothing.
TEST_F(Win32Form, ACheckedChangeByCodeRaisesOnClickOnce) {
    ClickCounter clicks(*form->CheckBox8);
    form->CheckBox8->Checked = true;
    EXPECT_EQ(clicks.Count, 1);
    EXPECT_EQ(SendMessageW(controls[7], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(static_cast<std::string>(form->Edit1->Text), "256");
    form->CheckBox8->Checked = true;
    EXPECT_EQ(clicks.Count, 1);

    // A click on the native box comes back through BN_CLICKED: once more.
    SendMessageW(controls[7], BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.Count, 2);
    EXPECT_FALSE(form->CheckBox8->Checked);
    EXPECT_EQ(static_cast<std::string>(form->Edit1->Text), "0");
}

// Where a window opens, as the core works Position out: at the design's
// Left and Top (40, 30 here, at 96 ppi), or its frame centred on the screen.
TEST(Win32Place, TheWindowOpensWherePositionSays) {
    struct Case {
        const char* Position;
        bool Centred;
    };
    const Case cases[] = {
        {"poDesigned", false},
        {"poDefaultSizeOnly", false},  // the size alone would be the system's
        {"poScreenCenter", true},
    };
    Application->Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        std::string design(Unit1_dfm.Text);
        design.replace(design.find("Left = 0"), 8, "Left = 40");
        design.replace(design.find("Top = 0"), 7, "Top = 30");
        design.replace(design.find("poDefaultPosOnly"), 16, c.Position);
        TForm1 form(nullptr, {"Unit1.dfm", design});
        ASSERT_FALSE(form.Error()) << form.Error().Message;
        ASSERT_TRUE(form.HandleNeeded(*Application->Platform())) << form.Error().Message;
        RECT frame{};
        GetWindowRect(OwnFormWindow(), &frame);
        if (c.Centred) {
            EXPECT_NEAR(frame.left + frame.right, GetSystemMetrics(SM_CXSCREEN), 2);
            EXPECT_NEAR(frame.top + frame.bottom, GetSystemMetrics(SM_CYSCREEN), 2);
        } else {
            EXPECT_EQ(frame.left, 40);
            EXPECT_EQ(frame.top, 30);
        }
    }
}

// Points this program's import of DLL!Name at Replacement and returns what
// it held, or nullptr where the program does not import it. The test sees
// the application's real message loop talk to a system that fails.
void* PatchImport(const char* Dll, const char* Name, void* Replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), Dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), Name) != 0) continue;
            DWORD old = 0;
            VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            void* was = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(Replacement);
            VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
            return was;
        }
    }
    return nullptr;
}

// The failing system: GetMessageW fails at once with the result and error
// code of the case at hand, and the message box only records its text.
// The messages are in the user's language: English, or Chinese where the
// test is run in a Chinese session (win32_backend_tests_zh_CN, which says
// so in BINDCALC_EXPECT_LANGUAGE).
bool ExpectChinese() {
    const char* expected = std::getenv("BINDCALC_EXPECT_LANGUAGE");
    return expected && std::string(expected) == "zh_CN";
}

struct PumpFailure {
    const char* Why;
    BOOL Result;
    DWORD Error;
    const wchar_t* Shown;           // what the message must say besides the first line
    const wchar_t* ShownInChinese;  // the same in a Chinese session
};
const PumpFailure* failure = nullptr;
std::wstring shownText;
int failedCalls = 0;
BOOL WINAPI FailingGetMessage(LPMSG, HWND, UINT, UINT) {
    ++failedCalls;
    SetLastError(failure->Error);
    return failure->Result;
}
int WINAPI RecordingMessageBox(HWND, LPCWSTR Text, LPCWSTR, UINT) {
    shownText = Text;
    return IDOK;
}

// A stand-in for oleacc's annotation service, which this program's back end
// gets from CoCreateInstance: it records each SetHwndPropStr, and counts
// the references taken and given back.
struct Annotation {
    HWND Window;
    DWORD Object, Child;
    GUID Property;
    std::wstring Text;
};

class RecordingAccPropServices final : public IAccPropServices {
public:
    std::vector<Annotation> Calls;
    long References = 0;

    HRESULT WINAPI QueryInterface(REFIID Iid, void** Out) override {
        *Out = nullptr;
        if (!IsEqualIID(Iid, IID_IUnknown) && !IsEqualIID(Iid, IID_IAccPropServices)) return E_NOINTERFACE;
        *Out = this;
        AddRef();
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return static_cast<ULONG>(++References); }
    ULONG WINAPI Release() override { return static_cast<ULONG>(--References); }
    HRESULT WINAPI SetHwndPropStr(HWND Window, DWORD Object, DWORD Child, MSAAPROPID Property, LPCWSTR Text) override {
        Calls.push_back({Window, Object, Child, Property, Text});
        return S_OK;
    }
    // Nothing else is asked of it.
    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return E_NOTIMPL; }
};

RecordingAccPropServices annotations;
int otherClasses = 0;  // CoCreateInstance calls for anything but the service
HRESULT WINAPI StandInCoCreateInstance(REFCLSID Class, IUnknown*, DWORD, REFIID Iid, void** Out) {
    if (IsEqualCLSID(Class, CLSID_AccPropServices)) return annotations.QueryInterface(Iid, Out);
    ++otherClasses;
    *Out = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// Edit1, which shows no caption, is named for a screen reader through the
// annotation service, on its window's own client object, the first time a
// client of the accessibility API asks the window for its object (with
// WM_GETOBJECT), and only then. The service
// is a stand-in: Wine's keeps no annotations, and on Windows this is the
// call that makes the default object answer get_accName with the name.
TEST_F(Win32Form, Edit1IsNamedThroughTheAnnotationServiceWhenFirstAsked) {
    void* create = PatchImport("ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(&StandInCoCreateInstance));
    ASSERT_TRUE(create) << "this program does not import CoCreateInstance";
    annotations.Calls.clear();
    otherClasses = 0;
    HWND edit = controls.back();
    for (int i = 0; i < 2; ++i) SendMessageW(edit, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    PatchImport("ole32.dll", "CoCreateInstance", create);

    EXPECT_EQ(otherClasses, 0);
    ASSERT_EQ(annotations.Calls.size(), 1u) << "once, at the first WM_GETOBJECT";
    const Annotation& a = annotations.Calls.front();
    EXPECT_EQ(a.Window, edit);
    EXPECT_EQ(a.Object, static_cast<DWORD>(OBJID_CLIENT));
    EXPECT_EQ(a.Child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_TRUE(IsEqualGUID(a.Property, PROPID_ACC_NAME));
    EXPECT_EQ(text::Narrow(a.Text), Designed().Controls.back().AccessibleName);
    EXPECT_EQ(annotations.References, 0) << "the service was not released";
}

// A failing message loop is shown to the user with the system's reason and
// ends with exit code 1: never taken for the user closing the window.
TEST_F(Win32Form, AFailingMessageLoopIsShownAndSetsExitCodeOne) {
    static const PumpFailure cases[] = {
        // The documented failure, with its reason in GetLastError.
        {"-1, error 1400", -1, ERROR_INVALID_WINDOW_HANDLE, L"(GetMessageW, error 1400)", L"（GetMessageW，错误 1400）"},
        // Wine 8 after a fault inside the call: the fault's status, no error code.
        {"0xC0000005", static_cast<BOOL>(0xC0000005), 0, L"GetMessageW returned 0xC0000005 and gave no error code.",
         L"GetMessageW 返回了 0xC0000005，没有给出错误代码。"},
    };
    const wchar_t* stops = ExpectChinese() ? L" 无法继续运行：窗口系统无法向它传递消息。\n\n"
                                           : L" has to stop: the window system could not deliver its messages.\n\n";
    void* getMessage = PatchImport("user32.dll", "GetMessageW", reinterpret_cast<void*>(&FailingGetMessage));
    void* messageBox = PatchImport("user32.dll", "MessageBoxW", reinterpret_cast<void*>(&RecordingMessageBox));
    ASSERT_TRUE(getMessage && messageBox) << "this program does not import GetMessageW and MessageBoxW";
    Application->MainForm = form;
    for (const PumpFailure& c : cases) {
        SCOPED_TRACE(c.Why);
        failure = &c;
        failedCalls = 0;
        shownText.clear();
        Application->ExitCode = 0;
        Application->Run();
        EXPECT_EQ(failedCalls, 1) << "the loop must stop at the first failure, not spin on it";
        EXPECT_EQ(Application->ExitCode, 1);
        EXPECT_NE(shownText.find(stops), std::wstring::npos) << "shown: " << text::Narrow(shownText);
        EXPECT_NE(shownText.find(ExpectChinese() ? c.ShownInChinese : c.Shown), std::wstring::npos)
            << "shown: " << text::Narrow(shownText);
        if (c.Error) {
            wchar_t reason[256] = {};
            FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.Error, 0, reason,
                           256, nullptr);
            std::wstring firstLine(reason);
            firstLine = firstLine.substr(0, firstLine.find_first_of(L"\r\n"));
            ASSERT_FALSE(firstLine.empty());
            EXPECT_NE(shownText.find(firstLine), std::wstring::npos) << "the system's reason is not shown";
        }
    }
    Application->MainForm = nullptr;
    Application->ExitCode = 0;
    PatchImport("user32.dll", "GetMessageW", getMessage);
    PatchImport("user32.dll", "MessageBoxW", messageBox);
}

// Start-up as the main block runs it, with a design that does not fit: the
// user is told the line and the reason, the program ends with exit code 1,
// and Run makes no window and runs no loop (a loop would meet the failing
// GetMessageW at once).
TEST(Win32Start, ABrokenDesignIsReportedAndEndsWithExitCode1) {
    static const PumpFailure loopRan = {"the loop ran", -1, ERROR_INVALID_WINDOW_HANDLE, L""};
    void* getMessage = PatchImport("user32.dll", "GetMessageW", reinterpret_cast<void*>(&FailingGetMessage));
    void* messageBox = PatchImport("user32.dll", "MessageBoxW", reinterpret_cast<void*>(&RecordingMessageBox));
    ASSERT_TRUE(getMessage && messageBox) << "this program does not import GetMessageW and MessageBoxW";
    failure = &loopRan;
    failedCalls = 0;
    shownText.clear();

    Application->Initialize();
    TBrokenForm1* form = nullptr;
    Application->CreateForm(form);
    EXPECT_EQ(text::Narrow(shownText), TBrokenForm1::Message());
    EXPECT_EQ(Application->ExitCode, 1);
    EXPECT_EQ(Application->MainForm, form);
    Application->Run();
    EXPECT_EQ(failedCalls, 0);
    EXPECT_EQ(form->NativeForm(), nullptr);

    // The application as the other tests expect it.
    delete form;
    Application->MainForm = nullptr;
    Application->ExitCode = 0;
    PatchImport("user32.dll", "GetMessageW", getMessage);
    PatchImport("user32.dll", "MessageBoxW", messageBox);
}

// A window the system refuses: the message names it and gives the system's
// reason with its code, also where the system gives no code at all (as Wine
// does when its desktop process failed to start).
DWORD refusal = 0;
HWND WINAPI RefusingCreateWindow(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    SetLastError(refusal);
    return nullptr;
}

TEST(Win32Start, AWindowTheSystemRefusesIsReportedWithTheSystemsReason) {
    Application->Initialize();
    void* create = PatchImport("user32.dll", "CreateWindowExW", reinterpret_cast<void*>(&RefusingCreateWindow));
    ASSERT_TRUE(create) << "this program does not import CreateWindowExW";
    const std::wstring outOfMemory = forms::win32::SystemErrorText(ERROR_NOT_ENOUGH_MEMORY);
    const struct {
        DWORD Error;
        std::string Message, InChinese;
    } cases[] = {
        {ERROR_NOT_ENOUGH_MEMORY, "cannot create the window 'Form1': " + text::Narrow(outOfMemory) + " (error 8)",
         "无法创建窗口“Form1”：" + text::Narrow(outOfMemory) + "（错误 8）"},
        {0, "cannot create the window 'Form1': the system gave no reason (error 0)",
         "无法创建窗口“Form1”：系统没有给出原因（错误 0）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        refusal = c.Error;
        TForm1 form(Application);
        ASSERT_FALSE(form.Error()) << form.Error().Message;
        EXPECT_FALSE(form.HandleNeeded(*Application->Platform()));
        EXPECT_EQ(form.Error().Message, ExpectChinese() ? c.InChinese : c.Message);
    }
    EXPECT_NE(outOfMemory, L"no text for this error");
    EXPECT_NE(outOfMemory, L"此错误没有说明");
    PatchImport("user32.dll", "CreateWindowExW", create);
}

// --- The DLL search, narrowed by TApplication::Initialize ---------------
// Narrowing is for the whole process and cannot be undone, so each of these
// runs in a process of its own (see CMakeLists.txt). A copy of a system DLL
// under a name that System32 lacks stands for a planted DLL: found in the
// current folder or next to the program, it would be loaded.

constexpr wchar_t Planted[] = L"bindcalc-planted.dll";

class DllSearch : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t system[MAX_PATH] = {}, path[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        source = std::wstring(system) + L"\\version.dll";
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        programDir = path;
        programDir.resize(programDir.find_last_of(L'\\') + 1);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        currentDir = std::wstring(temp) + L"bindcalc-dll-search-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(currentDir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(SetCurrentDirectoryW(currentDir.c_str()));
    }
    void TearDown() override {
        for (const std::wstring& dir : {currentDir, programDir}) DeleteFileW((dir + Planted).c_str());
        SetCurrentDirectoryW(programDir.c_str());
        RemoveDirectoryW(currentDir.c_str());
    }
    // Puts the planted copy in Dir alone, and says whether loading it by
    // name finds it.
    bool LoadsFrom(const std::wstring& Dir) {
        for (const std::wstring& dir : {currentDir, programDir}) DeleteFileW((dir + Planted).c_str());
        EXPECT_TRUE(CopyFileW(source.c_str(), (Dir + Planted).c_str(), FALSE)) << "cannot plant the copy";
        HMODULE m = LoadLibraryW(Planted);
        if (m) FreeLibrary(m);
        return m != nullptr;
    }
    std::wstring source, programDir, currentDir;
};

// Where SetDefaultDllDirectories exists: System32 only, so neither the
// current folder nor the program's own is searched.
TEST_F(DllSearch, NarrowedToSystem32) {
    ASSERT_TRUE(LoadsFrom(currentDir)) << "the planted copy is not found even before narrowing: the test proves nothing";
    Application->Initialize();
    EXPECT_FALSE(LoadsFrom(currentDir)) << "loaded from the current folder";
    EXPECT_FALSE(LoadsFrom(programDir)) << "loaded from the program's folder";
}

// Where it is missing (XP, Vista and 7 without KB2533623), as this test
// makes it look, the program calls SetDllDirectoryW(L""), which on Windows
// takes the current folder out of the search. Wine 8 keeps the current
// folder for an empty directory (measured: the planted copy still loads), so
// what is checked here is the call the program makes.
using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFn realGetProcAddress = nullptr;
std::vector<std::wstring> dllDirectories;
BOOL WINAPI RecordingSetDllDirectory(LPCWSTR Path) {
    dllDirectories.push_back(Path ? Path : L"<null>");
    return TRUE;
}
FARPROC WINAPI WithoutSetDefaultDllDirectories(HMODULE Module, LPCSTR Name) {
    if (HIWORD(reinterpret_cast<ULONG_PTR>(Name))) {
        if (lstrcmpA(Name, "SetDefaultDllDirectories") == 0) return nullptr;
        if (lstrcmpA(Name, "SetDllDirectoryW") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordingSetDllDirectory));
    }
    return realGetProcAddress(Module, Name);
}

TEST(DllSearchFallback, WithoutSetDefaultDllDirectoriesTheCurrentFolderIsTakenOut) {
    void* real = PatchImport("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&WithoutSetDefaultDllDirectories));
    ASSERT_TRUE(real) << "this program does not import GetProcAddress";
    realGetProcAddress = reinterpret_cast<GetProcAddressFn>(real);
    Application->Initialize();
    PatchImport("kernel32.dll", "GetProcAddress", real);
    EXPECT_EQ(dllDirectories, std::vector<std::wstring>{L""});
}

}  // namespace
