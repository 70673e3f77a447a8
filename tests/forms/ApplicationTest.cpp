// TApplication and the forms on a stand-in platform, with no back end
// linked: what the layer asks a platform for, in which order, and what it
// does with a window the platform refuses or a loop that fails. Each test
// has an application of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/Application.h"
#include "tests/scenarios/BrokenForm1.h"
#include "ui/Unit1.h"

namespace {

using forms::native::Created;

// Everything the stand-in is asked, in order: "start bindcalc MAINICON",
// "form Form1", "check box CheckBox1", "edit Edit1", "run Form1",
// "free Edit1", "show <message>", "quit".
using Log = std::vector<std::string>;

// A window or widget that keeps its text and state, and logs when it goes.
class Peer final : public forms::native::Form {
public:
    Peer(Log& L, std::string Name, std::string Text) : log_(L), name_(std::move(Name)), text_(std::move(Text)) {}
    ~Peer() override { log_.push_back("free " + name_); }
    void SetText(const std::string& Text) override { text_ = Text; }
    std::string GetText() const override { return text_; }
    void SetChecked(bool Value) override { checked_ = Value; }
    bool GetChecked() const override { return checked_; }
    void ShowMain() override {}

private:
    Log& log_;
    std::string name_, text_;
    bool checked_ = false;
};

class StandIn final : public forms::native::Backend {
public:
    Log Calls;
    forms::native::FormOptions Options;  // the last form's
    std::string Refuse;                  // the name of a window to refuse
    std::string Reason;                  // the reason it is refused with
    forms::native::RunResult Result;     // what Run comes back with
    forms::native::Language Speaks = forms::native::Language::English;  // its user's language
    std::vector<Peer*> Boxes;            // the check boxes' peers, in the order made

    void Start(const forms::native::Program& P) override {
        Calls.push_back(forms::Concat({"start ", P.Title, " ", P.Icon}));
    }
    Created<forms::native::Form> CreateForm(TForm& Form, const forms::native::FormOptions& O) override {
        Options = O;
        return Make<forms::native::Form>("form ", Form.Name, Form.Caption);
    }
    Created<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form&) override {
        Created<forms::native::Control> made = Make<forms::native::Control>("check box ", Box.Name, Box.Caption);
        if (made.Native) Boxes.push_back(static_cast<Peer*>(made.Native.get()));
        return made;
    }
    Created<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form&) override {
        return Make<forms::native::Control>("edit ", Edit.Name, Edit.Text);
    }
    forms::native::RunResult Run(forms::native::Form& Main) override {
        Calls.push_back("run " + Main.GetText());
        return Result;
    }
    void ShowError(const forms::TError& E) override { Calls.push_back("show " + E.Message); }
    void Quit() override { Calls.push_back("quit"); }
    forms::native::Language UserLanguage() const override { return Speaks; }

private:
    template <class P>
    Created<P> Make(std::string_view Kind, const std::string& Name, std::string Text) {
        Calls.push_back(forms::Concat({Kind, Name}));
        if (Name == Refuse) return Created<P>::Refused(Reason);
        return std::make_unique<Peer>(Calls, Name, std::move(Text));
    }
};

// The main block, on the stand-in.
void RunMainBlock(TApplication& App, StandIn& Platform) {
    App.Title = "bindcalc";
    App.Initialize(Platform);
    App.MainFormOnTaskBar = true;
    TForm1* form = nullptr;
    App.CreateForm(form);
    App.Run();
}

}  // namespace

// The platform is started with the program's name and icon, the main window
// made with its own taskbar button, then its controls in tab order, and the
// loop run; once it is closed the windows go, and only then the platform.
TEST(Application, RunsTheMainFormOnThePlatformItIsGiven) {
    StandIn platform;  // outlives the application, whose forms log into it as they go
    TApplication app;
    RunMainBlock(app, platform);
    const Log expected = {
        "start bindcalc MAINICON", "form Form1",
        "check box CheckBox1", "check box CheckBox2", "check box CheckBox3", "check box CheckBox4",
        "check box CheckBox5", "check box CheckBox6", "check box CheckBox7", "check box CheckBox8",
        "edit Edit1", "run 绑定属性计算",
        // A form frees its controls, the last made first, then its own window.
        "free Edit1", "free CheckBox8", "free CheckBox7", "free CheckBox6", "free CheckBox5",
        "free CheckBox4", "free CheckBox3", "free CheckBox2", "free CheckBox1", "free Form1",
        "quit",
    };
    EXPECT_EQ(platform.Calls, expected);
    EXPECT_TRUE(platform.Options.OwnTaskbarButton);
    EXPECT_EQ(platform.Options.Place, forms::native::Placement::System);  // poDefaultPosOnly
    EXPECT_EQ(app.ExitCode, 0);
    EXPECT_EQ(app.MainForm, nullptr);
}

// A state the platform's box reports reaches the handler, and its answer the
// platform's edit box: 禁止丢 and 禁止交易 give "3", as the road of one event
// has it.
TEST(Application, AChangeOfANativeBoxReachesTheNativeEdit) {
    StandIn platform;  // outlives the application, whose forms log into it as they go
    TApplication app;
    platform.Result = {forms::native::RunResult::Continues, {}};  // the forms stay, as on a page
    RunMainBlock(app, platform);
    auto* form = static_cast<TForm1*>(app.MainForm);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(platform.Boxes.size(), 8u);
    EXPECT_EQ(form->Edit1->Native()->GetText(), "");
    // As a back end does when the user has changed a box.
    platform.Boxes[0]->SetChecked(true);
    form->CheckBox1->Click();
    EXPECT_EQ(form->Edit1->Native()->GetText(), "1");
    platform.Boxes[1]->SetChecked(true);
    form->CheckBox2->Click();
    EXPECT_EQ(form->Edit1->Native()->GetText(), "3");
}

// What stops the start, and what the user is told, in the user's language:
// a window the platform refuses names the window and gives the platform's
// reason, where it gives one; a loop that fails gives its own error. The
// platform is not quit: the program ends with exit code 1 and its forms
// still made.
TEST(Application, AFailureIsShownOnThePlatformAndEndsWithExitCode1) {
    using forms::native::Language;
    const forms::native::RunResult closed{};
    const forms::native::RunResult failed{forms::native::RunResult::Failed, {"the loop broke", 0}};
    const struct Case {
        const char* Refuse;
        const char* Reason;
        forms::native::RunResult Result;
        Language Speaks;
        const char* Shown;
    } cases[] = {
        {"Form1", "out of handles", closed, Language::English, "show cannot create the window 'Form1': out of handles"},
        // The platform said nothing.
        {"Form1", "", closed, Language::English, "show cannot create the window 'Form1'"},
        {"CheckBox3", "out of handles", closed, Language::English,
         "show cannot create the control 'CheckBox3': out of handles"},
        // The last control.
        {"Edit1", "out of handles", closed, Language::English, "show cannot create the control 'Edit1': out of handles"},
        {"", "", failed, Language::English, "show the loop broke"},
        // A Chinese system: the layer's words in Chinese around the system's own.
        {"Form1", "拒绝访问。（错误 5）", closed, Language::Chinese, "show 无法创建窗口“Form1”：拒绝访问。（错误 5）"},
        {"Form1", "", closed, Language::Chinese, "show 无法创建窗口“Form1”"},
        {"Edit1", "拒绝访问。（错误 5）", closed, Language::Chinese, "show 无法创建控件“Edit1”：拒绝访问。（错误 5）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        StandIn platform;
        TApplication app;
        platform.Refuse = c.Refuse;
        platform.Reason = c.Reason;
        platform.Result = c.Result;
        platform.Speaks = c.Speaks;
        RunMainBlock(app, platform);
        ASSERT_FALSE(platform.Calls.empty());
        EXPECT_EQ(platform.Calls.back(), c.Shown);
        EXPECT_EQ(app.ExitCode, 1);
        EXPECT_NE(app.MainForm, nullptr);
    }
}

// A design that does not fit is shown on the platform when CreateForm makes
// the form, and Run then asks the platform for nothing.
TEST(Application, ABrokenDesignStopsTheStartBeforeAnyWindow) {
    StandIn platform;  // outlives the application, whose forms log into it as they go
    TApplication app;
    app.Initialize(platform);
    TBrokenForm1* form = nullptr;
    app.CreateForm(form);
    app.Run();
    const Log expected = {"start  MAINICON", "show " + TBrokenForm1::Message()};
    EXPECT_EQ(platform.Calls, expected);
    EXPECT_EQ(app.ExitCode, 1);
}

// Before Initialize there is no platform: the error waits for it, is shown
// once it has started, and Run then asks the platform for nothing.
TEST(Application, AnErrorBeforeInitializeIsShownOnceThePlatformStarts) {
    StandIn platform;
    TApplication app;
    TBrokenForm1* form = nullptr;
    app.CreateForm(form);
    EXPECT_EQ(app.ExitCode, 1);
    app.Initialize(platform);
    app.Run();
    const Log expected = {"start  MAINICON", "show " + TBrokenForm1::Message()};
    EXPECT_EQ(platform.Calls, expected);
}
