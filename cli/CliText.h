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

// Input quoted for a message: in double quotes, with quotes, backslashes,
// control bytes and bytes that are not UTF-8 escaped (a tab shows as \t, a
// stray 0xFF as \xff), so whatever the user typed can be seen. Input longer
// than QuoteMax shows its start, cut at a character boundary, and its length:
// "000000…" (70000 bytes). Start is the first QuoteKeep bytes of the input,
// or all of it when shorter; Total is its whole length.
std::string QuoteInput(std::string_view Start, std::uint64_t Total);
inline std::string QuoteInput(std::string_view Text) { return QuoteInput(Text.substr(0, QuoteKeep), Text.size()); }

// The rows of a valid value, POSITION<TAB>CAPTION<TAB>WEIGHT, a line each.
void AppendRows(std::string& Out, std::int32_t Value);
// {"value":290,"flags":[{"position":2,"caption":"禁止交易","weight":2},...]}
// and a newline. The captions need no escaping: they hold no quote,
// backslash or control character.
void AppendJsonValue(std::string& Out, std::int32_t Value);
// {"flags":[...every row...]} and a newline.
void AppendJsonTable(std::string& Out);

}  // namespace cli
