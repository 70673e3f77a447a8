// `decode -`'s reader: values a line at a time from a stream fed in chunks
// of any size, each answered with its line of text or JSON, or reported.
#pragma once

#include "calc/BindParse.h"
#include "cli/CliText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace cli {

// Where `decode -` sends what it makes: the answers, in blocks of whole
// lines, and a message for each bad line, as a whole message without a
// newline. The answers before a bad line are always handed on before its
// message, so the two keep the input's order wherever they go.
class BatchSink {
public:
    virtual void Answers(std::string_view Lines) = 0;
    virtual void BadLine(std::string_view Message) = 0;

protected:
    ~BatchSink() = default;
};

// `decode -` over a stream fed in chunks of any size. Holds one line's
// reader, at most QuoteKeep bytes of the line and at most AnswerBlock bytes
// of answers (and one line more), never the whole input or a whole line, so
// memory stays the same whatever the input.
class BatchDecoder {
public:
    static constexpr std::size_t AnswerBlock = std::size_t{256} * 1024;

    // Quick: how the lines almost every input is made of are read. Best
    // takes the widest instructions the processor has; Baseline those any
    // processor the build runs on has. The answers are the same.
    enum class Quick { Best, Baseline };
    BatchDecoder(bool Json, BatchSink& Sink, Quick Path = Quick::Best);
    void Feed(std::string_view Chunk);
    // Hands on the answers held so far.
    void Flush();
    // The end of the input: a last line without a newline still counts, and
    // every answer is handed on.
    void Finish();
    bool HadErrors() const { return hadErrors_; }

    // Every answer line made once, since there are only 256 valid values.
    struct ReadyLines {
        struct Span {
            std::uint32_t Offset = 0, Length = 0;
        };
        std::string Text;  // the answers one after another
        // Where the answer for each number of up to three digits lies in
        // Text; Length 0 where the number is no binding value (128 to 255,
        // 384 to 999).
        std::array<Span, 1000> At{};
        // The answers again, found from the bytes of the line itself, for
        // the lines that are a valid value's text with LF or CRLF: KeySlots
        // places, one for each such line, where a multiply of its bytes
        // sends it.
        static constexpr std::size_t KeySlots = 2048;
        struct Keyed {
            std::uint64_t Key = 0;  // the line's bytes with its LF, first lowest: "290\n" is 0x0A303932
            Span Answer;
        };
        std::array<Keyed, KeySlots> ByLine{};
        std::size_t Longest = 0;
    };

private:
    const char* FeedFast(const char* At, const char* End);
    void AddToLine(std::string_view Piece);
    void EndLine();

    const ReadyLines& lines_;
    BatchSink& sink_;
    bool wide_;  // the quick path takes AVX2
    std::unique_ptr<char[]> answers_;  // AnswerBlock, and room for one line more
    std::size_t answersSize_ = 0;
    calc::BindValueReader reader_;
    std::array<char, QuoteKeep> shown_{};  // the line's start, for its message
    std::size_t shownSize_ = 0;
    std::uint64_t lineNumber_ = 1;
    bool pendingCr_ = false;  // a chunk ended in CR: part of CRLF, or not
    bool hadErrors_ = false;
};

}  // namespace cli
