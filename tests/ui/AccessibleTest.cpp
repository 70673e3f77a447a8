// The window as a screen reader on Windows reads it: from this, another
// process, through oleacc's AccessibleObjectFromWindow, the accessible object
// of each of the nine controls of the real bindcalc.exe, its name and role.
//
// The roles and the annotation come from the system, so the expectation is
// the system's own answer for controls made as the back end makes them, in
// this process: a BS_AUTOCHECKBOX button, and an edit box named through the
// annotation service. On Windows those read back as a check button (0x2c)
// and as editable text (0x2a) with its annotated name, so the nine controls
// must read back "禁止丢" ... "禁止摆摊" as check buttons and "绑定值" as
// editable text. Wine 8's default object knows no button classes (a check
// box is a plain client, 0x0a), and its annotation service keeps nothing,
// so there Edit1 reads back nameless, as the reference does; that the back
// end makes the annotation call at all is Win32BackendTest's, against a
// stand-in for the service.
#include <gtest/gtest.h>
#include <objbase.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/scenarios/AccessibleNames.h"
#include "tests/ui/Program.h"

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

// What this system answers for a check box and a named edit box made as the
// back end makes them (classes, styles, the annotation service's call).
struct SystemAnswer {
    Read CheckBox;
    Read Edit;
    bool KeepsAnnotations = false;
};

SystemAnswer AskTheSystem() {
    const wchar_t name[] = L"reference";
    HINSTANCE self = GetModuleHandleW(nullptr);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, self, nullptr);
    HWND box = CreateWindowExW(0, L"BUTTON", L"box", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 97, 17, parent,
                               nullptr, self, nullptr);
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, 30,
                                121, 21, parent, nullptr, self, nullptr);
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                   reinterpret_cast<void**>(&services)))) {
        services->SetHwndPropStr(edit, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name);
    }
    SystemAnswer out{ReadAccessible(box), ReadAccessible(edit), false};
    out.KeepsAnnotations = out.Edit.Name == Utf8(name);
    if (services) services->Release();
    DestroyWindow(parent);
    return out;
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
// back, against what the design says a screen reader must hear, as far as
// this system keeps it.
TEST(Accessible, EveryControlHasItsNameAndRole) {
    const std::vector<AccessibleEntry> expected = DesignedAccessibleNames();
    ASSERT_EQ(expected.size(), 9u);
    ComThread com;
    const SystemAnswer system = AskTheSystem();
    std::printf("this system: a check box is 0x%02lx %s, an edit box 0x%02lx %s, annotations %s\n",
                system.CheckBox.Role, RoleText(system.CheckBox.Role).c_str(), system.Edit.Role,
                RoleText(system.Edit.Role).c_str(), system.KeepsAnnotations ? "kept" : "not kept");
    ASSERT_EQ(system.CheckBox.Found, S_OK);
    ASSERT_EQ(system.Edit.Found, S_OK);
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
        const bool box = want.Kind == AccessibleKind::CheckBox;
        EXPECT_EQ(got.Role, (box ? system.CheckBox : system.Edit).Role) << RoleText(got.Role);
        if (box || system.KeepsAnnotations) {
            EXPECT_EQ(got.Named, S_OK);
            EXPECT_EQ(got.Name, want.Name);
        } else {
            // Read back as the system reads back the reference: nameless.
            EXPECT_EQ(got.Name, system.Edit.Name);
        }
    }
}
