// The design reader, on the design the program embeds and on broken copies of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Version.h"
#include "calc/BindFlags.h"
#include "forms/Design.h"
#include "tests/scenarios/DesignedWindow.h"
#include "ui/Unit1.h"

namespace {

struct Rect {
    int Left, Top, Width, Height;
};

Rect BoundsOf(const TControl* c) { return {c->Left, c->Top, c->Width, c->Height}; }
bool operator==(const Rect& a, const Rect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}
void PrintTo(const Rect& r, std::ostream* os) { *os << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height; }

// The 1-based line of the first occurrence of `needle`.
int LineOf(const std::string& text, const std::string& needle) {
    std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

}  // namespace

// The one hand-written statement of the window users expect. Every UI test
// (Qt, Win32 under Wine, the web page) takes its expectations from
// Designed(), and this is where Designed() is held to the real design.
TEST(EmbeddedDesign, BuildsTheWindowAsDesigned) {
    TForm1 form(nullptr);
    ASSERT_FALSE(form.Error()) << form.Error().Message;
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(static_cast<std::string>(form.Caption), "绑定属性计算");
    EXPECT_EQ(form.ClientWidth, 272);
    EXPECT_EQ(form.ClientHeight, 285);
    EXPECT_EQ(form.Color, clBtnFace);
    EXPECT_EQ(form.Position, TPosition::poDefaultPosOnly);
    EXPECT_EQ(form.BorderStyle, TFormBorderStyle::bsSizeable);
    EXPECT_EQ(form.BorderIcons, biSystemMenu | biMinimize | biMaximize);
    EXPECT_EQ(form.Font.Name, "Tahoma");
    EXPECT_EQ(form.Font.Height, -11);
    EXPECT_EQ(form.Font.Color, clWindowText);
    EXPECT_EQ(form.Font.Charset, fcDefaultCharset);
    EXPECT_EQ(form.Font.Style, 0);
    EXPECT_EQ(form.PixelsPerInch, 96);
    EXPECT_EQ(form.TextHeight, 13);

    // Tab order, places and captions; the tops step by 23 and 25 in turn.
    struct Expected {
        const char* Name;
        Rect Bounds;
    };
    const Expected controls[] = {
        {"CheckBox1", {24, 16, 97, 17}},  {"CheckBox2", {24, 39, 97, 17}},  {"CheckBox3", {24, 64, 97, 17}},
        {"CheckBox4", {24, 87, 97, 17}},  {"CheckBox5", {24, 112, 97, 17}}, {"CheckBox6", {24, 135, 97, 17}},
        {"CheckBox7", {24, 160, 97, 17}}, {"CheckBox8", {24, 183, 97, 17}}, {"Edit1", {24, 206, 121, 21}},
    };
    const TCheckBox* fields[] = {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4,
                                 form.CheckBox5, form.CheckBox6, form.CheckBox7, form.CheckBox8};
    const std::vector<TControl*> order = form.TabOrderList();
    ASSERT_EQ(order.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const TCheckBox* box = fields[i];
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(order[i], box);
        EXPECT_EQ(box->Name, controls[i].Name);
        EXPECT_EQ(box->Name, calc::BindFlags[i].CheckBox);
        EXPECT_EQ(static_cast<std::string>(box->Caption), calc::BindFlags[i].Caption);
        EXPECT_FALSE(box->Checked);
        EXPECT_TRUE(box->TabStop);
        EXPECT_EQ(BoundsOf(box), controls[i].Bounds);
    }
    EXPECT_EQ(order[8], form.Edit1);
    EXPECT_EQ(BoundsOf(form.Edit1), controls[8].Bounds);
    EXPECT_EQ(static_cast<std::string>(form.Edit1->Text), "");
    EXPECT_EQ(form.Owner(), nullptr);
    EXPECT_EQ(form.ComponentCount(), 9);
    EXPECT_EQ(form.ControlCount(), 9);

    // What the UI tests check the real windows against is this same window.
    const DesignedWindow& designed = Designed();
    EXPECT_EQ(designed.Caption, "绑定属性计算");
    EXPECT_EQ(designed.ClientWidth, 272);
    EXPECT_EQ(designed.ClientHeight, 285);
    EXPECT_EQ(designed.Font.Name, "Tahoma");
    EXPECT_EQ(designed.Font.Height, -11);
    EXPECT_EQ(designed.PixelsPerInch, 96);
    EXPECT_EQ(designed.TextHeight, 13);
    ASSERT_EQ(designed.Controls.size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(controls[i].Name);
        const DesignedControl& d = designed.Controls[i];
        EXPECT_EQ(d.Name, controls[i].Name);
        EXPECT_EQ((Rect{d.Left, d.Top, d.Width, d.Height}), controls[i].Bounds);
        EXPECT_EQ(d.IsCheckBox(), i < 8);
        EXPECT_EQ(d.ClassName, i < 8 ? "TCheckBox" : "TEdit");
        EXPECT_EQ(d.Caption, i < 8 ? std::string(calc::BindFlags[i].Caption) : "");
    }
}

// The window's caption, as the design reader reads it, is the title the
// packages and the Start menu give the program: one text, set twice.
TEST(EmbeddedDesign, CaptionIsTheProgramsTitle) {
    const TForm1 form(nullptr);
    EXPECT_EQ(static_cast<std::string>(form.Caption), BINDCALC_TITLE)
        << "ui/Unit1.dfm's Caption and BINDCALC_TITLE in packaging/Version.cmake must be one text";
}

// A control freed by hand leaves its form's lists, so no tab order or
// native window is ever made for it.
TEST(EmbeddedDesign, AControlFreedByHandLeavesTheForm) {
    TForm1 form(nullptr);
    delete form.CheckBox3;
    form.CheckBox3 = nullptr;
    EXPECT_EQ(form.ComponentCount(), 8);
    EXPECT_EQ(form.ControlCount(), 8);
    const std::vector<TControl*> order = form.TabOrderList();
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[2], form.CheckBox4);
}

// Every box is wired to the one handler, which works from all eight states.
TEST(EmbeddedDesign, EveryBoxRaisesTheHandler) {
    TForm1 form(nullptr);
    TCheckBox* boxes[] = {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4,
                          form.CheckBox5, form.CheckBox6, form.CheckBox7, form.CheckBox8};
    int expected = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        boxes[i]->Checked = true;
        expected += calc::BindFlags[i].Weight;
        EXPECT_EQ(static_cast<std::string>(form.Edit1->Text), std::to_string(expected));
    }
    EXPECT_EQ(expected, 383);
    form.Edit1->Text = std::string("typed");
    form.CheckBox1->Checked = false;
    EXPECT_EQ(static_cast<std::string>(form.Edit1->Text), "382");
    form.Edit1->Text = std::string("typed");
    form.CheckBox1->Checked = false;  // no change of state: no event, so the text stays
    EXPECT_EQ(static_cast<std::string>(form.Edit1->Text), "typed");
}

// Controls come in TabOrder; one the design gives none comes after those it
// gives one, and such controls keep the design's order among themselves.
TEST(EmbeddedDesign, AControlWithNoTabOrderComesLast) {
    const struct Case {
        std::vector<const char*> Untabbed;  // the controls whose TabOrder line is taken out
        std::vector<const char*> Order;
    } cases[] = {
        {{"CheckBox3"},  // one in the middle
         {"CheckBox1", "CheckBox2", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8", "Edit1",
          "CheckBox3"}},
        {{"CheckBox5", "CheckBox3"},  // two, in the design's order whichever loses it first
         {"CheckBox1", "CheckBox2", "CheckBox4", "CheckBox6", "CheckBox7", "CheckBox8", "Edit1", "CheckBox3",
          "CheckBox5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Untabbed.front());
        std::string text(Unit1_dfm.Text);
        for (const char* name : c.Untabbed) {
            const std::size_t object = text.find(std::string("object ") + name + ":");
            ASSERT_NE(object, std::string::npos) << name;
            const std::size_t tab = text.find("    TabOrder = ", object);
            text.erase(tab, text.find('\n', tab) + 1 - tab);
        }
        const TForm1 form(nullptr, {"Unit1.dfm", text});
        ASSERT_FALSE(form.Error()) << form.Error().Message;
        std::vector<std::string> order;
        for (const TControl* control : form.TabOrderList()) order.push_back(control->Name);
        EXPECT_EQ(order, std::vector<std::string>(c.Order.begin(), c.Order.end()));
    }
}

TEST(DesignParser, Strings) {
    const std::string text =
        "object A: TB\n"
        "  Caption = 'It''s ' +\n"
        "    '#'#27700#55357#56832\n"
        "  Empty = ''\n"
        "end\n";
    forms::design::Object root;
    ASSERT_FALSE(forms::design::Parse({"t.dfm", text}, root));
    ASSERT_EQ(root.Properties.size(), 2u);
    EXPECT_EQ(root.Properties[0].Value.Text, "It's #水😀");
    EXPECT_EQ(root.Properties[0].Line, 2);
    EXPECT_EQ(root.Properties[1].Value.Text, "");
}

// Objects nested Depth levels deep, the root being level 1, each on its own line.
std::string Nested(int Depth) {
    std::string text;
    for (int i = 0; i < Depth; ++i) text += "object O" + std::to_string(i) + ": TB\n";
    for (int i = 0; i < Depth; ++i) text += "end\n";
    return text;
}

// Deep nesting is refused at a fixed depth, not by running out of stack.
TEST(DesignParser, NestingLimit) {
    struct Case {
        int Depth;
        const char* Message;  // empty: read
    };
    const Case cases[] = {
        {forms::design::MaxNesting, ""},  // the deepest design read
        {forms::design::MaxNesting + 1, "t.dfm(65): objects nested more than 64 levels deep"},
        {100000, "t.dfm(65): objects nested more than 64 levels deep"},  // deep enough to run a reader with no limit out of stack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Depth);
        forms::design::Object root;
        const forms::TError error = forms::design::Parse({"t.dfm", Nested(c.Depth)}, root);
        EXPECT_EQ(error.Message, c.Message);
        if (!error) {
            int depth = 1;
            for (const forms::design::Object* o = &root; !o->Children.empty(); o = &o->Children.front()) ++depth;
            EXPECT_EQ(depth, c.Depth);
        }
    }
}

// Broken copies of the real design: each leaves the form unusable, naming the line.
TEST(BrokenDesign, StopsWithTheLineAndTheReason) {
    const std::string real(Unit1_dfm.Text);
    struct Case {
        const char* From;       // first occurrence in the real design...
        const char* To;         // ...replaced by this
        const char* LineOf;     // the line the message must name: where this stands in the real design
        const char* Message;
    };
    const Case cases[] = {
        {"Font.Height = -11", "Font.Hieght = -11", "Font.Height", "unknown property 'Font.Hieght' of TForm1"},
        {"CheckBox3: TCheckBox", "CheckBox3: TButton", "CheckBox3:", "unknown class 'TButton' of 'CheckBox3'"},
        {"Edit1: TEdit", "Edit2: TEdit", "Edit1:", "unknown control 'Edit2': TForm1 has no field of that name"},
        {"OnClick = CheckBox1Click", "OnClick = CheckBox2Click", "OnClick",
         "unknown handler 'CheckBox2Click' for OnClick of 'CheckBox1'"},
        {"Edit1: TEdit", "Edit1: TCheckBox", "Edit1:", "'Edit1' is a TCheckBox here, but TForm1.Edit1 is a TEdit"},
        {"CheckBox2: TCheckBox", "CheckBox1: TCheckBox", "CheckBox2:", "a second control named 'CheckBox1'"},
        {"Form1: TForm1", "Form1: TForm2", "Form1:", "the design is of class 'TForm2', not 'TForm1'"},
        {"Left = 24", "Left 24", "Left = 24", "expected '=' after 'Left'"},
        {"Width = 97", "Width = 'wide'", "Width = 97", "'Width' takes a number, not a string"},
        {"TabOrder = 0", "TabStop = Yes", "TabOrder = 0", "'TabStop' takes True or False, not 'Yes'"},
        // A number for Edit1's name; its string goes to Text, on the next line.
        {"AccessibleName", "AccessibleName = 8\n    Text", "AccessibleName",
         "'AccessibleName' takes a string, not a number"},
        {"Left = 24", "Left = 2147483648", "Left = 24", "number too large"},  // one past the largest int
        {"'Tahoma'", "'Tahoma", "'Tahoma'", "string not closed"},
        {"#32465", "#65536", "#32465", "character code above 65535"},
        {"#32465", "#0", "#32465", "character code 0 (NUL) in a string: a text cannot hold it"},
        {"#32465", "#55357", "#32465", "a lone UTF-16 surrogate in a string"},
        {"biMaximize]", "biMaximise]", "biMaximize]", "'biMaximise' is not a value of 'BorderIcons'"},
        {"TabOrder = 0\n", "TabOrder = 0\n    object Inner: TEdit\n    end\n", "TabOrder = 0\n",
         "'CheckBox1' is a TCheckBox and holds no controls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To);
        std::string text = real;
        const std::size_t at = text.find(c.From);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.From), c.To);
        int line = LineOf(real, c.LineOf);
        if (std::string(c.To).find("object Inner") != std::string::npos) ++line;  // the inner object's own line
        const TForm1 form(nullptr, {"Unit1.dfm", text});
        EXPECT_EQ(form.Error().Message, "Unit1.dfm(" + std::to_string(line) + "): " + c.Message);
        EXPECT_EQ(form.Error().Line, line);
    }
}

// Designs broken as a whole: the message names the root object's line, or the end.
TEST(BrokenDesign, WholeDesign) {
    const std::string real(Unit1_dfm.Text);
    struct Case {
        const char* Why;
        std::string Text;
        std::string Message;
    };
    const std::size_t edit = real.find("  object Edit1");
    const std::size_t editEnd = real.find("  end\n", edit) + 6;
    const Case cases[] = {
        {"empty", "", "Unit1.dfm(1): the design is empty"},
        {"last 'end' missing", real.substr(0, real.rfind("end")), "Unit1.dfm(1): 'Form1' has no 'end'"},
        {"text after the end", real + "end\n",
         "Unit1.dfm(" + std::to_string(LineOf(real + "end\n", "\nend\nend") + 2) + "): text after the root object's 'end'"},
        {"a field with no control", real.substr(0, edit) + real.substr(editEnd),
         "Unit1.dfm(1): 'Edit1' of TForm1 is missing from the design"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const TForm1 form(nullptr, {"Unit1.dfm", c.Text});
        EXPECT_EQ(form.Error().Message, c.Message);
    }
}
