// The page's forms as markup, written when the page is built: the program's
// own main block and forms, on a back end that writes each form as the
// elements the page's module then takes over (WebBackend.cpp), at the
// design's places, in its font and colours, in tab order. So the browser
// draws the window as soon as these bytes arrive, before the script does.
// forms_web_page builds the program for node with this back end and runs it.
//
// What it writes on standard output, once the main form is shown: the main
// form's caption, which is the page's title, on the first line, then its
// markup, on one line.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Application.h"
#include "forms/Forms.h"
#include "forms/Native.h"
#include "forms/StdCtrls.h"
#include "text/Decimal.h"

namespace {

// Text as HTML keeps it, in an element's content or in a quoted attribute,
// and on one line.
std::string Html(std::string_view Text) {
    std::string out;
    for (const char c : Text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "&#10;"; break;
            default: out += c;
        }
    }
    return out;
}

// A length in CSS pixels: -3 is "-3px".
std::string Px(int Value) {
    std::string css;
    if (Value < 0) css += '-';
    const auto magnitude = static_cast<unsigned>(Value);
    text::AppendDecimal(css, Value < 0 ? 0u - magnitude : magnitude);
    return css + "px";
}

// The design's system colours as CSS system colours, which follow the
// browser's light or dark scheme as the page allows both.
const char* SystemColorCss(TColor Color) {
    switch (Color) {
        case clWindow: return "Canvas";
        case clWindowText: return "CanvasText";
        case clBtnFace: return "ButtonFace";
        default: return "Canvas";
    }
}

// An RGB colour as CSS: 0x00BBGGRR is rgb(RR GG BB).
std::string ColorCss(TColor Color) {
    if (IsSystemColor(Color)) return SystemColorCss(Color);
    const TRgb rgb = ColorToRgb(Color);
    std::string css = "rgb(";
    for (const int part : {rgb.Red, rgb.Green, rgb.Blue}) {
        text::AppendDecimal(css, static_cast<unsigned>(part));
        css += ' ';
    }
    css.back() = ')';
    return css;
}

// Where the design's font has no glyph, such as for Chinese captions, these
// supply it: Windows', then Apple's, then Android's and most Linux
// desktops', then Debian's own. Each family a browser lacks costs it a
// lookup at the page's first layout, so the list names one a system, and
// none that only older systems than these browsers run on have.
constexpr std::string_view CjkFallback =
    "'Microsoft YaHei','PingFang SC','Noto Sans CJK SC','WenQuanYi Zen Hei','WenQuanYi Micro Hei',sans-serif";

// The CSS font shorthand for the design's font: "Tahoma" -11 is
// `11px 'Tahoma','Microsoft YaHei',...`: its em height, which is what CSS's
// font-size means.
std::string FontCss(const TFont& Font) {
    std::string css;
    if (Font.Has(TFontStyle::fsItalic)) css += "italic ";
    if (Font.Has(TFontStyle::fsBold)) css += "bold ";
    text::AppendDecimal(css, static_cast<unsigned>(Font.EmHeight()));
    css += "px '";
    for (const char c : Font.Name) {
        if (c == '\'' || c == '\\') css += '\\';
        css += c;
    }
    css += "',";
    css += CjkFallback;
    return css;
}

// The style of a control's place in its client area.
std::string PlaceCss(const TControl& Control) {
    return "left:" + Px(Control.Left) + ";top:" + Px(Control.Top) + ";width:" + Px(Control.Width) +
           ";height:" + Px(Control.Height);
}

// One control's element, made from its component when the form is written,
// so that what the program set before it showed the form is in the markup.
class MarkupControl final : public forms::native::Control {
public:
    MarkupControl(const TControl& Control, std::string Text, bool Checked, bool CheckBox)
        : control_(Control), text_(std::move(Text)), checked_(Checked), checkBox_(CheckBox) {}
    void SetText(const std::string& Text) override { text_ = Text; }
    std::string GetText() const override { return text_; }
    void SetChecked(bool Checked) override { checked_ = Checked; }

    // Focus holds the attributes of its place in the tab order.
    std::string Element(std::string_view Focus) const {
        const std::string id = "id=\"" + Html(control_.Name) + "\"";
        const std::string place = " style=\"" + PlaceCss(control_) + "\"";
        if (checkBox_)
            return "<label class=\"check\"" + place + "><input type=\"checkbox\" " + id +
                   (checked_ ? " checked" : "") + std::string(Focus) + "><span>" + Html(text_) + "</span></label>";
        const auto& edit = static_cast<const TEdit&>(control_);
        std::string label;
        if (!edit.AccessibleName.empty()) label = " aria-label=\"" + Html(edit.AccessibleName) + "\"";
        return "<input type=\"text\" class=\"edit\" " + id + label + " autocomplete=\"off\" spellcheck=\"false\"" +
               (text_.empty() ? "" : " value=\"" + Html(text_) + "\"") + std::string(Focus) + place + ">";
    }
    const TControl& Component() const { return control_; }

private:
    const TControl& control_;
    std::string text_;
    bool checked_;
    bool checkBox_;
};

// A form's markup: its heading and client area, and its controls in tab order.
class MarkupForm final : public forms::native::Form {
public:
    explicit MarkupForm(const TForm& Form) : form_(Form), caption_(Form.Caption) {}
    void SetText(const std::string& Text) override { caption_ = Text; }
    // Only the main form is written, and only once it is shown.
    void ShowMain() override {}

    void Add(const MarkupControl& Control) { controls_.push_back(&Control); }
    const std::string& Caption() const { return caption_; }

    // The form inside the page's main landmark, for the screen readers that
    // jump between landmarks. Its first tab stop takes the focus as the
    // page opens: the form written is the main form.
    std::string Markup() const {
        std::string html = "<main><section class=\"form\" id=\"" + Html(form_.Name) + "\" style=\"font:" +
                           Html(FontCss(form_.Font)) + "\"><h1>" + Html(caption_) +
                           "</h1><div class=\"client\" style=\"width:" + Px(form_.ClientWidth) + ";height:" +
                           Px(form_.ClientHeight) + ";background:" + ColorCss(form_.Color) +
                           ";color:" + ColorCss(form_.Font.Color) + "\">";
        bool focused = false;
        for (const MarkupControl* control : controls_) {
            const bool stop = control->Component().TabStop;
            html += control->Element(!stop ? " tabindex=\"-1\"" : focused ? "" : " autofocus");
            focused = focused || stop;
        }
        return html + "</div></section></main>";
    }

private:
    const TForm& form_;
    std::string caption_;
    std::vector<const MarkupControl*> controls_;
};

// Writes the main form's markup when it is shown; every other form is made
// only when shown, which a page's start never does.
class MarkupBackend final : public forms::native::Backend {
public:
    void Start(const forms::native::Program& Program) override { title_ = Program.Title; }
    forms::native::Created<forms::native::Form> CreateForm(TForm& Form, const forms::native::FormOptions&) override {
        return std::make_unique<MarkupForm>(Form);
    }
    forms::native::Created<forms::native::Control> CreateCheckBox(TCheckBox& Box,
                                                                  forms::native::Form& Parent) override {
        return Made(Parent, std::make_unique<MarkupControl>(Box, Box.Caption, Box.Checked, true));
    }
    forms::native::Created<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override {
        return Made(Parent, std::make_unique<MarkupControl>(Edit, Edit.Text, false, false));
    }
    forms::native::RunResult Run(forms::native::Form& Main) override {
        const auto& form = static_cast<const MarkupForm&>(Main);
        const std::string out = Html(form.Caption()) + "\n" + form.Markup() + "\n";
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
            return {forms::native::RunResult::Failed, {"cannot write the page's markup", 0}};
        return {};
    }
    // On standard error, where the build shows it, and the exit code stops the build.
    void ShowError(const forms::TError& Error) override { forms::native::WriteError(title_, Error); }
    void Quit() override {}

private:
    static forms::native::Created<forms::native::Control> Made(forms::native::Form& Parent,
                                                               std::unique_ptr<MarkupControl> Control) {
        static_cast<MarkupForm&>(Parent).Add(*Control);
        return Control;
    }

    std::string_view title_;
};

MarkupBackend backend;

}  // namespace

// The main block's Initialize() starts the program on the markup writer.
void TApplication::Initialize() { Initialize(backend); }
