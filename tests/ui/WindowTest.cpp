// The window of the real program, driven from outside with real messages and
// key presses: how it starts, what it shows, how it answers, how it ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenarios/BindScenarios.h"
#include "tests/scenarios/DesignedWindow.h"
#include "tests/ui/Program.h"
#include "text/Utf16.h"

using namespace uitest;

namespace {

// The window at each density the tests run at, worked out by hand from the
// rule: the font height goes by pixels per inch over the design's 96
// (rounded), then every position and size and the client area by the
// scaled font's text height over the design's 13 (rounded to the nearest
// pixel). A text height is Tahoma's own at that font height: its ascent and
// descent, each rounded (11 + 2, 14 + 3, 17 + 4, 22 + 5).
struct Bounds {
    int Left, Top, Width, Height;
};
struct Density {
    int Dpi;
    int FontHeight;  // the scaled Tahoma -11
    int TextHeight;  // a line of it
    SIZE Client;     // the scaled 272 by 285
    Bounds CheckBox1;  // the scaled 24, 16, 97 by 17
    Bounds Edit1;      // the scaled 24, 206, 121 by 21
    // A design's number at this density: v * TextHeight / 13, to the
    // nearest pixel (24 at 144 ppi: 24 * 21 / 13 = 38.8, so 39).
    int operator()(int v) const { return (2 * v * TextHeight + 13) / 26; }
};
constexpr Density Densities[] = {
    {96, -11, 13, {272, 285}, {24, 16, 97, 17}, {24, 206, 121, 21}},   // the design itself
    {120, -14, 17, {356, 373}, {31, 21, 127, 22}, {31, 269, 158, 27}},  // -13.75; 272 * 17 / 13 = 355.7
    {144, -17, 21, {439, 460}, {39, 26, 157, 27}, {39, 333, 195, 34}},  // -16.5, away from zero; 206 * 21 / 13 = 332.8
    {192, -22, 27, {565, 592}, {50, 33, 201, 35}, {50, 428, 251, 44}},  // 285 * 27 / 13 = 591.9
};

// The design's font (Tahoma) at Height.
HFONT DesignedFont(int Height) {
    return CreateFontW(Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       text::Widen(Designed().Font.Name).c_str());
}

// What this run's screen is: its density as the run sees it (the program,
// DPI aware through its manifest like this one, sees the same; Wine 8
// treats every process as DPI aware anyway), and the face and line height
// that the font of that density's row really has here.
struct Measured {
    int Dpi = 0;
    int TextHeight = 0;
    std::wstring Face;
};

const Measured& Measure() {
    static const Measured m = [] {
        Measured out;
        HDC dc = GetDC(nullptr);
        out.Dpi = GetDeviceCaps(dc, LOGPIXELSY);
        for (const Density& d : Densities) {
            if (d.Dpi != out.Dpi) continue;
            HFONT font = DesignedFont(d.FontHeight);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            out.TextHeight = tm.tmHeight;
            wchar_t face[LF_FACESIZE] = {};
            GetTextFaceW(dc, LF_FACESIZE, face);
            out.Face = face;
            SelectObject(dc, old);
            DeleteObject(font);
        }
        ReleaseDC(nullptr, dc);
        return out;
    }();
    return m;
}

// This screen's row. A density without one stops the test program: nothing
// could be checked.
const Density& Screen() {
    for (const Density& d : Densities)
        if (d.Dpi == Measure().Dpi) return d;
    std::fprintf(stderr, "no worked example for %d ppi in WindowTest.cpp's Densities\n", Measure().Dpi);
    std::exit(2);
}

// The control's designed rectangle at this screen's density. The window's
// children in z-order are the design's controls in tab order.
RECT Scaled(const DesignedControl& c) {
    const Density& d = Screen();
    return {d(c.Left), d(c.Top), d(c.Left) + d(c.Width), d(c.Top) + d(c.Height)};
}

std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}
std::string Show(const Bounds& b) { return Show(RECT{b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}); }

std::vector<std::string> Layout(const Program& p) {
    std::vector<std::string> out;
    for (HWND c : p.Controls()) out.push_back(Show(RectInParent(c)));
    return out;
}

::testing::AssertionResult ClientIsDesigned(HWND Form) {
    const Density& d = Screen();
    SIZE s = ClientSize(Form);
    if (s.cx == d.Client.cx && s.cy == d.Client.cy) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "client area " << s.cx << "x" << s.cy << ", designed " << d.Client.cx
                                         << "x" << d.Client.cy << " at " << d.Dpi << " ppi";
}

// Whatever a test does, the fixture itself must be what the numbers assume:
// the density asked for, and Tahoma with the line height of its row.
TEST(Fixture, ScreenHasTahomaAtTheExpectedDensity) {
    const Density& d = Screen();
    const Measured& m = Measure();
    EXPECT_EQ(m.Face, text::Widen(Designed().Font.Name))
        << "the prefix lacks tahoma.ttf: font checks would measure another face";
    if (Opts().ExpectDpi) {
        EXPECT_EQ(m.Dpi, Opts().ExpectDpi) << "the prefix's LogPixels did not take";
    }
    EXPECT_EQ(m.TextHeight, d.TextHeight) << "Tahoma " << d.FontHeight << " here";
    // The rows start from the design's own numbers.
    EXPECT_EQ(Densities[0].FontHeight, Designed().Font.Height);
    EXPECT_EQ(Densities[0].TextHeight, Designed().TextHeight);
    std::printf("screen %d ppi: Tahoma %d is %d pixels high\n", m.Dpi, d.FontHeight, m.TextHeight);
}

// --- Start-up -------------------------------------------------------------

struct ShowCase {
    const char* Name;
    std::optional<WORD> Show;
    enum { Normal, Maximized, Minimized } Expect;
};

class StartShown : public ::testing::TestWithParam<ShowCase> {};

TEST_P(StartShown, TakesTheShowCommandItIsStartedWith) {
    const ShowCase& c = GetParam();
    Program p({c.Show, {}});
    HWND f = p.Form();
    ASSERT_TRUE(IsWindowVisible(f));
    switch (c.Expect) {
        case ShowCase::Maximized:
            EXPECT_TRUE(WaitFor([&] { return IsZoomed(f) != FALSE; })) << "not maximized";
            break;
        case ShowCase::Minimized:
            EXPECT_TRUE(WaitFor([&] { return IsIconic(f) != FALSE; })) << "not minimized";
            break;
        case ShowCase::Normal:
            EXPECT_FALSE(IsZoomed(f));
            EXPECT_FALSE(IsIconic(f));
            EXPECT_TRUE(ClientIsDesigned(f));
            break;
    }
    // Maximized or minimized, the controls stay where the design put them
    // (the normal start has its own layout test).
    if (c.Expect != ShowCase::Normal) {
        std::vector<std::string> want;
        for (const DesignedControl& s : Designed().Controls) want.push_back(Show(Scaled(s)));
        std::vector<std::string> now;
        WaitFor([&] { return (now = Layout(p)) == want; });  // see ResizingAndMaximizingMoveNoControl
        EXPECT_EQ(now, want);
    }
    // Started minimized, the window has not been active yet: restored, it
    // becomes active for the first time and CheckBox1 takes the focus.
    if (c.Expect == ShowCase::Minimized) {
        PostMessageW(f, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsIconic(f); })) << "not restored";
        EXPECT_TRUE(WaitFor([&] { return p.Focus() == p.Controls()[0]; })) << "CheckBox1 not focused once restored";
        EXPECT_TRUE(ClientIsDesigned(f));
    }
}

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.Name; }

INSTANTIATE_TEST_SUITE_P(
    ShowCommands, StartShown,
    ::testing::Values(ShowCase{"NoShowCommand", std::nullopt, ShowCase::Normal},
                      ShowCase{"Maximized", WORD{SW_SHOWMAXIMIZED}, ShowCase::Maximized},
                      ShowCase{"MinimizedNoActivate", WORD{SW_SHOWMINNOACTIVE}, ShowCase::Minimized},
                      // Any other command gives the designed size, even one that hides.
                      ShowCase{"ShowNoActivate", WORD{SW_SHOWNOACTIVATE}, ShowCase::Normal},
                      ShowCase{"Hide", WORD{SW_HIDE}, ShowCase::Normal},
                      ShowCase{"Minimize", WORD{SW_MINIMIZE}, ShowCase::Normal}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Start, OneCaptionedSizeableAppWindowPlacedByTheSystem) {
    // With STARTF_USEPOSITION the system places a new window created at
    // CW_USEDEFAULT where the starter asked: the program left the place to it.
    const POINT asked{123, 77};
    Program p({std::nullopt, asked});
    HWND f = p.Form();
    EXPECT_EQ(TextOf(f), text::Widen(Designed().Caption));
    RECT r{};
    GetWindowRect(f, &r);
    EXPECT_EQ(r.left, asked.x);
    EXPECT_EQ(r.top, asked.y);
    EXPECT_TRUE(ClientIsDesigned(f));

    const LONG style = GetWindowLongW(f, GWL_STYLE), ex = GetWindowLongW(f, GWL_EXSTYLE);
    for (LONG bit : {WS_CAPTION, WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & bit, bit) << std::hex << "style " << style << " lacks " << bit;
    EXPECT_EQ(style & (WS_CHILD | WS_POPUP), 0);
    // Its own taskbar button: unowned, not a tool window, shown as an app window.
    EXPECT_EQ(ex & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindow(f, GW_OWNER), nullptr);
    EXPECT_EQ(GetAncestor(f, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(TopLevelWindows(p.ProcessId()).size(), 1u);
    for (HWND w : TopLevelWindows(p.ProcessId(), false)) {
        if (w != f) {
            EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0) << "a second taskbar button";
        }
    }

    // A fresh start: all clear, nothing in Edit1 (not even "0"), CheckBox1 focused.
    for (int b = 1; b <= 8; ++b) EXPECT_FALSE(p.Checked(b)) << "CheckBox" << b;
    EXPECT_EQ(p.EditText(), L"");
    EXPECT_TRUE(WaitFor([&] { return p.Active() == f && p.Focus() == p.Box(1); }))
        << "focus " << p.Focus() << ", CheckBox1 " << p.Box(1);
}

// --- What the window holds ------------------------------------------------

TEST(Layout, NineControlsInTabOrderAsDesigned) {
    Program p;
    auto controls = p.Controls();
    const std::vector<DesignedControl>& designed = Designed().Controls;
    ASSERT_EQ(controls.size(), designed.size());
    // The worked example of this density, first and last in tab order.
    EXPECT_EQ(Show(RectInParent(controls.front())), Show(Screen().CheckBox1));
    EXPECT_EQ(Show(RectInParent(controls.back())), Show(Screen().Edit1));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const DesignedControl& want = designed[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", " + want.Name);
        HWND c = controls[i];
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        const LRESULT code = SendMessageW(c, WM_GETDLGCODE, 0, 0);
        EXPECT_EQ(Show(RectInParent(c)), Show(Scaled(want)));
        EXPECT_TRUE(style & WS_TABSTOP);
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_FALSE(style & WS_DISABLED);
        if (want.IsCheckBox()) {
            EXPECT_TRUE(code & DLGC_BUTTON) << "not a button";
            // Two states only: BS_AUTO3STATE would add the grayed one.
            EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
            EXPECT_EQ(style & BS_LEFTTEXT, 0) << "the box must be left of its caption";
            EXPECT_EQ(TextOf(c), text::Widen(want.Caption));
        } else {
            EXPECT_TRUE(code & DLGC_HASSETSEL) << "not an edit box";
            EXPECT_EQ(style & (ES_READONLY | ES_MULTILINE | ES_PASSWORD), 0);
            EXPECT_TRUE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        }
    }
}

// WM_GETFONT does not cross processes under Wine, so the font is measured:
// the edit box lays out a sample exactly as Tahoma at the designed height
// does in this process (same prefix). Latin only: Wine's edit box lays out
// the linked CJK face narrower than GDI measures it (7 against 11 pixels),
// in any process.
TEST(Layout, ControlsUseTahomaEightPoint) {
    const Density& d = Screen();
    const std::wstring sample = L"WWiill0123Tahoma";
    HDC dc = GetDC(nullptr);
    HFONT font = DesignedFont(d.FontHeight);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<int> want;
    for (std::size_t n = 0; n < sample.size(); ++n) {
        SIZE s{};
        GetTextExtentPoint32W(dc, sample.c_str(), static_cast<int>(n), &s);
        want.push_back(s.cx);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);

    Program p;
    HWND edit = p.Edit();
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(sample.c_str()));
    std::vector<int> got;
    const int x0 = static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)));
    for (std::size_t n = 0; n < sample.size(); ++n)
        got.push_back(static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, n, 0))) - x0);
    EXPECT_EQ(got, want) << "character offsets of \"" << Utf8(sample) << "\" differ from Tahoma " << d.FontHeight;
    RECT line{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&line));
    EXPECT_EQ(line.bottom - line.top, d.TextHeight) << "line height of the edit box";
}

// Nothing is clipped at any density: each caption, measured in Tahoma at
// the scaled height (the linked CJK face supplies its glyphs, as when the
// box draws it), fits its box beside the check mark, and a line of the edit
// box fits inside it. The mark with its gap takes 13 + 4 pixels at 96 ppi
// and scales with the density: at 192 ppi "禁止摆摊" is 4 * 22 pixels wide
// next to a 34 pixel mark, in a box 201 pixels wide.
TEST(Layout, EveryCaptionFitsItsBox) {
    const Density& d = Screen();
    Program p;
    auto controls = p.Controls();
    const std::vector<DesignedControl>& designed = Designed().Controls;
    ASSERT_EQ(controls.size(), designed.size());
    HDC dc = GetDC(nullptr);
    HFONT font = DesignedFont(d.FontHeight);
    HGDIOBJ old = SelectObject(dc, font);
    const int mark = MulDiv(13 + 4, d.Dpi, 96);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!designed[i].IsCheckBox()) continue;
        const std::wstring caption = TextOf(controls[i]);
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        const SIZE box = ClientSize(controls[i]);
        EXPECT_LE(mark + text.cx, box.cx) << "\"" << Utf8(caption) << "\" is " << text.cx << " pixels wide beside a "
                                          << mark << " pixel mark, in a box " << box.cx << " wide at " << d.Dpi << " ppi";
        EXPECT_LE(text.cy, box.cy) << "\"" << Utf8(caption) << "\" is " << text.cy << " pixels high, its box " << box.cy;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);

    HWND edit = p.Edit();
    RECT line{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&line));
    const SIZE client = ClientSize(edit);
    EXPECT_GE(line.top, 0);
    EXPECT_LE(line.bottom, client.cy) << "a line of Edit1 is cut off at " << d.Dpi << " ppi";
}

TEST(Layout, ResizingAndMaximizingMoveNoControl) {
    Program p;
    HWND f = p.Form();
    const auto before = Layout(p);
    RECT r{};
    GetWindowRect(f, &r);
    SetWindowPos(f, nullptr, 0, 0, r.right - r.left + 150, r.bottom - r.top + 120,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return ClientSize(f).cx == Screen().Client.cx + 150; })) << "did not resize";
    // Read from another process, a child's screen rectangle can lag its
    // parent's by a moment after a move (seen: 4 pixels, the frame's width,
    // right after maximizing), so the layout is polled; a control that really
    // moved never reads as designed again, and fails at the bound.
    // The read that ended the wait is the one compared: a further read can
    // lag again (seen at 120 ppi, right after maximizing).
    std::vector<std::string> now;
    WaitFor([&] { return (now = Layout(p)) == before; });
    EXPECT_EQ(now, before) << "after resizing";
    PostMessageW(f, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return IsZoomed(f) != FALSE; })) << "did not maximize";
    WaitFor([&] { return (now = Layout(p)) == before; });
    EXPECT_EQ(now, before) << "after maximizing";
}

// --- What the window does -------------------------------------------------

}  // namespace
// Found by argument-dependent lookup: BindScenario lives in the global namespace.
void PrintTo(const BindScenario& s, std::ostream* os) { *os << s.Why; }
namespace {

class Replay : public ::testing::TestWithParam<BindScenario> {};

TEST_P(Replay, Edit1ShowsTheValueAfterEveryChange) {
    Program p;
    std::vector<bool> checked(9, false);
    for (const BindStep& step : GetParam().Steps) {
        SCOPED_TRACE("box " + std::to_string(step.Box) + " toggled, expecting " + step.Edit1);
        SendMessageW(p.Box(step.Box), BM_CLICK, 0, 0);
        checked[static_cast<std::size_t>(step.Box)] = !checked[static_cast<std::size_t>(step.Box)];
        ASSERT_TRUE(p.EditReads(text::Widen(step.Edit1)));
        for (int b = 1; b <= 8; ++b) EXPECT_EQ(p.Checked(b), checked[static_cast<std::size_t>(b)]) << "CheckBox" << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Replay, ::testing::ValuesIn(BindScenarios), [](const auto& Info) {
    return "Scenario" + std::to_string(Info.index + 1);
});

TEST(Mouse, ClickOnACaptionTogglesItsBox) {
    Program p;
    ASSERT_TRUE(p.BringToFront());
    HWND box = p.Box(8);
    RECT r{};
    GetWindowRect(box, &r);
    // Well right of the box glyph (about 13 pixels wide), on the caption.
    const POINT caption{r.left + (r.right - r.left) * 2 / 3, (r.top + r.bottom) / 2};
    p.ClickAt(caption);
    EXPECT_TRUE(p.EditReads(L"256"));
    EXPECT_TRUE(p.Checked(8));
    p.ClickAt(caption);
    EXPECT_TRUE(p.EditReads(L"0"));
    EXPECT_FALSE(p.Checked(8));
}

TEST(Keyboard, TabCyclesTheNineControlsAndSpaceToggles) {
    Program p;
    auto controls = p.Controls();
    ASSERT_TRUE(WaitFor([&] { return p.Focus() == controls[0]; })) << "CheckBox1 not focused at start";
    // Space on the focused box is a change like a click: CheckBox1 gives 1.
    p.PressKey(VK_SPACE);
    EXPECT_TRUE(p.EditReads(L"1"));
    EXPECT_TRUE(p.Checked(1));
    for (std::size_t step = 1; step <= controls.size(); ++step) {
        HWND next = controls[step % controls.size()];
        p.PressKey(VK_TAB);
        ASSERT_TRUE(WaitFor([&] { return p.Focus() == next; })) << "Tab " << step << " did not reach control "
                                                                 << step % controls.size() + 1;
        // Space on CheckBox2 adds its 2.
        if (step == 1) {
            p.PressKey(VK_SPACE);
            EXPECT_TRUE(p.EditReads(L"3"));
        }
    }
    // Back on CheckBox1: Space clears it again.
    p.PressKey(VK_SPACE);
    EXPECT_TRUE(p.EditReads(L"2"));
    EXPECT_FALSE(p.Checked(1));
}

TEST(Edit1, TypedTextStaysUntilTheNextChangeOfABox) {
    Program p;
    HWND edit = p.Edit();
    SendMessageW(p.Box(1), BM_CLICK, 0, 0);
    ASSERT_TRUE(p.EditReads(L"1"));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"42x")) PostMessageW(edit, WM_CHAR, c, 1);
    EXPECT_TRUE(p.EditReads(L"42x")) << "Edit1 must accept typing";
    // The boxes do not follow the text...
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(p.Checked(b), b == 1);
    // ...and the next change of a box writes over it.
    SendMessageW(p.Box(3), BM_CLICK, 0, 0);
    EXPECT_TRUE(p.EditReads(L"5"));
}

// --- How it ends ----------------------------------------------------------

struct CloseCase {
    const char* Name;
    void (*Close)(const Program&);
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.Name; }

class Closing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Closing, EndsTheProcessWithExitCodeZero) {
    Program p;
    GetParam().Close(p);
    auto code = p.WaitExit();
    ASSERT_TRUE(code) << "still running 5 s after the close";
    EXPECT_EQ(*code, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    ::testing::Values(CloseCase{"CloseMessage", [](const Program& p) { PostMessageW(p.Form(), WM_CLOSE, 0, 0); }},
                      CloseCase{"SystemMenuClose",
                                [](const Program& p) { PostMessageW(p.Form(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      CloseCase{"AltF4",
                                [](const Program& p) {
                                    ASSERT_TRUE(p.BringToFront());
                                    p.TypeChord({VK_MENU, VK_F4});
                                }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// When the message loop fails, the program must say so and end with exit
// code 1, never 0 as if the user had closed it. Under Wine a WM_SETTEXT of
// 1 MiB to the edit box makes the program's GetMessageW fail (the copy of the
// text overflows the stack inside Wine), which provokes it here. The program
// never answers that message, so the send is given up after a second.
TEST(Failure, AFailingMessageLoopIsShownAndEndsWithExitCodeOne) {
    Program p;
    const std::wstring huge(std::size_t{1} << 20, L'7');
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(p.Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(huge.c_str()), SMTO_ABORTIFHUNG, 1000,
                        &ignored);
    HWND box = nullptr;
    const bool shown = WaitFor([&] {
        for (HWND w : TopLevelWindows(p.ProcessId())) {
            wchar_t cls[16] = {};
            GetClassNameW(w, cls, 16);
            if (w != p.Form() && lstrcmpW(cls, L"#32770") == 0) box = w;
        }
        return box != nullptr;
    });
    if (!shown) {
        auto code = p.WaitExit(std::chrono::milliseconds(0));
        ASSERT_FALSE(code) << "ended with exit code " << *code << " and said nothing";
        GTEST_SKIP() << "this Wine's GetMessageW did not fail on a 1 MiB WM_SETTEXT";
    }
    std::wstring said;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) said += TextOf(c) + L"\n";
    EXPECT_NE(said.find(L"GetMessageW"), std::wstring::npos) << Utf8(said);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    auto code = p.WaitExit();
    ASSERT_TRUE(code) << "still running 5 s after its message was closed";
    EXPECT_EQ(*code, 1u);
    std::printf("the program said: %s", Utf8(said).c_str());
}

// --- A picture for the documentation --------------------------------------

// Writes the window, with two boxes ticked, as a 24-bit BMP. The screen is
// read until two reads agree, so the picture is taken once painting is done.
TEST(Screenshot, WindowWithTwoBoxesTicked) {
    if (Opts().Screenshot.empty()) GTEST_SKIP() << "no --screenshot path given";
    Program p({std::nullopt, POINT{40, 40}});
    ASSERT_TRUE(p.BringToFront());
    SendMessageW(p.Box(1), BM_CLICK, 0, 0);
    SendMessageW(p.Box(8), BM_CLICK, 0, 0);
    ASSERT_TRUE(p.EditReads(L"257"));
    RECT r{};
    GetWindowRect(p.Form(), &r);
    const int w = r.right - r.left, h = r.bottom - r.top, stride = (w * 3 + 3) & ~3;

    HDC screen = GetDC(nullptr), mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    std::vector<char> last;
    auto* pixels = static_cast<const char*>(bits);
    const bool steady = WaitFor([&] {
        BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        std::vector<char> now(pixels, pixels + stride * h);
        bool same = now == last;
        last = std::move(now);
        return same;
    });
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(steady) << "the window kept changing";

    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(last.size());
    const std::wstring path = WindowsPath(Opts().Screenshot);
    FILE* out = _wfopen(path.c_str(), L"wb");
    ASSERT_TRUE(out) << "cannot write " << Utf8(path);
    bool written = fwrite(&fh, sizeof fh, 1, out) == 1 && fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, out) == 1 &&
                   fwrite(last.data(), last.size(), 1, out) == 1;
    written = fclose(out) == 0 && written;
    ASSERT_TRUE(written) << "cannot write " << Utf8(path);
    std::printf("screenshot %dx%d written\n", w, h);
}

}  // namespace
