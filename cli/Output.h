// What the tool writes to standard output or standard error: UTF-8 text
// handed in, written out in the form chosen for the stream (its encoding,
// its mark once at the start, LF or CRLF), or to a terminal as text.
#pragma once

#include "cli/Io.h"
#include "text/Encoding.h"

#include <string>
#include <string_view>

namespace cli {

class Output {
public:
    explicit Output(Stream Which) : stream_(Which), terminal_(IsTerminal(Which)) {}

    // How the text goes out: before the first write. A terminal takes it
    // as text whatever is chosen.
    void Choose(text::TextForm Form, bool CrLf) {
        form_ = Form;
        crLf_ = CrLf;
        chosen_ = true;
    }
    bool Chosen() const { return chosen_; }
    text::TextForm Form() const { return form_; }
    bool Terminal() const { return terminal_; }

    // Text written at once. (The mark goes out with the first text: where
    // nothing is written, it is not either.)
    void Send(std::string_view Utf8);
    // Whether any of it could not be written; nothing more is tried then.
    bool Failed() const { return failed_; }

private:
    Stream stream_;
    bool terminal_;
    text::TextForm form_{};
    bool crLf_ = false;
    bool chosen_ = false;
    bool started_ = false;  // the mark is out
    bool failed_ = false;
    std::string encoded_;
};

}  // namespace cli
