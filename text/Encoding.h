// The encodings text files come in, read into UTF-8 and written back from
// it: UTF-8, with or without a byte-order mark; UTF-16 (little- or
// big-endian, as Windows' "Unicode" files and PowerShell 5.1 write it, with
// the mark); and GB18030, GBK's superset, what Chinese Windows programs
// write as "ANSI". Which one a text is in is told by its mark alone; text
// without one is in the encoding the caller names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

enum class Encoding { Utf8, Utf16Le, Utf16Be, Gb18030 };

// An encoding, and whether the text starts with its byte-order mark.
struct TextForm {
    Encoding Code = Encoding::Utf8;
    bool Mark = false;
    bool operator==(const TextForm&) const = default;
};

// UTF-8 checked as it comes, in pieces split anywhere.
class Utf8Check {
public:
    // How many of Bytes' first bytes are well-formed UTF-8, going on from
    // the pieces before: all of them, or those before the first that is not.
    std::size_t Check(std::string_view Bytes);
    // Whether a character begun is not yet whole: where the text ends, it
    // is cut off.
    bool Open() const { return need_ != 0; }

private:
    // The bytes still to come of a character begun, and the range the next
    // one must lie in.
    unsigned need_ = 0;
    unsigned char low_ = 0x80, high_ = 0xBF;
};

// Text of one encoding read into UTF-8, fed in pieces split anywhere. The
// first bytes tell the form: EF BB BF is UTF-8, FF FE UTF-16LE and FE FF
// UTF-16BE, each with its mark, which is left out of what is read; any
// other start is the unmarked encoding the reader was made for (for
// GB18030, its own mark 84 31 95 33 is taken as one too). Stops at the
// first bytes that are no text in that form: Failed() then says so, and
// everything before them has been read.
class TextReader {
public:
    // Check: whether UTF-8 is checked here, or handed on as it came, to a
    // reader that checks it itself (with a Utf8Check, on the same pieces).
    explicit TextReader(Encoding Unmarked, bool Check = true) : unmarked_(Unmarked), check_(Check) {}

    // The UTF-8 of Bytes, as far as it is text: a view of Bytes itself
    // where the form is UTF-8, otherwise of a buffer of the reader's, valid
    // until the next call. A character that Bytes ends inside of comes with
    // the next piece. (UTF-8 passes through as it came, its characters
    // perhaps split between pieces.)
    std::string_view Read(std::string_view Bytes);
    // The end of the text, and what is left of it to read: a character cut
    // off there is no text.
    std::string_view Finish();

    // Known once the first bytes have told it (or Finish is called).
    bool Known() const { return started_; }
    TextForm Form() const { return form_; }
    bool Failed() const { return failed_; }
    // Where it failed: up to four bytes from where no text starts.
    std::string_view BadBytes() const { return {bad_, badSize_}; }

private:
    std::string_view Start();
    std::string_view Utf8(std::string_view Bytes);
    std::string_view Convert(std::string_view Bytes);
    void Fail(std::string_view Bytes);

    Encoding unmarked_;
    TextForm form_{};
    bool started_ = false;   // the form is known
    bool failed_ = false;
    std::string start_;      // the first bytes, until they tell the form
    std::string held_;       // a character cut off by the end of the last piece
    std::string out_;
    bool check_;
    Utf8Check utf8_;
    char bad_[4] = {};
    std::size_t badSize_ = 0;
};

// Utf8, well-formed UTF-8, appended to Out in Form (without its mark: the
// caller writes MarkOf once, at the start).
void AppendEncoded(std::string& Out, std::string_view Utf8, Encoding Code);
std::string_view MarkOf(Encoding Code);

}  // namespace text
