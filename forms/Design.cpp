/*
 * A recursive-descent parser that turns a design's text into a tree of objects, properties and
 * values in one pass. The Parser's methods share a position, a line number and one error, and each
 * method starts reading where the one before it stopped. Objects and properties end with their
 * line, and the newline is consumed there so that the line number stays right for the next fault.
 * The first fault ends the parse, since callers return at once on false.
 */
#include "forms/Design.h"

#include <cstdint>

#include "text/Decimal.h"
#include "text/Utf8.h"

namespace forms {

TError DesignError(std::string_view File, int Line, std::string_view Reason) {
    return {Concat({File, "(", text::Decimal(static_cast<unsigned>(Line)), "): ", Reason}), Line};
}

namespace design {
namespace {

// ASCII alone, whatever the C library's locale says of the bytes above 127.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every step returns false once it has met a fault, which Fail has kept with
// the line it was met on; the callers pass that false straight up.
class Parser {
public:
    explicit Parser(const TDesignText& design) : file_(design.Name), text_(design.Text) {}

    TError ParseRoot(Object& root) {
        SkipBlank();
        if (AtEnd()) {
            Fail("the design is empty");
        } else if (ParseObject(root, 1)) {
            SkipBlank();
            if (!AtEnd()) Fail("text after the root object's 'end'");
        }
        // Still empty if nothing called Fail, which is how success is told.
        return std::move(error_);
    }

private:
    // Reports line_ as it is now, so a caller that wants an earlier line must set line_ first.
    bool Fail(std::string_view message) {
        error_ = DesignError(file_, line_, message);
        return false;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end belongs to no class of character tested here, so the loops over digits
    // and names stop there without a bounds check. A NUL byte in the text looks the same; where
    // the difference matters, AtEnd tells.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    // Skips spaces and tabs; newlines too when asked.
    void SkipSpaces() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')) ++pos_;
    }
    void SkipBlank() {
        for (;;) {
            SkipSpaces();
            if (Peek() != '\n') return;
            ++pos_;
            ++line_;
        }
    }
    // A line holds one thing: after it only spaces, then the line's end.
    bool EndOfLine(std::string_view after) {
        // This also passes the CR of a CRLF, which counts as a space.
        SkipSpaces();
        if (AtEnd()) return true;
        if (Peek() != '\n') return Fail(Concat({"unexpected text after ", after}));
        ++pos_;
        ++line_;
        return true;
    }

    bool Ident(std::string_view what, std::string& out) {
        SkipSpaces();
        if (!IsIdentStart(Peek())) return Fail(Concat({"expected ", what}));
        std::size_t start = pos_;
        while (IsIdentChar(Peek())) ++pos_;
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // No space may stand before a dot, but Ident skips those after it: "Font. Size" is read as
    // "Font.Size".
    bool DottedIdent(std::string_view what, std::string& out) {
        if (!Ident(what, out)) return false;
        std::string part;
        while (Peek() == '.') {
            ++pos_;
            if (!Ident("a name after '.'", part)) return false;
            out += '.';
            out += part;
        }
        return true;
    }

    // One object and everything in it, down to its 'end'; Depth is its level.
    bool ParseObject(Object& object, int depth) {
        object.Line = line_;
        // Each level is a recursive call, so this bound also limits the stack a design can use.
        // The root is level 1.
        if (depth > MaxNesting)
            return Fail(Concat({"objects nested more than ", text::Decimal(unsigned{MaxNesting}), " levels deep"}));
        std::string keyword;
        if (!Ident("'object'", keyword)) return false;
        if (!SameText(keyword, "object")) return Fail(Concat({"expected 'object', found '", keyword, "'"}));
        if (!Ident("the object's name", object.Name)) return false;
        SkipSpaces();
        if (Peek() != ':') return Fail(Concat({"expected ':' after '", object.Name, "'"}));
        ++pos_;
        if (!Ident(Concat({"the class of '", object.Name, "'"}), object.ClassName)) return false;
        if (!EndOfLine("the object's class")) return false;
        for (;;) {
            SkipBlank();
            if (AtEnd()) {
                // The end of the text says little about which object was left open, so the fault
                // is put on the line where that object starts.
                line_ = object.Line;
                return Fail(Concat({"'", object.Name, "' has no 'end'"}));
            }
            // Whether a line opens a child is known only once its first word is read; going back
            // to here lets ParseObject read the 'object' keyword itself.
            std::size_t mark = pos_;
            std::string word;
            if (!DottedIdent("a property, 'object' or 'end'", word)) return false;
            // Tested before properties and without regard to case, so a property cannot be named
            // End.
            if (SameText(word, "end")) return EndOfLine("'end'");
            if (SameText(word, "object")) {
                pos_ = mark;
                // The child is filled in place. The reference stays good because the call adds to
                // the child's own lists, not to this one.
                if (!ParseObject(object.Children.emplace_back(), depth + 1)) return false;
                continue;
            }
            Property& prop = object.Properties.emplace_back();
            prop.Name = std::move(word);
            // Taken before the value is read: a string continued after '+' moves line_ on.
            prop.Line = line_;
            SkipSpaces();
            if (Peek() != '=') return Fail(Concat({"expected '=' after '", prop.Name, "'"}));
            ++pos_;
            if (!ParseValue(prop.Value)) return false;
            if (!EndOfLine(Concat({"the value of '", prop.Name, "'"}))) return false;
        }
    }

    bool ParseValue(Value& value) {
        SkipSpaces();
        char c = Peek();
        if (c == '-' || IsDigit(c)) {
            value.Kind = ValueKind::Integer;
            bool negative = c == '-';
            if (negative) ++pos_;
            if (!IsDigit(Peek())) return Fail("expected a number after '-'");
            long long n = 0;
            while (IsDigit(Peek())) {
                n = n * 10 + (Peek() - '0');
                // Tested at every digit, so n never exceeds 2147483648 before the next multiply
                // and cannot overflow. One more than the largest int is let through here for the
                // sake of -2147483648; without the minus sign, the test after the loop refuses it.
                if (n > 0x7FFFFFFFLL + 1) return Fail("number too large");
                ++pos_;
            }
            // Refuses "12px" and "1.5" as numbers, rather than reading 12 or 1 and blaming the
            // text that follows.
            if (IsIdentChar(Peek()) || Peek() == '.') return Fail("malformed number");
            value.Integer = negative ? -n : n;
            if (value.Integer > 0x7FFFFFFFLL) return Fail("number too large");
            return true;
        }
        if (c == '\'' || c == '#') {
            value.Kind = ValueKind::String;
            return ParseString(value.Text);
        }
        if (c == '[') {
            value.Kind = ValueKind::Set;
            ++pos_;
            SkipSpaces();
            // The empty set is accepted here alone: after a comma a name must follow, so "[a,]"
            // fails. Newlines are not skipped, so a set must close on its own line.
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            for (;;) {
                if (!Ident("a name in the set", value.Items.emplace_back())) return false;
                SkipSpaces();
                if (Peek() == ']') {
                    ++pos_;
                    return true;
                }
                if (Peek() != ',') return Fail("expected ',' or ']' in the set");
                ++pos_;
            }
        }
        // Words such as True stay plain names here; what they mean is left to whoever reads the
        // tree.
        if (IsIdentStart(c)) {
            value.Kind = ValueKind::Identifier;
            return DottedIdent("a value", value.Text);
        }
        return Fail("expected a value");
    }

    // 'quoted' parts ('' is one quote) and #units joined, as UTF-8. A long
    // string may go on after a '+' at the end of a line.
    bool ParseString(std::string& out) {
        std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
        for (;;) {
            // Parts that touch need no '+': 'a'#10'b' is one string of three characters. A '+' is
            // needed only to reach the next line, though it may also join parts on one line.
            char c = Peek();
            if (c == '\'') {
                if (pendingHigh) return Fail("a lone UTF-16 surrogate in a string");
                ++pos_;
                for (;;) {
                    if (AtEnd() || Peek() == '\n') return Fail("string not closed");
                    // Comes after the AtEnd test because Peek gives '\0' at the end too, which is
                    // an unclosed string instead.
                    if (Peek() == '\0') return Fail("a NUL byte in a string: a text cannot hold it");
                    if (Peek() == '\'') {
                        ++pos_;
                        // For 'it''s', the first of the two quotes has been passed and the second
                        // is appended below as text. If no second quote follows, the part is
                        // closed.
                        if (Peek() != '\'') break;
                    }
                    out += text_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                if (!IsDigit(Peek())) return Fail("expected a character code after '#'");
                std::uint32_t unit = 0;
                while (IsDigit(Peek())) {
                    unit = unit * 10 + static_cast<std::uint32_t>(Peek() - '0');
                    // Tested within the loop, so a long run of digits cannot wrap round to a valid
                    // code.
                    if (unit > 0xFFFF) return Fail("character code above 65535");
                    ++pos_;
                }
                // Every back end hands texts on NUL-terminated: #0 would cut
                // the caption short there, or pass a NUL into it.
                if (unit == 0) return Fail("character code 0 (NUL) in a string: a text cannot hold it");
                const bool high = unit >= 0xD800 && unit < 0xDC00, low = unit >= 0xDC00 && unit < 0xE000;
                // A low half must come exactly when a high one waits. This catches a low half
                // alone, two high halves in a row, and a high half followed by an ordinary
                // character.
                if (low != (pendingHigh != 0)) return Fail("a lone UTF-16 surrogate in a string");
                if (high) {
                    pendingHigh = unit;
                } else if (low) {
                    // #55357#56832 is 0xD83D and 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
                    // written as one character of four bytes.
                    text::AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                } else {
                    text::AppendUtf8(out, unit);
                }
            } else {
                SkipSpaces();
                if (Peek() != '+') break;
                ++pos_;
                // Crosses line ends and counts them. pendingHigh is kept, so a surrogate pair may
                // be split by the '+'.
                SkipBlank();
                if (Peek() != '\'' && Peek() != '#') return Fail("expected more of the string after '+'");
            }
        }
        // A high half as the last unit has no later part to expose it, so it is caught here.
        if (pendingHigh) return Fail("a lone UTF-16 surrogate in a string");
        return true;
    }

    std::string_view file_;
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    TError error_;
};

}  // namespace

// Folds A to Z alone; bytes above 127 must match exactly.
bool SameText(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (Lower(A[i]) != Lower(B[i]))
            return false;
    return true;
}

// After a fault Root keeps what was read before it, so its contents are complete only when the
// returned error is empty.
TError Parse(const TDesignText& Design, Object& Root) { return Parser(Design).ParseRoot(Root); }

}  // namespace design
}  // namespace forms
