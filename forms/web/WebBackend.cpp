#include "forms/web/WebBackend.h"

#include <emscripten.h>

#include <string>

#include "forms/Application.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

// The page's elements are the markup that forms_web_page writes into the
// page when it is built, from this same program (Markup.cpp): the browser
// draws the window before the script arrives. The functions below find each
// control's element by its name, check that it is what the design makes,
// and take it over; text crosses as UTF-8 and is always set as text, never
// as markup.
//
// Module.formsWeb is the one list of peers, made by the first form: entry 0
// is null, so that no handle is 0, and every peer is kept under its index,
// its handle, until forms_web_remove sets its entry to null. Every function
// below reads or writes only these fields:
//   a form:      panel   the <section>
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
//                early   whether the user changed a check box before the module started

// The functions below read C strings with the runtime's UTF8ToString, which
// an Emscripten that has EM_JS_DEPS writes into the runtime only when a
// program names it; one without it writes it always.
#ifdef EM_JS_DEPS
EM_JS_DEPS(forms_web, "$UTF8ToString");
#endif

// Takes over the form of this name: its handle, or 0 where the page has no
// such form, -1 where its heading shows another caption, -2 where it holds
// more controls than the design's count.
EM_JS(int, forms_web_form, (const char* name, const char* caption, int controls), {
    var peers = Module.formsWeb || (Module.formsWeb = [null]);
    var panel = document.getElementById(UTF8ToString(name));
    var heading = panel && panel.className == "form" && panel.querySelector("h1");
    var client = heading && panel.querySelector(".client");
    if (!client) return 0;
    if (heading.textContent != UTF8ToString(caption)) return -1;
    if (client.children.length > controls) return -2;
    peers.push({panel: panel, text: heading, client: client, stops: []});
    return peers.length - 1;
});

// Takes over the control named `name` in the form's client area, where it
// is an <input> of this type whose caption is `text`: a check box's is the
// <span> after it, in the <label> that holds both, so that a click anywhere
// in its rectangle toggles it, as on the desktop; a text box's is the name a
// screen reader knows it by. Its handle, or 0 where the form has no such
// input, -1 where its caption is another. The element gives its place in
// the form's tab order.
EM_JS(int, forms_web_find, (int form, const char* name, const char* type, const char* text), {
    var peers = Module.formsWeb, parent = peers[form];
    var input = document.getElementById(UTF8ToString(name));
    if (!input || input.type != UTF8ToString(type) || !parent.client.contains(input)) return 0;
    var box = input.type == "checkbox", caption = box ? input.nextSibling : null;
    if ((box ? caption && caption.textContent : input.getAttribute("aria-label") || "") != UTF8ToString(text))
        return -1;
    if (input.tabIndex >= 0) parent.stops.push(input);
    peers.push({box: caption ? input.parentNode : input, focus: input, input: input, text: caption, form: parent});
    return peers.length - 1;
});

// A check box's listener: "change" comes once for each change a user
// makes, by mouse or by the space bar, and never for one made by code,
// which TCheckBox raises itself. The listener tells the box's TCheckBox the
// state the user has left it in. Whether the user changed the box before
// the module started, even back to where it was, only the box's dirty
// checkedness knows, which no property shows: a box follows its checked
// attribute until the user or the code changes it. So the attribute is
// turned over and back, and the box has been changed where its state stayed
// as it was. Nothing may set the box before.
EM_JS(void, forms_web_check_box, (int handle, void* owner), {
    var peer = Module.formsWeb[handle], input = peer.input, was = input.checked;
    input.defaultChecked = !input.defaultChecked;
    peer.early = input.checked == was;
    input.defaultChecked = !input.defaultChecked;
    input.addEventListener("change", function() { _forms_web_click(owner, input.checked); });
});

EM_JS(void, forms_web_set_text, (int handle, const char* value), {
    var peer = Module.formsWeb[handle];
    var text = UTF8ToString(value);
    if (peer.text) peer.text.textContent = text; else peer.input.value = text;
    if (peer.main) document.title = text;
});

// The length in UTF-8 bytes of an edit box's text, which forms_web_copy_text then copies.
// The browser's own encoder does the UTF-8, so that the runtime's need not
// be in the page.
EM_JS(int, forms_web_text_length, (int handle), {
    var peer = Module.formsWeb[handle];
    return new TextEncoder().encode(peer.input.value).length;
});

// The text and a NUL after it, into the size bytes at buffer: forms_web_text_length's
// count and 1 (a shorter size would cut it, even inside a character).
EM_JS(void, forms_web_copy_text, (int handle, char* buffer, int size), {
    var peer = Module.formsWeb[handle];
    var bytes = new TextEncoder().encode(peer.input.value).subarray(0, size - 1);
    HEAPU8.set(bytes, buffer);
    HEAPU8[buffer + bytes.length] = 0;
});

EM_JS(void, forms_web_set_checked, (int handle, int checked), {
    Module.formsWeb[handle].input.checked = checked != 0;
});

// Shows the main form, which the markup has drawn already: its caption is
// the document's title, and Tab and Shift+Tab go round the form's tab stops
// in tab order, from the last back to the first, never out to the browser's
// own bar. Every box the user changed before the module started, even one
// ticked and cleared again, is counted now, through its listener, as its
// click would have been. The first tab stop has the focus by the markup's
// autofocus, which the browser gives it as it renders the page's first
// frame; where it has not given it by the frame's animation callbacks,
// which come after (inside another site's frame, say), the form gives it
// then, unless the user has put the focus in the form. Asked for now, the
// focus would lay the page out inside the script, and the browser would
// draw a frame between the script and the rest of the page, which a start
// waits for.
EM_JS(void, forms_web_show_main, (int handle), {
    var peers = Module.formsWeb, form = peers[handle];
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
    peers.forEach(function(peer) {
        if (peer && peer.form == form && peer.early) peer.input.dispatchEvent(new Event("change"));
    });
    requestAnimationFrame(function() {
        if (form.stops.length > 0 && !form.panel.contains(document.activeElement)) form.stops[0].focus();
    });
});

EM_JS(void, forms_web_remove, (int handle), {
    var peer = Module.formsWeb[handle];
    if (peer.form) peer.form.stops = peer.form.stops.filter(function(stop) { return stop != peer.focus; });
    (peer.panel || peer.box).remove();
    Module.formsWeb[handle] = null;
});

// The program cannot go on: its forms are hidden, since they would not
// answer, and the page says why.
EM_JS(void, forms_web_show_error, (const char* message), {
    var text = UTF8ToString(message);
    console.error(text);
    document.querySelectorAll(".form").forEach(function(form) { form.hidden = true; });
    showProblem(text);  // the page's (loader.js), which says in its own language that it did not start
});

namespace forms::web {

namespace {

Backend backend;

// The handle of one element this peer took over, which goes with the peer.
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

// What an edit box's user has left in it.
std::string TextOf(int Handle) {
    const int length = forms_web_text_length(Handle);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    forms_web_copy_text(Handle, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

template <class Peer = forms::native::Control>
class WebControl : public Peer {
public:
    explicit WebControl(int Handle) : element_(Handle) {}
    int Handle() const { return element_.Handle(); }
    void SetText(const std::string& Text) override { forms_web_set_text(Handle(), Text.c_str()); }

private:
    Element element_;
};

class WebForm final : public WebControl<forms::native::Form> {
public:
    using WebControl::WebControl;
    // A page has no window states: the form shows in its designed size.
    void ShowMain() override { forms_web_show_main(Handle()); }
};

class WebCheckBox final : public WebControl<> {
public:
    using WebControl::WebControl;
    void SetChecked(bool Checked) override { forms_web_set_checked(Handle(), Checked ? 1 : 0); }
};

class WebEdit final : public WebControl<> {
public:
    using WebControl::WebControl;
    std::string GetText() const override { return TextOf(Handle()); }
};

// Takes over the form's element of Control's name and this type and
// caption, or says why the page's markup has none that fits: the markup and
// the module are of different builds.
template <class Peer>
forms::native::Created<forms::native::Control> Take(const TControl& Control, forms::native::Form& Parent,
                                                   const char* Type, const std::string& Caption, const char* Kind) {
    const int handle =
        forms_web_find(static_cast<WebForm&>(Parent).Handle(), Control.Name.c_str(), Type, Caption.c_str());
    if (handle > 0) return std::make_unique<Peer>(handle);
    return forms::native::Created<forms::native::Control>::Refused(
        forms::Concat({"the page's markup has no ", Kind, handle == 0 ? " of that name" : " of that caption"}));
}

}  // namespace

forms::native::Created<forms::native::Form> Backend::CreateForm(TForm& Form, const forms::native::FormOptions&) {
    const std::string caption = Form.Caption;
    const int handle = forms_web_form(Form.Name.c_str(), caption.c_str(), Form.ControlCount());
    if (handle > 0) return std::make_unique<WebForm>(handle);
    return forms::native::Created<forms::native::Form>::Refused(
        handle == 0    ? "the page's markup has no form of that name"
        : handle == -1 ? "the page's markup has no form of that caption"
                       : "the page's markup gives it more controls than its design");
}

forms::native::Created<forms::native::Control> Backend::CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) {
    auto made = Take<WebCheckBox>(Box, Parent, "checkbox", Box.Caption, "check box");
    if (made.Native)
        forms_web_check_box(static_cast<WebCheckBox&>(*made.Native).Handle(), &Box);
    return made;
}

forms::native::Created<forms::native::Control> Backend::CreateEdit(TEdit& Edit, forms::native::Form& Parent) {
    return Take<WebEdit>(Edit, Parent, "text", Edit.AccessibleName, "text box");
}

forms::native::RunResult Backend::Run(forms::native::Form& Main) {
    Main.ShowMain();
    return {forms::native::RunResult::Continues, {}};
}

void Backend::ShowError(const forms::TError& Error) { forms_web_show_error(Error.Message.c_str()); }

}  // namespace forms::web

// The main block's Initialize() starts the program on a web page.
void TApplication::Initialize() { Initialize(forms::web::backend); }

// A check box's "change" listener: the user has left Box in state Checked.
extern "C" EMSCRIPTEN_KEEPALIVE void forms_web_click(TCheckBox* Box, bool Checked) { Box->Changed(Checked); }
