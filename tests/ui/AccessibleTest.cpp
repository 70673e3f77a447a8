// The window as a screen reader on Windows reads it: from this, another
// process, through oleacc's AccessibleObjectFromWindow, the accessible object
// of each of the nine controls of the real bindcalc.exe, its name and role.
//
// Wine 8 falls short of Windows in two places, both measured and both
// printed with the table: its oleacc keeps no annotations (SetHwndPropStr
// is a stub that only logs its arguments, as a "fixme"), so Edit1 reads back
// nameless; and its default object knows no button classes, so a check box
// reads back as a plain client (0x0a), not a check button (0x2c). Under Wine
// the test then takes, for Edit1, the stub's log line instead: the call made
// from bindcalc.exe for Edit1's window, its client object, the name property
// and the design's name. On Windows the names and roles are read back.
#include <gtest/gtest.h>
#include <objbase.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "tests/scenarios/AccessibleNames.h"
#include "tests/ui/Program.h"
#include "text/Utf16.h"

namespace {

using uitest::Program;
using uitest::Utf8;

struct Read {
    HRESULT Found = E_FAIL;  // AccessibleObjectFromWindow's answer
    HRESULT Named = E_FAIL;  // get_accName's: S_FALSE where the object has no name
    std::string Name;
    long Role = 0;
};

Read ReadAccessible(HWND Control) {
    Read out;
    IAccessible* object = nullptr;
    out.Found = AccessibleObjectFromWindow(Control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&object));
    if (FAILED(out.Found) || !object) return out;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    out.Named = object->get_accName(self, &name);
    if (name) {
        out.Name = Utf8(std::wstring(name, SysStringLen(name)));
        SysFreeString(name);
    }
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) out.Role = role.lVal;
    VariantClear(&role);
    object->Release();
    return out;
}

std::string RoleText(long Role) {
    wchar_t text[64] = {};
    GetRoleTextW(static_cast<DWORD>(Role), text, 64);
    return Utf8(text);
}

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Windows' role for each kind; under Wine a check box's is a client's.
long RoleOf(AccessibleKind Kind) {
    if (Kind == AccessibleKind::Text) return ROLE_SYSTEM_TEXT;
    return UnderWine() ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_CHECKBUTTON;
}

// The line Wine's oleacc stub logs for SetHwndPropStr(Window, OBJID_CLIENT,
// CHILDID_SELF, PROPID_ACC_NAME, Name): the window as %p, the ids as
// unsigned numbers, the name as Wine's debugstr_w writes it (\7ed1 for 绑).
std::string StubLine(HWND Window, const std::string& Name) {
    char head[128];
    std::snprintf(head, sizeof head, "AccPropServices_SetHwndPropStr (%08lX %lu 0 {608d3df8-8128-4aa7-a428-f55e49267291} L\"",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(Window)),
                  static_cast<unsigned long>(static_cast<DWORD>(OBJID_CLIENT)));
    std::string line = head;
    for (wchar_t c : text::Widen(Name)) {
        char unit[8];
        if (c >= 0x20 && c < 0x7f && c != L'\\' && c != L'"') std::snprintf(unit, sizeof unit, "%c", static_cast<char>(c));
        else std::snprintf(unit, sizeof unit, "\\%04x", static_cast<unsigned>(c));
        line += unit;
    }
    return line + "\")";
}

// The Wine log that accessible-run.sh gives this run, as it stands now.
std::string WineLog() {
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"BINDCALC_WINE_LOG", path, MAX_PATH)) return {};
    HANDLE file = CreateFileW(uitest::WindowsPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n) text.append(buffer, n);
    CloseHandle(file);
    return text;
}

class ComThread {
public:
    ComThread() : hr_(CoInitialize(nullptr)) {}
    ~ComThread() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }

private:
    HRESULT hr_;
};

}  // namespace

// One table for all nine, in tab order: each control's name and role as read
// back, against what the design says a screen reader must hear.
TEST(Accessible, EveryControlHasItsNameAndRole) {
    const std::vector<AccessibleEntry> expected = DesignedAccessibleNames();
    ASSERT_EQ(expected.size(), 9u);
    ComThread com;
    Program p;
    const std::vector<HWND> controls = p.Controls();
    ASSERT_EQ(controls.size(), expected.size());
    std::printf("%-10s %-22s %-11s %s\n", "control", "role", "get_accName", "name");
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const AccessibleEntry& want = expected[i];
        SCOPED_TRACE(want.Control);
        const Read got = ReadAccessible(controls[i]);
        std::printf("%-10s 0x%02lx %-17s 0x%08lx  \"%s\"\n", want.Control.c_str(), got.Role, RoleText(got.Role).c_str(),
                    static_cast<unsigned long>(got.Named), got.Name.c_str());
        ASSERT_EQ(got.Found, S_OK);
        EXPECT_EQ(got.Role, RoleOf(want.Kind)) << RoleText(got.Role);
        if (got.Name == want.Name || want.Kind == AccessibleKind::CheckBox || !UnderWine()) {
            EXPECT_EQ(got.Named, S_OK);
            EXPECT_EQ(got.Name, want.Name);
            continue;
        }
        // Wine: the annotation was asked for, as Windows would keep it.
        const std::string line = StubLine(controls[i], want.Name);
        const std::string log = WineLog();
        EXPECT_NE(log.find(line), std::string::npos)
            << "reads back nameless, and bindcalc.exe made no call " << line << "\nin Wine's log:\n" << log;
        std::printf("%-10s (Wine keeps no annotation; the call was made: %s)\n", "", line.c_str());
    }
}
