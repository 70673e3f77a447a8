/*
 * Builds the strings the tool prints: quoted input, reasons for refusing a value or a name, and
 * decoded values as captions, tab-separated rows or JSON. Refusals pass through QuoteInput and
 * LookAlikeHint, which share one table of hidden characters, so what is escaped in a quotation and
 * what is named in a hint agree. Message wording goes through Tr and Format, while rows and JSON
 * are appended untranslated. The Append functions add to the caller's string without clearing it,
 * and nothing here does I/O.
 */
#include "cli/CliText.h"

#include "cli/Messages.h"
#include "text/Decimal.h"
#include "text/Utf8.h"

namespace cli {

namespace {

// The kind only picks the advice LookAlikeHint gives; AppendEscaped escapes a listed character
// whatever its kind.
enum class Hidden { Space, Invisible, Control, Reordering };
struct HiddenRange {
    // Both ends belong to the range, so a single character has First equal to Last.
    std::uint32_t First, Last;
    Hidden Kind;
};
#include "HiddenCharacters.inc"  // HiddenCharacters, from hidden-characters.py

// Whether C shows as something else or as nothing, and how.
const HiddenRange* HiddenKind(std::uint32_t C) {
    for (const HiddenRange& range : HiddenCharacters) {
        // Stopping early relies on the ranges being in ascending order without overlap; a range
        // out of order could be missed.
        if (C < range.First) return nullptr;
        if (C <= range.Last) return &range;
    }
    return nullptr;
}

// The caption goes in unescaped, so a quote or backslash in one would break the JSON. The casts
// expect a position and weight that are not negative.
void AppendJsonRow(std::string& Out, const calc::BindFlag& Row) {
    Out += "{\"position\":";
    text::AppendDecimal(Out, static_cast<unsigned>(Row.Position));
    Out += ",\"caption\":\"";
    Out += Row.Caption;
    Out += "\",\"weight\":";
    text::AppendDecimal(Out, static_cast<unsigned>(Row.Weight));
    Out += '}';
}

}  // namespace

void AppendEscaped(std::string& Out, std::string_view Text) {
    static const char hex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < Text.size()) {
        // Unsigned, because a negative char would fail the range tests below and index outside
        // hex.
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (const std::size_t n = text::Utf8CharLength(Text.substr(i)); n > 1) {
            const std::uint32_t code = text::Utf8CodePoint(Text.substr(i, n));
            if (HiddenKind(code) != nullptr) {
                Out += code > 0xFFFF ? "\\U" : "\\u";
                for (int shift = code > 0xFFFF ? 28 : 12; shift >= 0; shift -= 4) Out += hex[(code >> shift) & 15];
            } else {
                Out.append(Text.substr(i, n));
            }
            i += n;
            continue;
        }
        switch (c) {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\t': Out += "\\t"; break;
        case '\r': Out += "\\r"; break;
        case '\n': Out += "\\n"; break;
        default:
            // Besides control bytes, this takes 0x7F and bytes that begin no whole UTF-8
            // character: 0xFF becomes \xff. Only one byte is consumed, so the next is examined
            // afresh and a valid character after a stray byte still shows.
            if (c < 0x20 || c >= 0x7F) {
                Out += "\\x";
                Out += hex[c >> 4];
                Out += hex[c & 15];
            } else {
                Out += static_cast<char>(c);
            }
        }
        ++i;
    }
}

std::string QuoteInput(std::string_view Start, std::uint64_t Total) {
    // Judged by Total, since Start may already be shortened; 64 bytes show whole, 65 are cut. The
    // limit counts input bytes before escaping, so 64 stray bytes still take 256 characters.
    const bool cut = Total > QuoteMax;
    std::string out = "\"";
    AppendEscaped(out, cut ? Start.substr(0, text::Utf8Cut(Start, QuoteMax)) : Start);
    // Added after the escaping, so the mark itself is not subject to it.
    if (cut) out += "\xe2\x80\xa6";  // …
    out += '"';
    if (!cut) return out;
    return Format(Tr("%s (%s bytes)"), {out, text::Decimal(Total)});
}

std::string At(std::string_view Where, std::string_view What) { return Format(Tr("%s: %s"), {Where, What}); }

std::string CodePoint(std::uint32_t C) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "U+";
    int shift = 12;  // four digits at least
    while (shift < 28 && (C >> (shift + 4)) != 0) shift += 4;
    for (; shift >= 0; shift -= 4) out += hex[(C >> shift) & 15];
    return out;
}

// Walks the text character by character and returns at the first match, so one message names one
// character even if several are wrong.
std::string LookAlikeHint(std::string_view Text, bool InNames) {
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t n = text::Utf8CharLength(Text.substr(i));
        // ASCII and bytes that are not UTF-8 get no hint; stepping by one keeps the loop moving.
        if (n <= 1) {
            i += 1;
            continue;
        }
        const std::uint32_t c = text::Utf8CodePoint(Text.substr(i, n));
        i += n;
        // The full-width forms of ASCII's visible characters lie 0xFEE0 above them.
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // U+FF11 less 0xFEE0 is 0x31, the digit 1.
            const std::string ascii(1, static_cast<char>(c - 0xFEE0));
            return Format(Tr("%s is a full-width %s: type %s"), {CodePoint(c), ascii, ascii});
        }
        // What an input method types for a comma in a list.
        if (c == 0x3001) return Format(Tr("%s is an ideographic comma: type %s"), {CodePoint(c), InNames ? "|" : ","});
        const HiddenRange* hidden = HiddenKind(c);
        if (hidden == nullptr) continue;
        switch (hidden->Kind) {
        case Hidden::Space:
            if (InNames)
                return Format(c == 0x3000 ? Tr("%s is a full-width space: type a space") : Tr("%s is a space of another kind: type a space"),
                              {CodePoint(c)});
            return Format(c == 0x3000   ? Tr("%s is a full-width space: leave it out")
                          : c == 0x00A0 ? Tr("%s is a no-break space: leave it out")
                                        : Tr("%s is a space of another kind: leave it out"),
                          {CodePoint(c)});
        case Hidden::Invisible: return Format(Tr("%s is an invisible character: leave it out"), {CodePoint(c)});
        case Hidden::Control: return Format(Tr("%s is a control character: leave it out"), {CodePoint(c)});
        case Hidden::Reordering: return Format(Tr("%s is a control that reorders text: leave it out"), {CodePoint(c)});
        }
    }
    return {};
}

std::string BadValueReason(std::string_view Start, calc::BindParseError Error, bool InLines) {
    // The faults a character of another kind makes; the others come first.
    if (Error == calc::BindParseError::NotDigit || Error == calc::BindParseError::WhiteSpace) {
        // Tried before the table guess below, since a look-alike character is the more exact
        // reason. InNames is false because a value has no place for spaces.
        if (std::string hint = LookAlikeHint(Start, false); !hint.empty())
            return Format(Tr("not a plain decimal number: %s"), {hint});
        // A comma or tab suggests several cells: a line such as 2,abc,2 refused as NotDigit gets
        // the advice about --column.
        if (InLines && Start.find_first_of(",\t") != std::string_view::npos)
            return Format(Tr("%s; a line of a table? Name its column with --column"), {Tr(calc::BindParseReason(Error))});
    }
    return Tr(calc::BindParseReason(Error));
}

// Goes from the most specific reason to the most general: a position out of range, a near match to
// a caption, a look-alike character anywhere in Arg, then the plain refusal.
std::string NoRestriction(std::string_view Arg, std::uint64_t Length, const calc::BindArgMatch& Match) {
    const std::string quoted = QuoteInput(Arg, Length);
    if (Match.Error == calc::BindArgError::NoSuchPosition)
        return Format(Tr("%s names no restriction: positions are 1 to 8"), {quoted});
    // LooksLike is dereferenced here, so the match must have set it for this error. Unlike is the
    // character Arg has, Like the one the caption has.
    if (Match.Error == calc::BindArgError::LookAlike) {
        std::string like;
        text::AppendUtf8(like, Match.Like);
        return Format(Tr("%s names no restriction: it only looks like the caption %s, having %s where the caption "
                         "has %s (%s); a caption must match byte for byte"),
                      {quoted, Match.LooksLike->Caption, CodePoint(Match.Unlike), CodePoint(Match.Like), like});
    }
    if (std::string hint = LookAlikeHint(Arg, true); !hint.empty())
        return Format(Tr("%s names no restriction: %s"), {quoted, hint});
    return Format(Tr("%s names no restriction: neither a position 1 to 8 nor a caption of the table "
                     "(see bindcalc-cli list)"),
                  {quoted});
}

void AppendCaptions(std::string& Out, std::int32_t Value, std::string_view Join) {
    // A flag rather than a test for an empty Out, which may hold earlier cells of the line.
    bool first = true;
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        if (!first) Out += Join;
        first = false;
        Out += row->Caption;
    }
}

void AppendRows(std::string& Out, std::int32_t Value) {
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        text::AppendDecimal(Out, static_cast<unsigned>(row->Position));
        Out += '\t';
        Out += row->Caption;
        Out += '\t';
        text::AppendDecimal(Out, static_cast<unsigned>(row->Weight));
        Out += '\n';
    }
}

void AppendJsonValue(std::string& Out, std::int32_t Value) {
    Out += "{\"value\":";
    Out += calc::BindValueText(Value);
    Out += ",\"flags\":[";
    bool first = true;
    // A value of 0 decodes to no rows, leaving an empty array rather than dropping the key.
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        if (!first) Out += ',';
        first = false;
        AppendJsonRow(Out, *row);
    }
    Out += "]}\n";
}

void AppendJsonTable(std::string& Out) {
    Out += "{\"flags\":[";
    // Walks the table itself instead of decoding a value, so rows come in table order.
    for (std::size_t i = 0; i < calc::BindFlags.size(); ++i) {
        if (i != 0) Out += ',';
        AppendJsonRow(Out, calc::BindFlags[i]);
    }
    Out += "]}\n";
}

}  // namespace cli
