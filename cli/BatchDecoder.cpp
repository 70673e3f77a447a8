#include "cli/BatchDecoder.h"

#include "cli/Messages.h"
#include "cli/QuickLines.h"
#include "text/Decimal.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

namespace {

// A valid value's answer, as Answer and Json have it.
void AppendAnswer(std::string& Out, std::int32_t Value, LineAnswer Answer, bool Json) {
    if (Answer == LineAnswer::None) return;
    if (Json) return AppendJsonValue(Out, Value);
    if (Answer == LineAnswer::Keyed) {
        // VALUE<TAB>CAPTION,CAPTION: what decode - has always written.
        Out += calc::BindValueText(Value);
        Out += '\t';
        AppendCaptions(Out, Value, ",");
    } else {
        AppendCaptions(Out, Value, CellJoin);
    }
    Out += '\n';
}

// The quick path with the instructions every processor the build runs on
// has: 32 bytes, six lines, at a time, and answers copied in 16-byte pieces.
struct Baseline {
    // Six lines of one to three digits end within 30 bytes, with LF or CRLF.
    static constexpr std::size_t GroupBytes = 32, GroupLines = 6, CopyPiece = 16, FixedCopy = 96;

    // Bit i set where byte i of the 32 at From is LF, and bits 32 to 63 all
    // set: a line still open at the group's end then ends at a byte that
    // need not be its LF, and is not of the quick kind unless it is. With
    // SSE2, which every x86-64 has, in two compares. The 32-bit Windows
    // build may not assume it, and takes 8 bytes at a time in plain
    // arithmetic: a byte that is LF becomes 0 after the XOR, and only a 0
    // byte keeps its top bit clear through the add and the OR; a multiply
    // whose partial products never meet then gathers the eight top bits
    // into one byte.
    [[gnu::always_inline]] static std::uint64_t NewlineBits(const char* From) {
        constexpr std::uint64_t Past = 0xFFFFFFFF00000000u;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + 16));
        return Past | static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, lf))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, lf))) << 16;
#else
        constexpr std::uint64_t Ones = 0x0101010101010101u, Low7 = 0x7F7F7F7F7F7F7F7Fu, Top = 0x8080808080808080u;
        constexpr std::uint64_t Gather = 0x0102040810204080u;  // bit 8k to bit 56 + k
        std::uint64_t bits = Past;
        for (std::size_t i = 0; i < GroupBytes / 8; ++i) {
            std::uint64_t x = Load64(From + 8 * i) ^ (Ones * '\n');
            const std::uint64_t lf = ~(((x & Low7) + Low7) | x) & Top;
            bits |= std::uint64_t{static_cast<std::uint8_t>(((lf >> 7) * Gather) >> 56)} << (8 * i);
        }
        return bits;
#endif
    }
    // Never 0 here: a group takes six bits, and 32 are set past its bytes.
    [[gnu::always_inline]] static std::size_t FirstBit(std::uint64_t Bits) {
        return static_cast<std::size_t>(__builtin_ctzll(Bits));
    }
    // The Length + 1 bytes from Line, the first lowest. The shift count
    // wraps for a line of 7 bytes or more: what is kept then is a few of
    // the line's bytes (or none), none an LF.
    [[gnu::always_inline]] static std::uint64_t LineKey(const char* Line, std::size_t Length) {
        return Load64(Line) & ((std::uint64_t{1} << ((8 * Length + 8) & 63)) - 1);
    }
    // One piece of an answer, and of a message.
    [[gnu::always_inline]] static void Copy(char* To, const char* From) { std::memcpy(To, From, CopyPiece); }
    [[gnu::always_inline]] static void CopyMessagePiece(char* To, const char* From) {
        std::memcpy(To, From, ShortBadTails::Piece);
    }
    static constexpr bool Bmi2 = false;
};

// What either quick path may copy of an answer, at most, past its start.
constexpr std::size_t CopyMost(std::size_t Longest) {
    static_assert(WideShape::CopyPiece >= Baseline::CopyPiece && WideShape::FixedCopy >= Baseline::FixedCopy);
    return std::max(WideShape::FixedCopy, (Longest + WideShape::CopyPiece - 1) / WideShape::CopyPiece * WideShape::CopyPiece);
}
static_assert(WideShape::GroupLines >= Baseline::GroupLines);

// The key of the line Text (a value as BindValueText writes it, perhaps
// with a CR) and its LF, as LineKey gives it.
constexpr std::uint64_t ValidLineKey(std::string_view Text) {
    std::uint64_t key = std::uint64_t{'\n'} << (8 * Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) key |= std::uint64_t{static_cast<unsigned char>(Text[i])} << (8 * i);
    return key;
}

// A number's line as BindValueText writes it, with a CR if asked, in Line;
// its length.
constexpr std::size_t NumberLine(std::int32_t Value, bool Cr, char (&Line)[5]) {
    const std::size_t digits = Value >= 100 ? 3 : Value >= 10 ? 2 : 1;
    for (std::int32_t rest = Value, i = static_cast<std::int32_t>(digits); i-- > 0; rest /= 10)
        Line[i] = static_cast<char>('0' + rest % 10);
    Line[digits] = '\r';
    return Cr ? digits + 1 : digits;
}

// The numbers whose lines the quick path finds by their bytes, in the order
// they take their places: every valid value first, then the bad ones most
// bad lines are, 128 to 255, then the rest up to 999 where places are left.
constexpr bool HasKey(std::int32_t Value) { return Value <= 999; }
constexpr bool MustKey(std::int32_t Value) { return Value <= 255; }

// Checked here: no two of the lines that must have a place of their own
// share one. (Were two ever to, the one written last would take it, and the
// other would be read the general way: slower, never wrong.)
constexpr bool KeysShareNoSlot() {
    std::array<bool, BatchDecoder::ReadyLines::KeySlots> taken{};
    for (std::int32_t v = 0; MustKey(v); ++v)
        for (const bool cr : {false, true}) {
            char line[5] = {};
            const std::size_t length = NumberLine(v, cr, line);
            const std::size_t slot = KeySlot(ValidLineKey(std::string_view(line, length)));
            if (taken[slot]) return false;
            taken[slot] = true;
        }
    return true;
}
static_assert(BatchDecoder::ReadyLines::KeySlots == std::size_t{1} << (32 - KeyShift));
static_assert(KeysShareNoSlot(), "KeyHash sends two lines of 0 to 255 to one place: find another multiplier");

// On the heap: as a static object the tables would be written into the
// Windows program's .data section, twice, where they are all zeros.
std::unique_ptr<const BatchDecoder::ReadyLines> MakeReadyLines(LineAnswer Answer, bool Json) {
    using Span = BatchDecoder::ReadyLines::Span;
    auto made = std::make_unique<BatchDecoder::ReadyLines>();
    BatchDecoder::ReadyLines& lines = *made;
    for (std::int32_t v = 0; v <= calc::BindValueMask; ++v) {
        if ((v & ~calc::BindValueMask) != 0) continue;
        const std::size_t from = lines.Text.size();
        AppendAnswer(lines.Text, v, Answer, Json);
        const std::size_t length = lines.Text.size() - from;
        lines.At[static_cast<std::size_t>(v)] = Span{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(length)};
        if (length > lines.Longest) lines.Longest = length;
    }
    const std::size_t bad = lines.Text.size();
    if (Answer == LineAnswer::Rows) lines.Text += Json ? "null\n" : "\n";
    lines.Bad = {static_cast<std::uint32_t>(bad), static_cast<std::uint32_t>(lines.Text.size() - bad)};
    // The lines the quick path reads by their bytes: each number's text, as
    // BindValueText writes it, and the same with a CR. The valid ones first,
    // then the bad ones, each where its place is free.
    std::array<bool, BatchDecoder::ReadyLines::KeySlots> taken{};
    for (const bool valid : {true, false})
        for (std::int32_t v = 0; HasKey(v); ++v) {
            if (((v & ~calc::BindValueMask) == 0) != valid) continue;
            const Span answer = valid ? lines.At[static_cast<std::size_t>(v)] : lines.Bad;
            for (const bool cr : {false, true}) {
                char line[5] = {};
                const std::uint64_t key = ValidLineKey(std::string_view(line, NumberLine(v, cr, line)));
                const std::size_t slot = KeySlot(key);
                if (taken[slot]) continue;
                taken[slot] = true;
                lines.ByLine[slot] = {valid ? key : key | BadMark, answer};
            }
        }
    for (std::size_t slot = 0; slot < lines.ByLine.size(); ++slot)
        if (!taken[slot]) lines.ByLine[slot].Key = FillKey(slot);
    lines.Text.append(CopyMost(lines.Longest), '\0');  // what the last answer's copy may read past its end
    return made;
}

bool HasWideQuickPath() {
#if defined(BINDCALC_QUICK_AVX2)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

// Made by the first decoder of its kind and kept for any after it, so that
// encode, list and decode VALUE never build them, and a reader builds only
// the kind it writes. (The tool is built without thread-safe statics: one
// thread, and no lock that could throw.)
const BatchDecoder::ReadyLines& ReadyLinesFor(LineAnswer Answer, bool Json) {
    static std::unique_ptr<const BatchDecoder::ReadyLines> made[3][2];
    auto& lines = made[static_cast<int>(Answer)][Json ? 1 : 0];
    if (!lines) lines = MakeReadyLines(Answer, Json);
    return *lines;
}

}  // namespace

BatchDecoder::BatchDecoder(const Setup& How, BatchSink& Sink)
    : lines_(ReadyLinesFor(How.Answer, How.Json)),
      sink_(Sink),
      start_(How.MessageStart),
      keepOrder_(How.KeepOrder),
      wide_(How.Path == Setup::Quick::Best && HasWideQuickPath()),
      answers_(new char[AnswerBlock + CopyMost(lines_.Longest)]),
      checkText_(How.CheckText) {
    if (!keepOrder_) shortBad_ = std::make_unique<ShortBad>();
}

BatchDecoder::~BatchDecoder() = default;

void BatchDecoder::Flush() {
    if (answersSize_ != 0) sink_.Answers(std::string_view(answers_.get(), answersSize_));
    answersSize_ = 0;
    HandOnMessages();
}

std::size_t BatchDecoder::GrowMessages(void* Decoder, Room Need) {
    BatchDecoder& d = *static_cast<BatchDecoder*>(Decoder);
    d.messagesSize_ = Need.Held;
    d.HandOnMessages();
    if (d.messages_.size() < Need.Bytes) d.messages_.resize(std::max(Need.Bytes, MessageBlock));
    return d.messagesSize_;
}

void BatchDecoder::HandOnMessages() {
    if (messagesSize_ != 0) sink_.Messages(std::string_view(messages_.data(), messagesSize_));
    messagesSize_ = 0;
}

void BatchDecoder::Answer(ReadyLines::Span Line) {
    std::memcpy(answers_.get() + answersSize_, lines_.Text.data() + Line.Offset, Line.Length);
    answersSize_ += Line.Length;
    if (answersSize_ >= AnswerBlock) {
        sink_.Answers(std::string_view(answers_.get(), answersSize_));
        answersSize_ = 0;
    }
}

void BatchDecoder::Report(std::string_view Message) {
    hadErrors_ = true;
    const std::size_t need = start_.size() + Message.size() + 1;
    if (messages_.size() - messagesSize_ < need) {
        HandOnMessages();
        if (messages_.size() < need) messages_.resize(std::max(need, MessageBlock));
    }
    char* const to = messages_.data() + messagesSize_;
    std::memcpy(to, start_.data(), start_.size());
    std::memcpy(to + start_.size(), Message.data(), Message.size());
    to[need - 1] = '\n';
    messagesSize_ += need;
    if (keepOrder_) Flush();
}

void BatchDecoder::ReportShortBad(std::uint64_t FirstLine) {
    if (!tails_) {
        tails_ = std::make_unique<ShortBadTails>();
        const std::string_view pattern = Tr("line %s: %s is not a binding value: %s");
        const std::size_t number = pattern.find("%s");
        tails_->Head = start_;
        tails_->Head += pattern.substr(0, number);
        tails_->HeadLength = tails_->Head.size();
        tails_->Head.append(ShortBadTails::Piece, '\0');
        const std::string_view rest = pattern.substr(number + 2);
        for (std::int32_t v = 128; v <= 999; ++v) {
            if ((v & ~calc::BindValueMask) == 0) continue;
            const std::string digits = calc::BindValueText(v);
            const std::size_t from = tails_->Text.size();
            tails_->Text += Format(rest, {QuoteInput(digits), BadValueReason(digits, calc::ParseBindValue(digits).Error, true)});
            tails_->Text += '\n';
            tails_->At[static_cast<std::size_t>(v)] = {static_cast<std::uint32_t>(from),
                                                       static_cast<std::uint32_t>(tails_->Text.size() - from)};
            tails_->Longest = std::max(tails_->Longest, tails_->Text.size() - from);
        }
        tails_->Text.append(3 * ShortBadTails::Piece, '\0');
        for (std::uint32_t n = 0; n < 1000; ++n)
            tails_->Triples[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
    }
    hadErrors_ = true;
#if defined(BINDCALC_QUICK_AVX2)
    if (wide_) messagesSize_ = WriteShortBadAvx2(*shortBad_, *tails_, FirstLine, messages_, messagesSize_, &GrowMessages, this);
    else
#endif
        messagesSize_ = WriteShortBad<Baseline>(*shortBad_, *tails_, FirstLine, messages_, messagesSize_, &GrowMessages, this);
    shortBad_->Count = 0;
}

void BatchDecoder::AddToLine(std::string_view Piece) {
    const std::size_t keep = Piece.size() < QuoteKeep - shownSize_ ? Piece.size() : QuoteKeep - shownSize_;
    std::memcpy(shown_.data() + shownSize_, Piece.data(), keep);
    shownSize_ += keep;
    reader_.Feed(Piece);
}

void BatchDecoder::EndLine() {
    const std::uint64_t length = reader_.Length();
    if (length == 0) {
        Answer(lines_.Bad);  // a blank line is no value and no error: nothing, or an empty row
    } else if (const calc::BindParse value = reader_.Finish(); value.Ok()) {
        Answer(lines_.At[static_cast<std::size_t>(value.Value)]);
    } else {
        Answer(lines_.Bad);
        // From the first bad line on, the quick path notes those it can.
        if (shortBad_) way_ = way_ == BadWay::Stop ? BadWay::Note : way_;
        const std::string_view shown(shown_.data(), shownSize_);
        Report(Format(Tr("line %s: %s is not a binding value: %s"),
                      {text::Decimal(lineNumber_), QuoteInput(shown, length), BadValueReason(shown, value.Error, true)}));
    }
    ++lineNumber_;
    reader_ = {};
    shownSize_ = 0;
}

// The quick path (QuickLines), for as long as lines of its kind come.
// Anything else (a blank line, a leading zero, a fourth digit, a value that
// is no binding value, the last few lines of a chunk) stops it at that
// line's start, for the general path to take: the answers and messages are
// the same either way, only slower.
const char* BatchDecoder::FeedFast(const char* At, const char* End) {
    // Answers are handed on in blocks of at most AnswerBlock bytes: a group
    // starts only where all its answers end within that.
    char* const answers = answers_.get();
    char* const full = answers + AnswerBlock - (WideShape::GroupLines * lines_.Longest);
    QuickRun run{At, answers + answersSize_, 0};
    for (;;) {
        const char* const text = lines_.Text.data();
        const ReadyLines::Keyed* const byLine = lines_.ByLine.data();
        ShortBad* const bad = shortBad_.get();
#if defined(BINDCALC_QUICK_AVX2)
        if (wide_)
            run = way_ == BadWay::Stop   ? QuickLinesAvx2<BadWay::Stop>(run.Line, End, run.To, full, text, byLine, bad, lines_.Bad)
                  : way_ == BadWay::Note ? QuickLinesAvx2<BadWay::Note>(run.Line, End, run.To, full, text, byLine, bad, lines_.Bad)
                                         : QuickLinesAvx2<BadWay::Track>(run.Line, End, run.To, full, text, byLine, bad, lines_.Bad);
        else
#endif
            run = way_ == BadWay::Stop   ? QuickLines<Baseline, BadWay::Stop>(run.Line, End, run.To, full, text, byLine, bad, lines_.Bad)
                  : way_ == BadWay::Note ? QuickLines<Baseline, BadWay::Note>(run.Line, End, run.To, full, text, byLine, bad, lines_.Bad)
                                         : QuickLines<Baseline, BadWay::Track>(run.Line, End, run.To, full, text, byLine, bad, lines_.Bad);
        // Bad lines tracked while they come often (a group with one in
        // every 64 lines or more), no longer once they come seldom (fewer
        // than one in 512).
        if (way_ != BadWay::Stop && run.Lines >= 512) {
            if (way_ == BadWay::Note && bad->Count * 64 > run.Lines) way_ = BadWay::Track;
            else if (way_ == BadWay::Track && bad->Count * 512 < run.Lines) way_ = BadWay::Note;
        }
        // A full list of short bad lines stops the quick path: once they
        // are reported it goes on from there.
        const bool listFull = shortBad_ && shortBad_->Count == ShortBad::Most;
        if (shortBad_ && shortBad_->Count != 0) ReportShortBad(lineNumber_);
        lineNumber_ += run.Lines;
        answersSize_ = static_cast<std::size_t>(run.To - answers);
        if (run.To >= full) {
            sink_.Answers(std::string_view(answers, answersSize_));
            answersSize_ = 0;
            run.To = answers;
        } else if (!listFull) {
            return run.Line;
        }
    }
}

// Whether the bytes from From to To, which lie in a chunk that ends at End,
// go on the text as UTF-8; if not, the reading stops, with the bytes from
// the first that does not on noted.
bool BatchDecoder::IsText(const char* From, const char* To, const char* End) {
    const std::size_t good = utf8_.Check(std::string_view(From, static_cast<std::size_t>(To - From)));
    if (From + good == To) return true;
    notText_ = true;
    badSize_ = std::min(sizeof bad_, static_cast<std::size_t>(End - (From + good)));
    std::memcpy(bad_, From + good, badSize_);
    return false;
}

void BatchDecoder::Feed(std::string_view Chunk) {
    if (Chunk.empty() || notText_) return;
    if (pendingCr_) {
        pendingCr_ = false;
        if (Chunk.front() != '\n') AddToLine("\r");  // a CR on its own stays in the line
    }
    const char* at = Chunk.data();
    const char* const end = at + Chunk.size();
    while (at != end) {
        if (reader_.Length() == 0) {  // at the start of a line
            at = FeedFast(at, end);
            if (at == end) return;
        }
        const void* nl = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        // The quick path's lines are ASCII: only the others, with their
        // LF (or the chunk's end), are checked, from the start of a
        // character on, since a line starts after an LF.
        if (checkText_ && !IsText(at, nl != nullptr ? static_cast<const char*>(nl) + 1 : end, end)) return;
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
    if (notText_) return;
    if (checkText_ && utf8_.Open()) {  // the text ends inside a character: the line is cut off
        notText_ = true;
        Flush();
        return;
    }
    // A CR held back at the very end ends the last line like a CRLF would,
    // a blank one too.
    if (pendingCr_ || reader_.Length() != 0) EndLine();
    pendingCr_ = false;
    Flush();
}

}  // namespace cli
