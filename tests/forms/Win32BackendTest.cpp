// The Win32 back end in process: the real TForm1 on real windows, read from
// the inside, where the font handles and the handler's calls can be seen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/BindFlags.h"
#include "ui/Unit1.h"

namespace {

std::vector<HWND> Children(HWND Parent) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(Parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

class Win32Form : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Application->Initialize(); }

    void SetUp() override {
        form = new TForm1(Application);
        form->HandleNeeded();
        window = FindWindowExW(nullptr, nullptr, L"TForm", nullptr);
        ASSERT_NE(window, nullptr);
        controls = Children(window);
        ASSERT_EQ(controls.size(), 9u);
    }
    void TearDown() override { delete form; }

    TForm1* form = nullptr;
    HWND window = nullptr;
    std::vector<HWND> controls;
};

TEST_F(Win32Form, EveryControlUsesTahomaOfHeightMinus11) {
    for (HWND c : controls) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW lf{};
        ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        EXPECT_EQ(lf.lfHeight, -11);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    }
}

TEST_F(Win32Form, CaptionsAndStatesReachTheNativeBoxes) {
    for (std::size_t i = 0; i < 8; ++i) {
        wchar_t text[32] = {};
        GetWindowTextW(controls[i], text, 32);
        std::wstring want(32, L'\0');
        const std::string caption(calc::BindFlags[i].Caption);
        want.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_UTF8, 0, caption.data(), static_cast<int>(caption.size()), want.data(), 32)));
        EXPECT_EQ(std::wstring(text), want) << "box " << i + 1;
        EXPECT_EQ(SendMessageW(controls[i], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

// A change by code raises OnClick once, as a click does; setting the state a
// box already has raises nothing.
TEST_F(Win32Form, ACheckedChangeByCodeRaisesOnClickOnce) {
    int calls = 0;
    const TNotifyEvent handler = form->CheckBox8->OnClick;
    form->CheckBox8->OnClick = [&](TObject* Sender) {
        ++calls;
        handler(Sender);
    };
    form->CheckBox8->Checked = true;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SendMessageW(controls[7], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(static_cast<std::string>(form->Edit1->Text), "256");
    form->CheckBox8->Checked = true;
    EXPECT_EQ(calls, 1);

    // A click on the native box comes back through BN_CLICKED: once more.
    SendMessageW(controls[7], BM_CLICK, 0, 0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(form->CheckBox8->Checked);
    EXPECT_EQ(static_cast<std::string>(form->Edit1->Text), "0");
}

}  // namespace
