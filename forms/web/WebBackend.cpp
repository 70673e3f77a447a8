#include "forms/web/WebBackend.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "forms/Application.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "text/Decimal.h"

// The page's elements are made and read by the JavaScript functions below;
// text crosses as UTF-8 and is always set as text, never as markup.
//
// Module.formsWeb is an array of peers, made by the first form: entry 0 is
// null, so that no handle is 0, and every peer is kept under its index, its
// handle (C++ passes handles, never pointers), until forms_web_remove sets
// its entry to null. Every function below reads or writes only these fields:
//   a form:      panel   the <section>, hidden until shown
//                text    its heading, which shows the caption
//                client  the client area, which holds the controls
//                stops   the focusable elements of its tab stops, in tab order
//                main    whether it is the main form, whose caption is the page's title
//                cycling whether Tab is kept going round its stops
//   a control:   box     the element placed in the client area
//                focus   the element that takes the focus
//                input   the <input> that holds the state or the text
//                text    a check box's caption <span> (an edit box has none)
//                form    the form peer it sits on

// The functions below read C strings with the runtime's UTF8ToString, which
// an Emscripten that has EM_JS_DEPS writes into the runtime only when a
// program names it; one without it writes it always.
#ifdef EM_JS_DEPS
EM_JS_DEPS(forms_web, "$UTF8ToString");
#endif

// A form: its panel (hidden until shown), heading and client area; returns its handle.
EM_JS(int, forms_web_form, (const char* name, int width, int height, const char* font, const char* back,
                            const char* fore), {
    var peers = Module.formsWeb || (Module.formsWeb = [null]);
    var panel = document.createElement("section");
    panel.className = "form";
    panel.id = UTF8ToString(name);
    panel.hidden = true;
    var heading = document.createElement("h1");
    var client = document.createElement("div");
    client.className = "client";
    client.style.width = width + "px";
    client.style.height = height + "px";
    panel.style.font = UTF8ToString(font);
    client.style.background = UTF8ToString(back);
    client.style.color = UTF8ToString(fore);
    panel.append(heading, client);
    // The forms are the page's main content, for the landmarks a screen reader jumps between.
    var main = document.querySelector("main") || document.body.appendChild(document.createElement("main"));
    main.append(panel);
    var form = {panel: panel, text: heading, client: client, stops: [], main: false};
    peers.push(form);
    return peers.length - 1;
});

// A control's common part: its place in the client area and in the tab order.
EM_JS(int, forms_web_place, (int form, int element, int left, int top, int width, int height, int tabStop), {
    var peers = Module.formsWeb;
    var parent = peers[form];
    var peer = peers[element];
    var box = peer.box;
    box.style.left = left + "px";
    box.style.top = top + "px";
    box.style.width = width + "px";
    box.style.height = height + "px";
    peer.focus.tabIndex = tabStop ? 0 : -1;
    peer.form = parent;
    if (tabStop) parent.stops.push(peer.focus);
    parent.client.append(box);
    return element;
});

// A check box: a label that holds the box and its caption, so that a click
// anywhere in its rectangle toggles it, as on the desktop. "change" comes
// once for each change a user makes, by mouse or by the space bar, and never
// for one made by code, which TCheckBox raises itself.
// The listener tells C++ the box's handle, the index it is about to take,
// and the state the user has left it in.
EM_JS(int, forms_web_check_box, (const char* name, const char* caption, int checked), {
    var peers = Module.formsWeb;
    var handle = peers.length;
    var label = document.createElement("label");
    label.className = "check";
    var input = document.createElement("input");
    input.type = "checkbox";
    input.id = UTF8ToString(name);
    input.checked = checked != 0;
    var text = document.createElement("span");
    text.textContent = UTF8ToString(caption);
    label.append(input, text);
    input.addEventListener("change", function() { _forms_web_click(handle, input.checked); });
    peers.push({box: label, focus: input, text: text, input: input});
    return handle;
});

// A text box; a screen reader names it by `label` where that is not empty.
EM_JS(int, forms_web_edit, (const char* name, const char* text, const char* label), {
    var peers = Module.formsWeb;
    var input = document.createElement("input");
    input.type = "text";
    input.className = "edit";
    input.id = UTF8ToString(name);
    var accessibleName = UTF8ToString(label);
    if (accessibleName) input.setAttribute("aria-label", accessibleName);
    input.autocomplete = "off";
    input.spellcheck = false;
    input.value = UTF8ToString(text);
    peers.push({box: input, focus: input, input: input});
    return peers.length - 1;
});

EM_JS(void, forms_web_set_text, (int handle, const char* value), {
    var peer = Module.formsWeb[handle];
    var text = UTF8ToString(value);
    if (peer.text) peer.text.textContent = text; else peer.input.value = text;
    if (peer.main) document.title = text;
});

// The length in UTF-8 bytes of the text, which forms_web_copy_text then copies.
// The browser's own encoder does the UTF-8, so that the runtime's need not
// be in the page (266 B of gzip).
EM_JS(int, forms_web_text_length, (int handle), {
    var peer = Module.formsWeb[handle];
    return new TextEncoder().encode(peer.text ? peer.text.textContent : peer.input.value).length;
});

// The text and a NUL after it, into the size bytes at buffer: forms_web_text_length's
// count and 1 (a shorter size would cut it, even inside a character).
EM_JS(void, forms_web_copy_text, (int handle, char* buffer, int size), {
    var peer = Module.formsWeb[handle];
    var bytes = new TextEncoder().encode(peer.text ? peer.text.textContent : peer.input.value).subarray(0, size - 1);
    HEAPU8.set(bytes, buffer);
    HEAPU8[buffer + bytes.length] = 0;
});

EM_JS(void, forms_web_set_checked, (int handle, int checked), { Module.formsWeb[handle].input.checked = checked != 0; });

// Shows the main form: its caption becomes the document's title, the first
// tab stop takes the focus, and Tab and Shift+Tab go round the form's tab
// stops in tab order, from the last back to the first, never out to the
// browser's own bar.
EM_JS(void, forms_web_show_main, (int handle), {
    var form = Module.formsWeb[handle];
    form.main = true;
    document.title = form.text.textContent;
    form.panel.hidden = false;
    if (!form.cycling) {
        form.cycling = true;
        form.client.addEventListener("keydown", function(event) {
            if (event.key != "Tab" || event.altKey || event.ctrlKey || event.metaKey) return;
            var stops = form.stops;
            if (stops.length == 0) return;
            var at = stops.indexOf(document.activeElement);
            var next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
            event.preventDefault();
            stops[next].focus();
        });
    }
    if (form.stops.length > 0) form.stops[0].focus();
});

EM_JS(void, forms_web_remove, (int handle), {
    var peer = Module.formsWeb[handle];
    if (peer.form) peer.form.stops = peer.form.stops.filter(function(stop) { return stop != peer.focus; });
    (peer.panel || peer.box).remove();
    Module.formsWeb[handle] = null;
});

EM_JS(void, forms_web_show_error, (const char* message), {
    var text = UTF8ToString(message);
    console.error(text);
    showProblem(text);  // the page's (page.html.in), which says in its own language that it did not start
});

namespace forms::web {

namespace {

Backend backend;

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
// supply it: Windows' fonts first, then macOS's, then the common Linux ones.
constexpr const char* CjkFallback =
    "\"Microsoft YaHei\", SimSun, \"PingFang SC\", \"Hiragino Sans GB\", \"Heiti SC\", "
    "\"Noto Sans CJK SC\", \"Source Han Sans SC\", \"WenQuanYi Zen Hei\", \"WenQuanYi Micro Hei\", "
    "\"Droid Sans Fallback\", sans-serif";

// The CSS font shorthand for the design's font: "Tahoma" -11 is
// `11px "Tahoma", "Microsoft YaHei", ...`: its em height, which is what CSS's
// font-size means.
std::string FontCss(const TFont& Font) {
    std::string family = "\"";
    for (char c : Font.Name) {
        if (c == '"' || c == '\\') family += '\\';
        family += c;
    }
    family += "\", ";
    std::string css;
    if (Font.Has(TFontStyle::fsItalic)) css += "italic ";
    if (Font.Has(TFontStyle::fsBold)) css += "bold ";
    text::AppendDecimal(css, static_cast<unsigned>(Font.EmHeight()));
    return css + "px " + family + CjkFallback;
}

// The handle of one element this peer made, which goes with the peer.
class Element {
public:
    explicit Element(int Handle) : handle_(Handle) {}
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    ~Element() { forms_web_remove(handle_); }
    int Handle() const { return handle_; }

private:
    int handle_;
};

std::string TextOf(const Element& E) {
    const int length = forms_web_text_length(E.Handle());
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    forms_web_copy_text(E.Handle(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

template <class Peer = forms::native::Control>
class WebControl : public Peer {
public:
    explicit WebControl(int Handle) : element_(Handle) {}
    int Handle() const { return element_.Handle(); }
    void SetText(const std::string& Text) override { forms_web_set_text(Handle(), Text.c_str()); }
    std::string GetText() const override { return TextOf(element_); }

private:
    Element element_;
};

class WebForm final : public WebControl<forms::native::Form> {
public:
    using WebControl::WebControl;
    // A page has no window states: the form shows in its designed size.
    void ShowMain() override { forms_web_show_main(Handle()); }
};

// The boxes alive are listed, newest first, for the page's "change"
// listener to find one by its handle.
class WebCheckBox final : public WebControl<> {
public:
    WebCheckBox(int Handle, TCheckBox& Box) : WebControl(Handle), box_(Box), next_(first) { first = this; }
    ~WebCheckBox() override {
        for (WebCheckBox** at = &first; *at; at = &(*at)->next_)
            if (*at == this) {
                *at = next_;
                break;
            }
    }
    void SetChecked(bool Checked) override { forms_web_set_checked(Handle(), Checked ? 1 : 0); }

    // The component of the box with this handle; null for any other handle.
    static TCheckBox* Find(int Handle) {
        for (WebCheckBox* box = first; box; box = box->next_)
            if (box->Handle() == Handle) return &box->box_;
        return nullptr;
    }

private:
    TCheckBox& box_;
    WebCheckBox* next_;
    static inline WebCheckBox* first = nullptr;
};

int Place(const TControl& Control, forms::native::Form& Parent, int Handle) {
    const int form = static_cast<WebForm&>(Parent).Handle();
    return forms_web_place(form, Handle, Control.Left, Control.Top, Control.Width, Control.Height,
                           Control.TabStop ? 1 : 0);
}

}  // namespace

// The panel keeps the design's client size whatever the browser window's
// size: nothing in it is laid out, so nothing moves when the window changes.
forms::native::Created<forms::native::Form> Backend::CreateForm(TForm& Form, const forms::native::FormOptions&) {
    const std::string caption = Form.Caption;
    auto form = std::make_unique<WebForm>(forms_web_form(Form.Name.c_str(), Form.ClientWidth, Form.ClientHeight,
                                                         FontCss(Form.Font).c_str(), ColorCss(Form.Color).c_str(),
                                                         ColorCss(Form.Font.Color).c_str()));
    form->SetText(caption);
    return form;
}

forms::native::Created<forms::native::Control> Backend::CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) {
    const std::string caption = Box.Caption;
    const int handle = forms_web_check_box(Box.Name.c_str(), caption.c_str(), Box.Checked ? 1 : 0);
    return std::make_unique<WebCheckBox>(Place(Box, Parent, handle), Box);
}

forms::native::Created<forms::native::Control> Backend::CreateEdit(TEdit& Edit, forms::native::Form& Parent) {
    const std::string text = Edit.Text;
    return std::make_unique<WebControl<>>(
        Place(Edit, Parent, forms_web_edit(Edit.Name.c_str(), text.c_str(), Edit.AccessibleName.c_str())));
}

forms::native::RunResult Backend::Run(forms::native::Form& Main) {
    Main.ShowMain();
    return {forms::native::RunResult::Continues, {}};
}

void Backend::ShowError(const forms::TError& Error) { forms_web_show_error(Error.Message.c_str()); }

}  // namespace forms::web

// The main block's Initialize() starts the program on a web page.
void TApplication::Initialize() { Initialize(forms::web::backend); }

// The page's "change" listener: the user has left the box with this handle
// in state Checked.
extern "C" EMSCRIPTEN_KEEPALIVE void forms_web_click(int Handle, bool Checked) {
    if (TCheckBox* box = forms::web::WebCheckBox::Find(Handle)) box->Changed(Checked);
}
