// The reader of a file of values, one a line: `decode -` and its kin. Fed
// the text in chunks of any size, it answers each line with its line of
// text or JSON and reports each line that holds no binding value.
#pragma once

#include "calc/BindParse.h"
#include "cli/CliText.h"
#include "text/Encoding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

struct ShortBadTails;
struct Room;

// What the quick path does with a bad line (QuickLines): Stop at it, for
// the general way to take, until one has come, the cheapest for input
// with none; Note it, while they come seldom; Track it, while often.
enum class BadWay { Stop, Note, Track };

// Where the reader sends what it makes: the answers, in blocks of whole
// lines, and the messages, in blocks of whole message lines, each ending in
// a newline. Where the order of the two shows (BatchDecoder's KeepOrder),
// the answers before a bad line are handed on before its message.
class BatchSink {
public:
    virtual void Answers(std::string_view Lines) = 0;
    virtual void Messages(std::string_view Lines) = 0;

protected:
    ~BatchSink() = default;
};

// What each line is answered with.
enum class LineAnswer {
    Keyed,  // VALUE<TAB>CAPTIONS for a value, nothing for a bad or blank line
    Rows,   // CAPTIONS alone, and an empty line for a bad or blank one: row for row
    None,   // nothing: the lines are only checked
};

// Holds one line's reader, at most QuoteKeep bytes of the line, and at most
// AnswerBlock bytes of answers and MessageBlock of messages (and one line
// more of each), never the whole input or a whole line, so memory stays the
// same whatever the input.
class BatchDecoder {
public:
    static constexpr std::size_t AnswerBlock = std::size_t{256} * 1024, MessageBlock = std::size_t{256} * 1024;

    struct Setup {
        LineAnswer Answer = LineAnswer::Keyed;
        bool Json = false;  // a JSON object a line for a value (and null for a bad line, with Rows)
        // What each message begins with: the tool's name, the command's,
        // the file's ("bindcalc-cli: decode: values.txt: ").
        std::string MessageStart;
        // Whether each message is handed on as soon as its line is read,
        // after the answers before it: where both go to one terminal or
        // file. Otherwise the messages are held and handed on in blocks,
        // which makes a bad line cost about what a good one does.
        bool KeepOrder = false;
        // How the lines almost every input is made of are read. Best takes
        // the widest instructions the processor has; Baseline those any
        // processor the build runs on has. The answers are the same.
        enum class Quick { Best, Baseline } Path = Quick::Best;
        // Whether the text is checked to be UTF-8 here, where the lines
        // are read anyway, rather than before: a byte that is not stops
        // the reading there (NotText), as if the text ended before it.
        bool CheckText = false;
    };
    BatchDecoder(const Setup& How, BatchSink& Sink);
    ~BatchDecoder();
    void Feed(std::string_view Chunk);
    // Hands on the answers and messages held so far.
    void Flush();
    // The end of the input: a last line without a newline still counts, and
    // everything is handed on.
    void Finish();
    bool HadErrors() const { return hadErrors_; }
    // The line being read: the number a message about the input so far
    // gives (where it is no text in its encoding, say).
    std::uint64_t Line() const { return lineNumber_; }
    // With CheckText: whether the text stopped being UTF-8, and the first
    // of the bytes from where it did, up to four, or none where it ended
    // inside a character.
    bool NotText() const { return notText_; }
    std::string_view BadBytes() const { return {bad_, badSize_}; }

    // Every answer line made once, since there are only 256 valid values.
    struct ReadyLines {
        struct Span {
            std::uint32_t Offset = 0, Length = 0;
        };
        std::string Text;  // the answers one after another
        // Where the answer for each valid value lies in Text.
        std::array<Span, calc::BindValueMask + 1> At{};
        Span Bad;  // a bad or blank line's answer
        // The answers again, found from the bytes of the line itself, for
        // the lines that are a number's text with LF or CRLF: KeySlots
        // places, one for each valid value's line and for most bad ones',
        // where a multiply of its bytes sends it.
        static constexpr std::size_t KeySlots = 2048;
        struct Keyed {
            // The line's bytes with its LF, first lowest: "290\n" is
            // 0x0A303932; with bit 63 (BadMark) for a bad line's.
            std::uint64_t Key = 0;
            Span Answer;
        };
        std::array<Keyed, KeySlots> ByLine{};
        std::size_t Longest = 0;
    };

    // The bad lines the quick path met, by the groups of lines it read them
    // in: numbers of up to three digits, as most bad lines are (128 to 255,
    // 384 to 999), to be read again for their messages.
    struct ShortBad {
        static constexpr std::size_t Most = 256;
        std::size_t Count = 0;
        struct Group {
            const char* Start;    // the group's first line
            std::uint64_t First;  // its place among the lines the quick path read
            std::uint64_t Ends;   // bit i set where byte i of the group is an LF
            unsigned Lines;       // bit k set where its line k is bad
        } Groups[Most];
    };

private:
    const char* FeedFast(const char* At, const char* End);
    bool IsText(const char* From, const char* To, const char* End);
    void AddToLine(std::string_view Piece);
    void EndLine();
    void Answer(ReadyLines::Span Line);
    void Report(std::string_view Message);
    void HandOnMessages();
    static std::size_t GrowMessages(void* Decoder, Room Need);
    void ReportShortBad(std::uint64_t FirstLine);

    const ReadyLines& lines_;
    BatchSink& sink_;
    const std::string start_;  // Setup::MessageStart
    const bool keepOrder_;
    bool wide_;  // the quick path takes AVX2
    BadWay way_ = BadWay::Stop;  // what it does with bad lines (QuickLines)
    std::unique_ptr<char[]> answers_;  // AnswerBlock, and room for one line more
    std::size_t answersSize_ = 0;
    std::string messages_;  // MessageBlock, or a message's length if longer, once there is one
    std::size_t messagesSize_ = 0;
    std::unique_ptr<ShortBad> shortBad_;  // none where the order is kept: each bad line goes the general way
    std::unique_ptr<ShortBadTails> tails_;
    calc::BindValueReader reader_;
    std::array<char, QuoteKeep> shown_{};  // the line's start, for its message
    std::size_t shownSize_ = 0;
    std::uint64_t lineNumber_ = 1;
    bool pendingCr_ = false;  // a chunk ended in CR: part of CRLF, or not
    bool hadErrors_ = false;
    const bool checkText_;
    text::Utf8Check utf8_;
    bool notText_ = false;
    char bad_[4] = {};
    std::size_t badSize_ = 0;
};

}  // namespace cli
