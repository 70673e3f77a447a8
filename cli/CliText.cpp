#include "cli/CliText.h"

#include "cli/Messages.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>

namespace cli {

namespace {

void AppendJsonRow(std::string& Out, const calc::BindFlag& Row) {
    Out += "{\"position\":";
    calc::AppendDecimal(Out, static_cast<std::uint64_t>(Row.Position));
    Out += ",\"caption\":\"";
    Out += Row.Caption;
    Out += "\",\"weight\":";
    calc::AppendDecimal(Out, static_cast<std::uint64_t>(Row.Weight));
    Out += '}';
}

// One line of `decode -`: VALUE<TAB>CAPTION,CAPTION or its JSON object.
void AppendBatchLine(std::string& Out, std::int32_t Value, bool Json) {
    if (Json) return AppendJsonValue(Out, Value);
    Out += calc::BindValueText(Value);
    Out += '\t';
    bool first = true;
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        if (!first) Out += ',';
        first = false;
        Out += row->Caption;
    }
    Out += '\n';
}

// Ready-made answers are copied in whole pieces of 16 bytes: a few
// fixed-size moves instead of a call that works out a length each time. A
// text answer is at most 99 bytes ("383<TAB>" and all eight captions), so
// it is copied as 112 bytes whatever its length, with no branch on the
// length for values in random order to mispredict; JSON ones (23 to 428
// bytes) are copied up to their length. A copy may read past its answer's
// end and write past where the next answer will start; the table and the
// buffer have the room for that.
constexpr std::size_t CopyPiece = 16, FixedCopy = 112;

template <bool Fixed>
void CopyAnswer(char* To, const char* From, std::size_t Length) {
    const std::size_t size = Fixed ? FixedCopy : Length;
    for (std::size_t at = 0; at < size; at += CopyPiece) std::memcpy(To + at, From + at, CopyPiece);
}

BatchDecoder::ReadyLines MakeReadyLines(bool Json) {
    BatchDecoder::ReadyLines lines;
    for (std::int32_t v = 0; v <= calc::BindValueMask; ++v) {
        if ((v & ~calc::BindValueMask) != 0) continue;
        const std::size_t from = lines.Text.size();
        AppendBatchLine(lines.Text, v, Json);
        const std::size_t length = lines.Text.size() - from;
        lines.At[static_cast<std::size_t>(v)] = {static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(length)};
        if (length > lines.Longest) lines.Longest = length;
    }
    lines.Text.append(FixedCopy, '\0');  // what the last answer's copy may read past its end
    return lines;
}

// Made by the first decoder of its kind and shared by any after it, so that
// encode, list and decode VALUE never build them, and decode - builds only
// the kind it writes. (The tool is built without thread-safe statics: one
// thread, and no lock that could throw.)
const BatchDecoder::ReadyLines& ReadyLinesFor(bool Json) {
    if (Json) {
        static const BatchDecoder::ReadyLines json = MakeReadyLines(true);
        return json;
    }
    static const BatchDecoder::ReadyLines text = MakeReadyLines(false);
    return text;
}

}  // namespace

std::string QuoteInput(std::string_view Start, std::uint64_t Total) {
    static const char hex[] = "0123456789abcdef";
    const bool cut = Total > QuoteMax;
    const std::string_view shown = cut ? Start.substr(0, text::Utf8Cut(Start, QuoteMax)) : Start;
    std::string out = "\"";
    std::size_t i = 0;
    while (i < shown.size()) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (const std::size_t n = text::Utf8CharLength(shown.substr(i)); n > 1) {
            out.append(shown.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    if (cut) out += "\xe2\x80\xa6";  // …
    out += '"';
    if (cut) {
        out += " (";
        calc::AppendDecimal(out, Total);
        out += " bytes)";
    }
    return out;
}

void AppendRows(std::string& Out, std::int32_t Value) {
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        calc::AppendDecimal(Out, static_cast<std::uint64_t>(row->Position));
        Out += '\t';
        Out += row->Caption;
        Out += '\t';
        calc::AppendDecimal(Out, static_cast<std::uint64_t>(row->Weight));
        Out += '\n';
    }
}

void AppendJsonValue(std::string& Out, std::int32_t Value) {
    Out += "{\"value\":";
    Out += calc::BindValueText(Value);
    Out += ",\"flags\":[";
    bool first = true;
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        if (!first) Out += ',';
        first = false;
        AppendJsonRow(Out, *row);
    }
    Out += "]}\n";
}

void AppendJsonTable(std::string& Out) {
    Out += "{\"flags\":[";
    for (std::size_t i = 0; i < calc::BindFlags.size(); ++i) {
        if (i != 0) Out += ',';
        AppendJsonRow(Out, calc::BindFlags[i]);
    }
    Out += "]}\n";
}

BatchDecoder::BatchDecoder(bool Json, BatchSink& Sink)
    : Lines_(ReadyLinesFor(Json)),
      Sink_(Sink),
      Answers_(new char[AnswerBlock + std::max(Lines_.Longest, FixedCopy) + CopyPiece]) {}

void BatchDecoder::Flush() {
    if (AnswersSize_ != 0) Sink_.Answers(std::string_view(Answers_.get(), AnswersSize_));
    AnswersSize_ = 0;
}

void BatchDecoder::AddToLine(std::string_view Piece) {
    const std::size_t keep = Piece.size() < QuoteKeep - ShownSize_ ? Piece.size() : QuoteKeep - ShownSize_;
    std::memcpy(Shown_.data() + ShownSize_, Piece.data(), keep);
    ShownSize_ += keep;
    Reader_.Feed(Piece);
}

void BatchDecoder::EndLine() {
    const std::uint64_t length = Reader_.Length();
    if (length != 0) {  // a blank line is no value and no error: skipped
        const calc::BindParse value = Reader_.Finish();
        if (value.Ok()) {
            const ReadyLines::Span line = Lines_.At[static_cast<std::size_t>(value.Value)];
            std::memcpy(Answers_.get() + AnswersSize_, Lines_.Text.data() + line.Offset, line.Length);
            AnswersSize_ += line.Length;
            if (AnswersSize_ >= AnswerBlock) Flush();
        } else {
            HadErrors_ = true;
            std::string number;
            calc::AppendDecimal(number, LineNumber_);
            const std::string message =
                Format(Tr("line %s: %s is not a binding value: %s"),
                       {number, QuoteInput(std::string_view(Shown_.data(), ShownSize_), length),
                        Tr(calc::BindParseReason(value.Error))});
            Flush();
            Sink_.BadLine(message);
        }
    }
    ++LineNumber_;
    Reader_ = {};
    ShownSize_ = 0;
}

// The line almost every input is made of, a value of one to three digits
// without leading zeros and then LF or CRLF, read and answered in one step,
// for as long as lines like that come. Anything else (a blank line, a leading
// zero, a fourth digit, a value that is no binding value, a line that the
// chunk's end cuts off) stops it at that line's start, for the general path
// to take: the answers and messages are the same either way, only slower.
template <bool Fixed>
const char* BatchDecoder::FeedFast(const char* At, const char* End) {
    // Everything the loop needs in locals: the answers are written through a
    // char pointer, which may alias any member, so members would be read
    // again after every answer.
    const char* const text = Lines_.Text.data();
    const ReadyLines::Span* const spans = Lines_.At.data();
    char* const answers = Answers_.get();
    char* to = answers + AnswersSize_;
    std::uint64_t lineNumber = LineNumber_;
    // "383\r\n" is the longest line read here: with 5 bytes left, no byte
    // looked at below lies past End.
    while (End - At >= 5) {
        unsigned value = 0;
        std::size_t digits = 0;
        for (; digits < 3; ++digits) {
            const unsigned d = static_cast<unsigned char>(At[digits]) - unsigned{'0'};
            if (d > 9) break;
            value = value * 10 + d;
        }
        if (digits == 0 || (digits > 1 && At[0] == '0')) break;
        std::size_t eol;
        if (At[digits] == '\n') eol = 1;
        else if (At[digits] == '\r' && At[digits + 1] == '\n') eol = 2;
        else break;
        const ReadyLines::Span line = spans[value];
        if (line.Length == 0) break;
        CopyAnswer<Fixed>(to, text + line.Offset, line.Length);
        to += line.Length;
        ++lineNumber;
        At += digits + eol;
        if (static_cast<std::size_t>(to - answers) >= AnswerBlock) {
            AnswersSize_ = static_cast<std::size_t>(to - answers);
            Flush();
            to = answers;
        }
    }
    AnswersSize_ = static_cast<std::size_t>(to - answers);
    LineNumber_ = lineNumber;
    return At;
}

void BatchDecoder::Feed(std::string_view Chunk) {
    if (Chunk.empty()) return;
    if (PendingCr_) {
        PendingCr_ = false;
        if (Chunk.front() != '\n') AddToLine("\r");  // a CR on its own stays in the line
    }
    const char* at = Chunk.data();
    const char* const end = at + Chunk.size();
    while (at != end) {
        if (Reader_.Length() == 0) {  // at the start of a line
            at = Lines_.Longest <= FixedCopy ? FeedFast<true>(at, end) : FeedFast<false>(at, end);
            if (at == end) return;
        }
        const void* nl = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (nl == nullptr) {
            // The line goes on in the next chunk. A CR at the very end may be
            // the first half of a CRLF: keep it back until that is known.
            std::string_view rest(at, static_cast<std::size_t>(end - at));
            if (rest.back() == '\r') {
                PendingCr_ = true;
                rest.remove_suffix(1);
            }
            AddToLine(rest);
            return;
        }
        std::string_view line(at, static_cast<std::size_t>(static_cast<const char*>(nl) - at));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        AddToLine(line);
        EndLine();
        at = static_cast<const char*>(nl) + 1;
    }
}

void BatchDecoder::Finish() {
    // A CR held back at the very end ends the last line like a CRLF would.
    PendingCr_ = false;
    if (Reader_.Length() != 0) EndLine();
    Flush();
}

}  // namespace cli
