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
#include "forms/Native.h"
#include "tests/scenarios/BrokenForm1.h"
#include "ui/Unit1.h"

namespace {

using forms::native::Created;

// Everything the stand-in is asked, in order: "start bindcalc MAINICON",
// "form Form1", "check box CheckBox1", "edit Edit1", "run Form1",
// "free Edit1", "show <message>", "quit".
using Log = std::vector<std::string>;

// A window or widget that keeps its text and state, logs when it goes, and
// counts every call the layer makes on it: each is a crossing to the
// platform, a call into a browser's script on a page.
class Peer final : public forms::native::Form {
public:
    Peer(Log& L, int& Crossings, std::string Name, std::string Text)
        : log_(L), crossings_(Crossings), name_(std::move(Name)), text_(std::move(Text)) {}
    ~Peer() override { log_.push_back("free " + name_); }
    void SetText(const std::string& Text) override {
        ++crossings_;
        text_ = Text;
    }
    std::string GetText() const override {
        ++crossings_;
        return text_;
    }
    void SetChecked(bool Value) override {
        ++crossings_;
        checked_ = Value;
    }
    void ShowMain() override {}
    // What it shows, read by the test and not counted.
    const std::string& Shown() const { return text_; }
    bool ShownChecked() const { return checked_; }

private:
    Log& log_;
    int& crossings_;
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
    const forms::native::Wording* Speaks = &forms::native::EnglishWording;  // its user's language
    std::vector<Peer*> Boxes;            // the check boxes' peers, in the order made
    Peer* Edit = nullptr;                // the last edit box's
    int Crossings = 0;                   // calls on the peers, all together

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
    Created<forms::native::Control> CreateEdit(TEdit& E, forms::native::Form&) override {
        Created<forms::native::Control> made = Make<forms::native::Control>("edit ", E.Name, E.Text);
        Edit = static_cast<Peer*>(made.Native.get());
        return made;
    }
    forms::native::RunResult Run(forms::native::Form& Main) override {
        Calls.push_back("run " + Main.GetText());
        return Result;
    }
    void ShowError(const forms::TError& E) override { Calls.push_back("show " + E.Message); }
    void Quit() override { Calls.push_back("quit"); }
    const forms::native::Wording& UserWording() const override { return *Speaks; }

private:
    template <class P>
    Created<P> Make(std::string_view Kind, const std::string& Name, std::string Text) {
        Calls.push_back(forms::Concat({Kind, Name}));
        if (Name == Refuse) return Created<P>::Refused(Reason);
        return std::make_unique<Peer>(Calls, Crossings, Name, std::move(Text));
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

// The state the platform's box reports with its event reaches the handler,
// and its answer the platform's edit box: 禁止丢 and 禁止交易 give "3", as
// the road of one event has it. A click crosses into the layer once, with
// the box's state, and out once, with the edit box's new text: the handler
// reads the eight boxes' states from the components, never from the
// platform again.
TEST(Application, AChangeOfANativeBoxReachesTheNativeEditInOneCrossingOut) {
    StandIn platform;  // outlives the application, whose forms log into it as they go
    TApplication app;
    platform.Result = {forms::native::RunResult::Continues, {}};  // the forms stay, as on a page
    RunMainBlock(app, platform);
    auto* form = static_cast<TForm1*>(app.MainForm);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(platform.Boxes.size(), 8u);
    ASSERT_NE(platform.Edit, nullptr);
    EXPECT_EQ(platform.Edit->Shown(), "");
    ASSERT_NE(form->CheckBox1, nullptr);
    ASSERT_NE(form->CheckBox2, nullptr);
    const struct Step {
        TCheckBox* Box;
        bool Now;
        const char* Shown;
    } steps[] = {
        {form->CheckBox1, true, "1"},
        {form->CheckBox2, true, "3"},
        {form->CheckBox1, false, "2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Shown);
        const int before = platform.Crossings;
        s.Box->Changed(s.Now);  // as a back end does when the user has changed a box
        EXPECT_EQ(platform.Edit->Shown(), s.Shown);
        EXPECT_EQ(platform.Crossings - before, 1);
        EXPECT_EQ(s.Box->Checked, s.Now);
    }
    // The program's change goes out to the platform's box, and the value
    // follows it: the box's state and the edit's text, two crossings.
    ASSERT_NE(form->CheckBox8, nullptr);
    const int before = platform.Crossings;
    form->CheckBox8->Checked = true;
    EXPECT_TRUE(platform.Boxes[7]->ShownChecked());
    EXPECT_EQ(platform.Edit->Shown(), "258");
    EXPECT_EQ(platform.Crossings - before, 2);
}

// What stops the start, and what the user is told, in the user's language:
// a window the platform refuses names the window and gives the platform's
// reason, where it gives one; a loop that fails gives its own error. The
// platform is not quit: the program ends with exit code 1 and its forms
// still made.
TEST(Application, AFailureIsShownOnThePlatformAndEndsWithExitCode1) {
    const forms::native::Wording* const English = &forms::native::EnglishWording;
    const forms::native::Wording* const Chinese = &forms::native::ChineseWording;
    const forms::native::RunResult closed{};
    const forms::native::RunResult failed{forms::native::RunResult::Failed, {"the loop broke", 0}};
    const struct Case {
        const char* Refuse;
        const char* Reason;
        forms::native::RunResult Result;
        const forms::native::Wording* Speaks;
        const char* Shown;
    } cases[] = {
        {"Form1", "out of handles", closed, English, "show cannot create the window 'Form1': out of handles"},
        // The platform said nothing.
        {"Form1", "", closed, English, "show cannot create the window 'Form1'"},
        {"CheckBox3", "out of handles", closed, English,
         "show cannot create the control 'CheckBox3': out of handles"},
        // The last control.
        {"Edit1", "out of handles", closed, English, "show cannot create the control 'Edit1': out of handles"},
        {"", "", failed, English, "show the loop broke"},
        // A Chinese system: the layer's words in Chinese around the system's own.
        {"Form1", "拒绝访问。（错误 5）", closed, Chinese, "show 无法创建窗口“Form1”：拒绝访问。（错误 5）"},
        {"Form1", "", closed, Chinese, "show 无法创建窗口“Form1”"},
        {"Edit1", "拒绝访问。（错误 5）", closed, Chinese, "show 无法创建控件“Edit1”：拒绝访问。（错误 5）"},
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

// A form is made whole or not at all: where the platform refuses its window
// or any control, what was made goes again, the last made first and the
// window last, so nothing of it is left; a second call, once the platform
// gives everything, makes it all afresh.
TEST(Form, HandleNeededMakesEverythingOrNothing) {
    const Log everything = {"form Form1",          "check box CheckBox1", "check box CheckBox2",
                            "check box CheckBox3", "check box CheckBox4", "check box CheckBox5",
                            "check box CheckBox6", "check box CheckBox7", "check box CheckBox8",
                            "edit Edit1"};
    const struct Case {
        const char* Refuse;
        std::size_t Made;  // how many of everything are asked for before the refusal, itself included
        Log Freed;         // then freed, in this order
    } cases[] = {
        {"Form1", 1, {}},                                                    // the window itself
        {"CheckBox1", 2, {"free Form1"}},                                    // the first control
        {"CheckBox3", 4, {"free CheckBox2", "free CheckBox1", "free Form1"}},  // one in the middle
        {"Edit1", 10,                                                        // the last
         {"free CheckBox8", "free CheckBox7", "free CheckBox6", "free CheckBox5", "free CheckBox4",
          "free CheckBox3", "free CheckBox2", "free CheckBox1", "free Form1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Refuse);
        StandIn platform;  // outlives the form, whose peers log into it as they go
        TForm1 form(nullptr);
        platform.Refuse = c.Refuse;
        platform.Reason = "out of handles";
        EXPECT_FALSE(form.HandleNeeded(platform));
        EXPECT_NE(form.Error().Message.find(c.Refuse), std::string::npos) << form.Error().Message;
        Log expected(everything.begin(), everything.begin() + static_cast<long>(c.Made));
        expected.insert(expected.end(), c.Freed.begin(), c.Freed.end());
        EXPECT_EQ(platform.Calls, expected);
        EXPECT_EQ(form.NativeForm(), nullptr);
        for (const TControl* control : form.TabOrderList()) EXPECT_EQ(control->Native(), nullptr) << control->Name;

        platform.Refuse.clear();
        platform.Calls.clear();
        EXPECT_TRUE(form.HandleNeeded(platform));
        EXPECT_FALSE(form.Error()) << form.Error().Message;
        EXPECT_EQ(platform.Calls, everything);
        EXPECT_NE(form.NativeForm(), nullptr);
        for (const TControl* control : form.TabOrderList()) EXPECT_NE(control->Native(), nullptr) << control->Name;
    }
}

// A form is a top-level window: put into another form as a control, it is
// refused as one, and so the other form is not made.
TEST(Form, AFormIsNoControlOfAnother) {
    StandIn platform;
    TForm1 outer(nullptr);
    TForm1 inner(nullptr);
    inner.Name = "Inner";
    inner.Parent = &outer;
    EXPECT_FALSE(outer.HandleNeeded(platform));
    EXPECT_EQ(outer.Error().Message, "cannot create the control 'Inner': no platform makes it as a form's control");
    EXPECT_EQ(outer.NativeForm(), nullptr);
}

// A form whose design could not be read is never made on the platform.
TEST(Form, ABrokenDesignGetsNoWindow) {
    StandIn platform;
    TBrokenForm1 form(nullptr);
    ASSERT_TRUE(form.Error());
    EXPECT_FALSE(form.HandleNeeded(platform));
    EXPECT_EQ(form.Error().Message, TBrokenForm1::Message());
    EXPECT_TRUE(platform.Calls.empty());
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
