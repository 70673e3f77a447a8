#include "forms/Design.h"

#include <cctype>
#include <cstdint>

namespace forms {

EDesignError::EDesignError(std::string_view File, int Line, const std::string& Message)
    : Exception(std::string(File) + "(" + std::to_string(Line) + "): " + Message),
      line_(Line) {}

namespace design {
namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(const TDesignText& design) : file_(design.Name), text_(design.Text) {}

    Object ParseRoot() {
        SkipBlank();
        if (AtEnd()) Fail("the design is empty");
        Object root = ParseObject();
        SkipBlank();
        if (!AtEnd()) Fail("text after the root object's 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw EDesignError(file_, line_, message); }

    bool AtEnd() const { return pos_ >= text_.size(); }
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
    void EndOfLine(const std::string& after) {
        SkipSpaces();
        if (AtEnd()) return;
        if (Peek() != '\n') Fail("unexpected text after " + after);
        ++pos_;
        ++line_;
    }

    std::string Ident(const std::string& what) {
        SkipSpaces();
        if (!IsIdentStart(Peek())) Fail("expected " + what);
        std::size_t start = pos_;
        while (IsIdentChar(Peek())) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string DottedIdent(const std::string& what) {
        std::string name = Ident(what);
        while (Peek() == '.') {
            ++pos_;
            name += '.';
            name += Ident("a name after '.'");
        }
        return name;
    }

    Object ParseObject() {
        Object object;
        object.Line = line_;
        std::string keyword = Ident("'object'");
        if (!SameText(keyword, "object")) Fail("expected 'object', found '" + keyword + "'");
        object.Name = Ident("the object's name");
        SkipSpaces();
        if (Peek() != ':') Fail("expected ':' after '" + object.Name + "'");
        ++pos_;
        object.ClassName = Ident("the class of '" + object.Name + "'");
        EndOfLine("the object's class");
        for (;;) {
            SkipBlank();
            if (AtEnd()) {
                line_ = object.Line;
                Fail("'" + object.Name + "' has no 'end'");
            }
            std::size_t mark = pos_;
            std::string word = DottedIdent("a property, 'object' or 'end'");
            if (SameText(word, "end")) {
                EndOfLine("'end'");
                return object;
            }
            if (SameText(word, "object")) {
                pos_ = mark;
                object.Children.push_back(ParseObject());
                continue;
            }
            Property prop;
            prop.Name = word;
            prop.Line = line_;
            prop.File = file_;
            SkipSpaces();
            if (Peek() != '=') Fail("expected '=' after '" + word + "'");
            ++pos_;
            prop.Value = ParseValue();
            EndOfLine("the value of '" + word + "'");
            object.Properties.push_back(std::move(prop));
        }
    }

    Value ParseValue() {
        SkipSpaces();
        Value value;
        char c = Peek();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            value.Kind = ValueKind::Integer;
            bool negative = c == '-';
            if (negative) ++pos_;
            if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("expected a number after '-'");
            long long n = 0;
            while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                n = n * 10 + (Peek() - '0');
                if (n > 0x7FFFFFFFLL + 1) Fail("number too large");
                ++pos_;
            }
            if (IsIdentChar(Peek()) || Peek() == '.') Fail("malformed number");
            value.Integer = negative ? -n : n;
            if (value.Integer > 0x7FFFFFFFLL) Fail("number too large");
        } else if (c == '\'' || c == '#') {
            value.Kind = ValueKind::String;
            value.Text = ParseString();
        } else if (c == '[') {
            value.Kind = ValueKind::Set;
            ++pos_;
            SkipSpaces();
            if (Peek() == ']') {
                ++pos_;
                return value;
            }
            for (;;) {
                value.Items.push_back(Ident("a name in the set"));
                SkipSpaces();
                if (Peek() == ']') {
                    ++pos_;
                    return value;
                }
                if (Peek() != ',') Fail("expected ',' or ']' in the set");
                ++pos_;
            }
        } else if (IsIdentStart(c)) {
            value.Kind = ValueKind::Identifier;
            value.Text = DottedIdent("a value");
        } else {
            Fail("expected a value");
        }
        return value;
    }

    // 'quoted' parts ('' is one quote) and #units joined, as UTF-8. A long
    // string may go on after a '+' at the end of a line.
    std::string ParseString() {
        std::string out;
        std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
        auto flushHigh = [&] {
            if (pendingHigh) Fail("a lone UTF-16 surrogate in a string");
        };
        for (;;) {
            char c = Peek();
            if (c == '\'') {
                flushHigh();
                ++pos_;
                for (;;) {
                    if (AtEnd() || Peek() == '\n') Fail("string not closed");
                    if (Peek() == '\'') {
                        ++pos_;
                        if (Peek() != '\'') break;
                    }
                    out += text_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("expected a character code after '#'");
                std::uint32_t unit = 0;
                while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                    unit = unit * 10 + static_cast<std::uint32_t>(Peek() - '0');
                    if (unit > 0xFFFF) Fail("character code above 65535");
                    ++pos_;
                }
                if (unit >= 0xD800 && unit < 0xDC00) {
                    flushHigh();
                    pendingHigh = unit;
                } else if (unit >= 0xDC00 && unit < 0xE000) {
                    if (!pendingHigh) Fail("a lone UTF-16 surrogate in a string");
                    AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                } else {
                    flushHigh();
                    AppendUtf8(out, unit);
                }
            } else {
                SkipSpaces();
                if (Peek() != '+') break;
                ++pos_;
                SkipBlank();
                if (Peek() != '\'' && Peek() != '#') Fail("expected more of the string after '+'");
            }
        }
        flushHigh();
        return out;
    }

    std::string_view file_;
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer: return "a number";
        case ValueKind::String: return "a string";
        case ValueKind::Identifier: return "a name";
        case ValueKind::Set: return "a set";
    }
    return "a value";
}

}  // namespace

Object Parse(const TDesignText& Design) { return Parser(Design).ParseRoot(); }

void Property::Fail(const std::string& Message) const { throw EDesignError(File, Line, Message); }

static void Expect(const Property& prop, ValueKind kind) {
    if (prop.Value.Kind != kind)
        prop.Fail("'" + prop.Name + "' takes " + KindName(kind) + ", not " + KindName(prop.Value.Kind));
}

int Property::AsInt() const {
    Expect(*this, ValueKind::Integer);
    return static_cast<int>(Value.Integer);
}
const std::string& Property::AsString() const {
    Expect(*this, ValueKind::String);
    return Value.Text;
}
const std::string& Property::AsIdent() const {
    Expect(*this, ValueKind::Identifier);
    return Value.Text;
}
const std::vector<std::string>& Property::AsSet() const {
    Expect(*this, ValueKind::Set);
    return Value.Items;
}
bool Property::AsBool() const {
    const std::string& word = AsIdent();
    if (SameText(word, "True")) return true;
    if (SameText(word, "False")) return false;
    Fail("'" + Name + "' takes True or False, not '" + word + "'");
}

}  // namespace design
}  // namespace forms
