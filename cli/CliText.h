// The texts bindcalc-cli writes, kept apart from its I/O so that tests and the
// fuzz target can drive them with any input split any way.
#pragma once

#include "calc/BindParse.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

// A message quotes at most this many bytes of what it refuses, so that a
// 131 KB argument or line costs a line of text, not 131 KB of it.
inline constexpr std::size_t QuoteMax = 64;
// The bytes to keep of an input that may have to be quoted: QuoteMax, and up
// to three more that tell whether the character at the cut is whole.
inline constexpr std::size_t QuoteKeep = QuoteMax + 3;

// Text as a message shows what the user gave, escaped as QuoteInput below
// has it, without its quotes, whole.
void AppendEscaped(std::string& Out, std::string_view Text);

// Input quoted for a message: in double quotes, with quotes, backslashes,
// control bytes and bytes that are not UTF-8 escaped (a tab shows as \t, a
// stray 0xFF as \xff), and the characters that show as something else or as
// nothing by their code points (a no-break space as \u00a0, U+202E, which
// would turn the rest of the message back to front, as \u202e), so
// whatever the user typed can be seen, and nothing in it can act on the
// terminal or reorder the message. Input longer than QuoteMax shows its
// start, cut at a character boundary, and its length: "000000…" (70000
// bytes). Start is the first QuoteKeep bytes of the input, or all of it
// when shorter; Total is its whole length.
std::string QuoteInput(std::string_view Start, std::uint64_t Total);
inline std::string QuoteInput(std::string_view Text) { return QuoteInput(Text.substr(0, QuoteKeep), Text.size()); }

// A message about a place in a file: "row 3, column 2: ..." (Where and What).
std::string At(std::string_view Where, std::string_view What);

// A code point as it is named where it cannot be told by its looks: U+F9E0.
std::string CodePoint(std::uint32_t C);

// Where Text holds a character that looks like one a value or a name has
// but is not (a full-width digit, what an input method types in full-width
// mode), or one that cannot be seen (a no-break space, a zero-width space),
// the first of them named by its code point with what to type instead:
// "U+FF11 is a full-width 1: type 1". Empty where there is none. InNames:
// where spaces part names (encode), so a space of another kind is to be
// typed as a space, not left out.
std::string LookAlikeHint(std::string_view Text, bool InNames);

// Why a bad value is none, for "... is not a binding value: ": the
// reader's reason, or where Start (the value's first QuoteKeep bytes) holds
// a character LookAlikeHint names, that. InLines: a line of a file of
// values, which may be a table's row read without --column.
std::string BadValueReason(std::string_view Start, calc::BindParseError Error, bool InLines = false);

// Why Arg (the first QuoteKeep bytes of a name of Length bytes) names no
// row, as MatchBindArg found, for a message.
std::string NoRestriction(std::string_view Arg, std::uint64_t Length, const calc::BindArgMatch& Match);
inline std::string NoRestriction(std::string_view Arg, const calc::BindArgMatch& Match) {
    return NoRestriction(Arg.substr(0, QuoteKeep), Arg.size(), Match);
}

// How the captions of a value are joined in one cell of a table, and in a
// line of decode --rows: by a character neither a CSV nor a TSV separates
// its cells with, which needs no quoting in either.
inline constexpr std::string_view CellJoin = "|";
// The captions of a valid value in table order, joined by Join: 290 gives
// "禁止交易|禁止爆出|禁止摆摊" with CellJoin; 0 gives nothing.
void AppendCaptions(std::string& Out, std::int32_t Value, std::string_view Join);

// The rows of a valid value, POSITION<TAB>CAPTION<TAB>WEIGHT, a line each.
void AppendRows(std::string& Out, std::int32_t Value);
// {"value":290,"flags":[{"position":2,"caption":"禁止交易","weight":2},...]}
// and a newline. The captions need no escaping: they hold no quote,
// backslash or control character.
void AppendJsonValue(std::string& Out, std::int32_t Value);
// {"flags":[...every row...]} and a newline.
void AppendJsonTable(std::string& Out);

}  // namespace cli
