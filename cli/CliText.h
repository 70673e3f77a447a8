// The texts bindcalc-cli writes, kept apart from its I/O so that tests and the
// fuzz target can drive them with any input split any way.
#pragma once

#include "calc/BindParse.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cli {

// Input quoted for a message: in double quotes, with quotes, backslashes,
// control bytes and bytes that are not UTF-8 escaped (a tab shows as \t, a
// stray 0xFF as \xff), so whatever the user typed can be seen. Total is the
// full length when Shown is only its start; the message then says so:
// "000000…" (70000 bytes).
std::string QuoteInput(std::string_view Shown, std::uint64_t Total);
inline std::string QuoteInput(std::string_view Text) { return QuoteInput(Text, Text.size()); }

// The rows of a valid value, POSITION<TAB>CAPTION<TAB>WEIGHT, a line each.
void AppendRows(std::string& Out, std::int32_t Value);
// {"value":290,"flags":[{"position":2,"caption":"禁止交易","weight":2},...]}
// and a newline. The captions need no escaping: they hold no quote,
// backslash or control character.
void AppendJsonValue(std::string& Out, std::int32_t Value);
// {"flags":[...every row...]} and a newline.
void AppendJsonTable(std::string& Out);
// One line of `decode -`: VALUE<TAB>CAPTION,CAPTION or its JSON object.
void AppendBatchLine(std::string& Out, std::int32_t Value, bool Json);

// `decode -` over a stream fed in chunks of any size. Holds one line's
// reader and at most MaxShown bytes of it, never the whole line, so memory
// stays the same whatever the input. Good lines are appended to the caller's
// buffer; bad ones go to Error as a whole message without a newline.
class BatchDecoder {
public:
    using ErrorSink = std::function<void(std::string_view Message)>;
    static constexpr std::size_t MaxShown = 64;

    BatchDecoder(bool Json, ErrorSink Error);
    void Feed(std::string_view Chunk, std::string& Out);
    // The end of the input: a last line without a newline still counts.
    void Finish(std::string& Out);
    bool HadErrors() const { return HadErrors_; }

private:
    void AddToLine(std::string_view Piece);
    void EndLine(std::string& Out);

    using LineTable = std::array<std::string, calc::BindValueMask + 1>;
    static const LineTable& LinesFor(bool Json);

    // Every output line made once: 256 valid values, so a line of input
    // costs one copy. Indexed by value; the gap 128..255 stays empty.
    const LineTable& Lines_;
    ErrorSink Error_;
    calc::BindValueReader Reader_;
    std::string Shown_;
    std::uint64_t LineNumber_ = 1;
    bool PendingCr_ = false;  // a chunk ended in CR: part of CRLF, or not
    bool HadErrors_ = false;
};

}  // namespace cli
