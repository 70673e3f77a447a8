#include "cli/CliText.h"

#include "cli/Messages.h"
#include "text/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Lines are read six at a time, from where the first starts: six lines of
// one to three digits end within 30 bytes, with LF or CRLF.
constexpr std::size_t GroupLines = 6, GroupBytes = 32;

// Bit i set where byte i of the 32 at From is LF. With SSE2, which every
// x86-64 has, in two compares. The 32-bit Windows build may not assume it,
// and takes 8 bytes at a time in plain arithmetic: a byte that is LF becomes
// 0 after the XOR, and only a 0 byte keeps its top bit clear through the add
// and the OR; a multiply whose partial products never meet then gathers the
// eight top bits into one byte.
[[gnu::always_inline]] inline unsigned NewlineBits(const char* From) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + 16));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, lf))) |
           static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, lf))) << 16;
#else
    constexpr std::uint64_t Ones = 0x0101010101010101u, Low7 = 0x7F7F7F7F7F7F7F7Fu, Top = 0x8080808080808080u;
    constexpr std::uint64_t Gather = 0x0102040810204080u;  // bit 8k to bit 56 + k
    unsigned bits = 0;
    for (std::size_t i = 0; i < GroupBytes / 8; ++i) {
        unsigned char b[8];
        std::memcpy(b, From + 8 * i, 8);
        std::uint64_t x = 0;
        for (std::size_t k = 0; k < 8; ++k) x |= std::uint64_t{b[k]} << (8 * k);  // first byte lowest
        x ^= Ones * '\n';
        const std::uint64_t lf = ~(((x & Low7) + Low7) | x) & Top;
        bits |= static_cast<unsigned>(((lf >> 7) * Gather) >> 56) << (8 * i);
    }
    return bits;
#endif
}

// The first four bytes at Line, the first lowest.
[[gnu::always_inline]] inline std::uint32_t Load32(const char* Line) {
    std::uint32_t bytes;
    std::memcpy(&bytes, Line, 4);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
    return bytes;
}

// Up to four bytes of text as Load32 would give them.
constexpr std::uint32_t Packed(std::string_view Text) {
    std::uint32_t bytes = 0;
    for (std::size_t i = 0; i < Text.size() && i < 4; ++i) bytes |= std::uint32_t{static_cast<unsigned char>(Text[i])} << (8 * i);
    return bytes;
}

// The Length bytes of a line (1 to 4, with its CR if it has one; Bytes as
// Load32 gives them), the first lowest, and nothing of what follows: "290"
// is 0x00303932, and "290\r" 0x0D303932. Two lines of different lengths
// can have the same key ("7" and "7" followed by a NUL), so a line is
// matched by its key and its length.
constexpr std::uint32_t LineKey(std::uint32_t Bytes, std::size_t Length) {
    return Bytes & (0xFFFFFFFFu >> (32 - 8 * Length));
}

// Where a key lies among the ReadyLines::ByLine places: the top 11 bits of
// a multiply. This multiplier was found by trying odd numbers until the 512
// keys of the valid values, with LF and with CRLF, landed in 512 different
// places of the 2048.
constexpr std::uint32_t KeyHash = 0x2CF63B9Du;
constexpr int KeyShift = 32 - 11;
constexpr std::size_t KeySlot(std::uint32_t Key) { return static_cast<std::uint32_t>(Key * KeyHash) >> KeyShift; }

// Checked here for the values written in decimal, as BindValueText writes
// them. (Were two lines ever to share a place, the one written last would
// take it, and the other would be answered the general way: slower, never
// wrong.)
constexpr bool ValidKeysShareNoSlot() {
    std::array<bool, BatchDecoder::ReadyLines::KeySlots> taken{};
    for (std::int32_t v = 0; v <= calc::BindValueMask; ++v) {
        if ((v & ~calc::BindValueMask) != 0) continue;
        char line[4] = {};
        std::size_t digits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
        for (std::int32_t rest = v, i = static_cast<std::int32_t>(digits); i-- > 0; rest /= 10) line[i] = static_cast<char>('0' + rest % 10);
        line[digits] = '\r';
        for (const std::size_t length : {digits, digits + 1}) {
            const std::size_t slot = KeySlot(LineKey(Packed(std::string_view(line, length)), length));
            if (taken[slot]) return false;
            taken[slot] = true;
        }
    }
    return true;
}
static_assert(BatchDecoder::ReadyLines::KeySlots == std::size_t{1} << (32 - KeyShift));
static_assert(ValidKeysShareNoSlot(), "KeyHash sends two valid lines to one place: find another multiplier");

// On the heap: as a static object the 41 KB of tables would be written into
// the Windows program's .data section, twice, where they are all zeros.
std::unique_ptr<const BatchDecoder::ReadyLines> MakeReadyLines(bool Json) {
    auto made = std::make_unique<BatchDecoder::ReadyLines>();
    BatchDecoder::ReadyLines& lines = *made;
    for (std::int32_t v = 0; v <= calc::BindValueMask; ++v) {
        if ((v & ~calc::BindValueMask) != 0) continue;
        const std::size_t from = lines.Text.size();
        AppendBatchLine(lines.Text, v, Json);
        const std::size_t length = lines.Text.size() - from;
        const BatchDecoder::ReadyLines::Span answer{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(length)};
        lines.At[static_cast<std::size_t>(v)] = answer;
        if (length > lines.Longest) lines.Longest = length;
        // The lines the quick path reads for this value: its text, as
        // BindValueText writes it, and the same with a CR.
        std::string line = calc::BindValueText(v);
        for (int cr = 0; cr < 2 && line.size() <= 4; ++cr, line += '\r') {  // no longer line is read quickly
            const std::uint32_t key = LineKey(Packed(line), line.size());
            lines.ByLine[KeySlot(key)] = {key, static_cast<std::uint32_t>(line.size()), answer};
        }
    }
    lines.Text.append(FixedCopy, '\0');  // what the last answer's copy may read past its end
    return made;
}

// Made by the first decoder of its kind and shared by any after it, so that
// encode, list and decode VALUE never build them, and decode - builds only
// the kind it writes. (The tool is built without thread-safe statics: one
// thread, and no lock that could throw.)
const BatchDecoder::ReadyLines& ReadyLinesFor(bool Json) {
    if (Json) {
        static const std::unique_ptr<const BatchDecoder::ReadyLines> json = MakeReadyLines(true);
        return *json;
    }
    static const std::unique_ptr<const BatchDecoder::ReadyLines> text = MakeReadyLines(false);
    return *text;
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
    : lines_(ReadyLinesFor(Json)),
      sink_(Sink),
      answers_(new char[AnswerBlock + std::max(lines_.Longest, FixedCopy) + CopyPiece]) {}

void BatchDecoder::Flush() {
    if (answersSize_ != 0) sink_.Answers(std::string_view(answers_.get(), answersSize_));
    answersSize_ = 0;
}

void BatchDecoder::AddToLine(std::string_view Piece) {
    const std::size_t keep = Piece.size() < QuoteKeep - shownSize_ ? Piece.size() : QuoteKeep - shownSize_;
    std::memcpy(shown_.data() + shownSize_, Piece.data(), keep);
    shownSize_ += keep;
    reader_.Feed(Piece);
}

void BatchDecoder::EndLine() {
    const std::uint64_t length = reader_.Length();
    if (length != 0) {  // a blank line is no value and no error: skipped
        const calc::BindParse value = reader_.Finish();
        if (value.Ok()) {
            const ReadyLines::Span line = lines_.At[static_cast<std::size_t>(value.Value)];
            std::memcpy(answers_.get() + answersSize_, lines_.Text.data() + line.Offset, line.Length);
            answersSize_ += line.Length;
            if (answersSize_ >= AnswerBlock) Flush();
        } else {
            hadErrors_ = true;
            std::string number;
            calc::AppendDecimal(number, lineNumber_);
            const std::string message =
                Format(Tr("line %s: %s is not a binding value: %s"),
                       {number, QuoteInput(std::string_view(shown_.data(), shownSize_), length),
                        Tr(calc::BindParseReason(value.Error))});
            Flush();
            sink_.BadLine(message);
        }
    }
    ++lineNumber_;
    reader_ = {};
    shownSize_ = 0;
}

// The line almost every input is made of, a value of one to three digits
// without leading zeros and then LF or CRLF, read and answered in one step,
// for as long as lines like that come. Anything else (a blank line, a leading
// zero, a fourth digit, a value that is no binding value, the last few
// lines of a chunk) stops it at that line's start, for the general path to
// take: the answers and messages are the same either way, only slower.
//
// Values in random order are why it works as it does. A loop that reads a
// digit at a time and then looks for the line's end takes a branch on the
// number of digits, which no predictor can learn when 1, 2 and 3 digits come
// mixed (10, 90 and 156 of the 256 values): a misprediction on about every
// other line, each as costly as answering several lines. Here the ends of
// six lines are found at once, as bits of a compare of 32 bytes, so every
// line's length is known before it is read; its up to four bytes are then
// taken in one load and found in a table by their own value (LineKey). The
// branches left are the ones that almost never go the other way: a line not
// of that kind, a full block of answers.
template <bool Fixed>
const char* BatchDecoder::FeedFast(const char* At, const char* End) {
    // Everything the loop needs in locals: the answers are written through a
    // char pointer, which may alias any member, so members would be read
    // again after every answer.
    const char* const text = lines_.Text.data();
    const ReadyLines::Keyed* const byLine = lines_.ByLine.data();
    char* const answers = answers_.get();
    char* const full = answers + AnswerBlock;
    char* to = answers + answersSize_;
    std::uint64_t lineNumber = lineNumber_;
    const char* line = At;
    // The 32 bytes of the group, and 4 from the start of its last line, which
    // begins within them.
    while (static_cast<std::size_t>(End - line) >= GroupBytes + 4) {
        const char* const group = line;
        unsigned ends = NewlineBits(group);
        for (std::size_t k = 0; k < GroupLines; ++k) {
            if (ends == 0) goto stop;  // a line too long for the group
            const char* const eol = group + std::countr_zero(ends);
            ends &= ends - 1;
            const std::size_t length = static_cast<std::size_t>(eol - line);  // with its CR, if any
            if (length - 1 >= 4) goto stop;  // blank, or longer than "383\r"
            const std::uint32_t key = LineKey(Load32(line), length);
            const ReadyLines::Keyed& ready = byLine[KeySlot(key)];
            if (ready.Key != key || ready.LineLength != length) goto stop;  // no valid value's line
            // Both read before the copy: it writes through a char pointer,
            // which could alias the table, so after it they would be read
            // again, and each answer's place would wait for the one before
            // it to be stored.
            const std::size_t offset = ready.Answer.Offset, size = ready.Answer.Length;
            CopyAnswer<Fixed>(to, text + offset, size);
            to += size;
            ++lineNumber;
            line = eol + 1;
            if (to >= full) {
                answersSize_ = static_cast<std::size_t>(to - answers);
                Flush();
                to = answers;
            }
        }
    }
stop:
    answersSize_ = static_cast<std::size_t>(to - answers);
    lineNumber_ = lineNumber;
    return line;
}

void BatchDecoder::Feed(std::string_view Chunk) {
    if (Chunk.empty()) return;
    if (pendingCr_) {
        pendingCr_ = false;
        if (Chunk.front() != '\n') AddToLine("\r");  // a CR on its own stays in the line
    }
    const char* at = Chunk.data();
    const char* const end = at + Chunk.size();
    while (at != end) {
        if (reader_.Length() == 0) {  // at the start of a line
            at = lines_.Longest <= FixedCopy ? FeedFast<true>(at, end) : FeedFast<false>(at, end);
            if (at == end) return;
        }
        const void* nl = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (nl == nullptr) {
            // The line goes on in the next chunk. A CR at the very end may be
            // the first half of a CRLF: keep it back until that is known.
            std::string_view rest(at, static_cast<std::size_t>(end - at));
            if (rest.back() == '\r') {
                pendingCr_ = true;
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
    pendingCr_ = false;
    if (reader_.Length() != 0) EndLine();
    Flush();
}

}  // namespace cli
