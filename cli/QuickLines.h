// The quick path of `decode -`: the line almost every input is made of, a
// value of one to three digits without leading zeros and then LF or CRLF,
// read and answered in one step; and the messages for the bad lines it
// notes. Private to cli/: included by BatchDecoder.cpp for the build's own
// instructions, and by QuickLinesAvx2.cpp, which is compiled for AVX2 and
// BMI2 and chosen at run time on a processor that has them.
//
// Everything here is in an unnamed namespace, so that each file's copy is
// its own: were an inline function of the AVX2 file's ever kept out of line
// under a shared name, the linker could hand that copy to every caller,
// including on a processor without AVX2.
#pragma once

#include "cli/BatchDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/Decimal.h"

#if defined(__BMI2__)
#include <immintrin.h>
#endif

namespace cli {

// Where the quick path stopped, and what it wrote. It stops at the first
// line not of its kind, when fewer than a group's bytes are left, or when
// the answers reach Full: the caller then hands them on and goes on. Full
// is where a group's answers may still start: a group writes at most
// Isa::GroupLines answers, and copies up to Isa::FixedCopy (or the answer's
// length rounded up to Isa::CopyPiece) bytes for each.
struct QuickRun {
    const char* Line;
    char* To;
    std::uint64_t Lines;  // answered
};

// How the AVX2 path reads and copies: 64 bytes, twelve lines, at a time
// (twelve lines of one to three digits end within 60 bytes, with LF or
// CRLF), and answers in 32-byte pieces, three and then as many as the
// answer needs. The buffers' room is worked out from it on any build.
struct WideShape {
    static constexpr std::size_t GroupBytes = 64, GroupLines = 12, CopyPiece = 32, FixedCopy = 96;
};

// A message for each bad line that is a number of up to three digits,
// made once a reader meets the first: what follows the line's number.
// Each is copied in whole pieces of Piece bytes, which may reach past its
// end: the buffers have room for that.
struct ShortBadTails {
    static constexpr std::size_t Piece = 32;
    std::string Head;  // before the line's number, and room to copy it whole
    std::size_t HeadLength = 0;
    std::string Text;  // after it, for each value, one after another, and room past the last
    std::array<BatchDecoder::ReadyLines::Span, 1000> At{};
    std::size_t Longest = 0;
    // The three digits of 0 to 999, leading zeros and all, the first
    // lowest: the last three of a line's number.
    std::array<std::uint32_t, 1000> Triples{};
};

// How a message writer gets room in its buffer (BatchDecoder::Room): the
// bytes it holds handed on, room made for Bytes more, and the size then.
struct Room {
    std::size_t Held, Bytes;
};
using MakeRoom = std::size_t (*)(void* Owner, Room Need);

#if defined(BINDCALC_QUICK_AVX2)
// WriteShortBad for AVX2 and BMI2 (QuickLinesAvx2.cpp), to be called only
// where the processor has them.
std::size_t WriteShortBadAvx2(const BatchDecoder::ShortBad& Bad, const ShortBadTails& Tails, std::uint64_t FirstLine,
                              std::string& Buffer, std::size_t Size, MakeRoom Grow, void* Owner);

// QuickLines for AVX2 (QuickLinesAvx2.cpp), to be called only where the
// processor has AVX2 and BMI2.
template <BadWay Way>
QuickRun QuickLinesAvx2(const char* Line, const char* End, char* To, char* Full, const char* Text,
                        const BatchDecoder::ReadyLines::Keyed* ByLine, BatchDecoder::ShortBad* Bad,
                        BatchDecoder::ReadyLines::Span BadAnswer);
#endif

namespace {

using Keyed = BatchDecoder::ReadyLines::Keyed;

// The first eight bytes at Line, the first lowest.
[[gnu::always_inline]] inline std::uint64_t Load64(const char* Line) {
    std::uint64_t bytes;
    std::memcpy(&bytes, Line, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bytes = __builtin_bswap64(bytes);
#endif
    return bytes;
}

// Where a key's place starts in ReadyLines::ByLine, in bytes: the top 11
// bits of a multiply of its first four bytes, which already tell the 512
// keys of the valid lines apart ("383\r" is the only kind without its LF in
// them), and the 256 of the lines of 128 to 255 from them and from each
// other, times a place's 16 bytes. (h >> 21) * 16 is (h >> 17) & ~15: one
// shift and one mask, where the index would take a shift more, a cost paid
// on every line. Any odd multiplier that does so will do: KeysShareNoSlot
// checks this one when it compiles.
constexpr std::uint32_t KeyHash = 0x805FE15Fu;
constexpr int KeyShift = 32 - 11;
[[gnu::always_inline]] constexpr std::size_t KeyPlaceOffset(std::uint64_t Key) {
    static_assert(sizeof(Keyed) == 16);
    return (static_cast<std::uint32_t>(static_cast<std::uint32_t>(Key) * KeyHash) >> (KeyShift - 4)) & ~std::uint32_t{15};
}
// The same place as an index, for the table's making.
constexpr std::size_t KeySlot(std::uint64_t Key) { return KeyPlaceOffset(Key) / sizeof(Keyed); }

// What a bad line's key has besides its bytes: a bit no line's key that
// holds its LF has (all of whose bytes past the LF are 0).
constexpr std::uint64_t BadMark = std::uint64_t{1} << 63;

// The key a place no line takes holds: one that a multiply sends to
// another place, so that no line that lands here can have it.
constexpr std::uint64_t FillKey(std::size_t Slot) { return KeySlot(0) != Slot ? 0 : ~std::uint64_t{0}; }
static_assert(KeySlot(0) != KeySlot(~std::uint64_t{0}));
// Nor that key with BadMark flipped, which a tracked line would be found by.
static_assert(KeySlot(BadMark) == KeySlot(0) && KeySlot(~std::uint64_t{0} & ~BadMark) == KeySlot(~std::uint64_t{0}));

// Whether the line from Line to its LF at Eol is a number of up to three
// digits (with LF or CRLF) that is no binding value: one the quick path
// answers as bad. Out of line, since it is seldom asked, so that each of
// the quick path's unrolled lines stays small.
[[gnu::noinline, gnu::cold]] inline bool ShortBadLine(const char* Line, const char* Eol) {
    std::size_t length = static_cast<std::size_t>(Eol - Line);
    if (length != 0 && Line[length - 1] == '\r') --length;
    if (length == 0 || length > 3) return false;
    unsigned value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned digit = static_cast<unsigned char>(Line[i]) - unsigned{'0'};
        if (digit > 9) return false;
        value = value * 10 + digit;
    }
    // A valid value here has a leading zero: the general way answers it.
    return (value & ~static_cast<unsigned>(calc::BindValueMask)) != 0;
}

// Lines are read a group at a time, from where the first starts. Values in
// random order are why: a loop that reads a digit at a time and then looks
// for the line's end takes a branch on the number of digits, which no
// predictor can learn when 1, 2 and 3 digits come mixed (10, 90 and 156 of
// the 256 values): a misprediction on about every other line, each as
// costly as answering several lines. Here the ends of a group's lines are
// found at once, as the bits of a compare of Isa::GroupBytes bytes, so each
// line's length is known before it is read; its bytes up to and with its LF
// are then taken in one load and found in the table by their own value.
// The only branches left almost never go the other way: a line not of that
// kind, a full block of answers.
//
// The key of a line is its first Length + 1 bytes, with the LF that ends
// it; a valid line's key holds exactly one LF, at byte 1 to 4. No other
// line can have such a key, so no length is compared: a longer line's bytes
// before its LF hold none ("383\r5" gives "383\r5\n"), nor do those Isa's
// mask keeps of a line of eight bytes or more (none, or a few of its first,
// as the shift count wraps), and a place no valid line takes holds a key
// that belongs in another place (FillKey).
//
// An answer is copied in whole pieces of Isa::CopyPiece bytes: first always
// FixedCopy bytes, which hold every text answer but one ("383<TAB>" and all
// eight captions, 99 bytes; the next longest is 89), then a piece at a time
// for what is left. So there is no branch on the length for values in random
// order to mispredict: the one after the first pieces is almost never taken
// for text. (JSON answers, 23 to 428 bytes, take it as often as they need.)
// A copy may read past its answer's end and write past where the next
// answer will start; the table and the buffer have the room for that.
//
// Unless Way is Stop, a line that is a number of up to three digits but no
// binding value (128 to 255, 384 to 999), as most bad lines are, is
// answered with BadAnswer and its group noted in Bad for its message, and
// the reading goes on. Bad full, or a line of another kind, stops it.
// Track, for input where bad lines are many: they are found in the table
// like good ones, and noted without a branch, so that a bad line costs
// about what a good one does; the noting then costs every line a little, so
// where bad lines are few each is found by the test that misses it
// instead. Stop, where none has come yet (or where the order is kept),
// spares every line the noting's little too.
template <class Isa, BadWay Way>
[[gnu::always_inline]] inline QuickRun QuickLines(const char* Line, const char* End, char* To, char* Full,
                                                 const char* Text, const Keyed* ByLine,
                                                 BatchDecoder::ShortBad* Bad, BatchDecoder::ReadyLines::Span BadAnswer) {
    constexpr bool noting = Way != BadWay::Stop, track = Way == BadWay::Track;
    std::uint64_t lines = 0;
    // Bad->Count, held here, not read back from memory after every store;
    // and the group being read, with a bit for each of its bad lines.
    std::size_t groups = noting ? Bad->Count : 0;
    const char* group = Line;
    std::uint64_t groupEnds = 0;
    unsigned badLines = 0;
    const auto stop = [&](std::uint64_t Read) {
        if constexpr (noting) {
            if (badLines != 0) Bad->Groups[groups++] = {group, lines, groupEnds, badLines};
            Bad->Count = groups;
        }
        return QuickRun{Line, To, Read};
    };
    // The group's bytes, and the 8 of a key that starts at most a few bytes
    // past them (where a line that ends past the group would start).
    while (static_cast<std::size_t>(End - Line) >= Isa::GroupBytes + 16 && To < Full &&
           groups < BatchDecoder::ShortBad::Most) {
        group = Line;
        badLines = 0;
        auto ends = Isa::NewlineBits(group);
        groupEnds = ends;
#pragma GCC unroll 12
        for (std::size_t k = 0; k < Isa::GroupLines; ++k) {
            const char* const eol = group + Isa::FirstBit(ends);  // past the group if no LF is left: no match
            ends &= ends - 1;
            const std::uint64_t key = Isa::LineKey(Line, static_cast<std::size_t>(eol - Line));
            const Keyed& ready =
                *reinterpret_cast<const Keyed*>(reinterpret_cast<const char*>(ByLine) + KeyPlaceOffset(key));
            // Where a bad line stops it, the test comes first: the answer
            // read before it would hold two registers more across it, which
            // costs a store and a load every line.
            if constexpr (!noting)
                if (ready.Key != key) [[unlikely]]
                    return {Line, To, lines + k};
            // All read before the copy: it writes through a char pointer,
            // which could alias the table, so after it they would be read
            // again, and each answer's place would wait for the one before
            // it to be stored.
            std::size_t offset = ready.Answer.Offset, size = ready.Answer.Length;
            // A bad line's key has BadMark: untracked, it is missed like
            // any line not in the table; tracked, it is found like a good
            // one, with no branch on which it is, which would go wrong on
            // about every bad line in random values. (Two keys that differ
            // in that bit alone are both a line's with its LF, which has
            // nothing past the LF, or both without one, which only the
            // places no line takes hold, and those are kept apart below.)
            const std::uint64_t differ = ready.Key ^ key;
            if (noting && (track ? differ << 1 : differ) != 0) [[unlikely]] {
                if (!ShortBadLine(Line, eol)) return stop(lines + k);
                badLines |= 1u << k;
                offset = BadAnswer.Offset;
                size = BadAnswer.Length;
            }
            // Whatever the line, so that no branch tells a bad one from a
            // good one.
            if constexpr (track) badLines |= static_cast<unsigned>(differ >> 63) << k;
            const char* const from = Text + offset;
#pragma GCC unroll 8
            for (std::size_t at = 0; at < Isa::FixedCopy; at += Isa::CopyPiece) Isa::Copy(To + at, from + at);
            // For text this is 383's answer alone: the loop's test would
            // otherwise be paid on every line.
            if (size > Isa::FixedCopy) [[unlikely]]
                for (std::size_t at = Isa::FixedCopy; at < size; at += Isa::CopyPiece) Isa::Copy(To + at, from + at);
            To += size;
            Line = eol + 1;
        }
        if (badLines != 0) Bad->Groups[groups++] = {group, lines, groupEnds, badLines};
        badLines = 0;
        lines += Isa::GroupLines;
    }
    return stop(lines);
}

// A number of up to eight digits, as a line's number is, as its digits in
// one register, the first in the lowest byte: its four pairs of digits come
// from a table, with no chain of divisions, each waiting for the last; and
// stored at once (where the place has room for eight bytes).
struct EightDigits {
    std::uint64_t Bytes;
    std::size_t Length;
};

inline std::uint64_t DigitPair(std::uint32_t Two) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint16_t p;
    std::memcpy(&p, pairs + std::size_t{2} * Two, 2);
    return p;
}

inline EightDigits Digits(std::uint32_t N) {
    const std::uint32_t high = N / 10000, low = N % 10000;
    // The eight digits, leading zeros and all, then the leading zeros shifted out.
    const std::uint64_t eight =
        DigitPair(high / 100) | DigitPair(high % 100) << 16 | DigitPair(low / 100) << 32 | DigitPair(low % 100) << 48;
    const std::size_t length = 1 + (N >= 10) + (N >= 100) + (N >= 1000) + (N >= 10000) + (N >= 100000) +
                               (N >= 1000000) + (N >= 10000000);
    return {eight >> (8 * (8 - length)), length};
}

// N's digits from To on, which has room for eight bytes; returns their end.
inline char* WriteDecimal(char* To, std::uint64_t N) {
    if (N >= 100000000) {
        const std::string digits = text::Decimal(N);
        return std::copy(digits.begin(), digits.end(), To);
    }
    const EightDigits d = Digits(static_cast<std::uint32_t>(N));
    std::memcpy(To, &d.Bytes, 8);
    return To + d.Length;
}

// Where line K of Group starts, past the K-th of the LFs that end its lines:
// found at once by PDEP, which puts a bit on that LF, in a file compiled
// for BMI2; elsewhere one LF at a time.
[[gnu::always_inline]] inline unsigned LineStart(const BatchDecoder::ShortBad::Group& Group, unsigned K) {
    if (K == 0) return 0;
    std::uint64_t Ends = Group.Ends;
#if defined(__BMI2__)
    return static_cast<unsigned>(_tzcnt_u64(_pdep_u64(std::uint64_t{1} << (K - 1), Ends))) + 1;
#else
    for (unsigned i = 1; i < K; ++i) Ends &= Ends - 1;
    return static_cast<unsigned>(__builtin_ctzll(Ends | std::uint64_t{1} << 63)) + 1;
#endif
}

// The numbers of the lines of one thousand (from 100 to 99,999,999), but
// for their last three digits: those digits, the first lowest, with 0 in
// place of the last three, which go Shift bits up; and how many digits
// there are.
struct LineNumbers {
    std::uint64_t Thousand = ~std::uint64_t{0};  // the lines' number / 1000
    std::uint64_t Keep = 0;
    unsigned Shift = 0;
    std::size_t Length = 0;
};

// The messages for the bad lines of Group, whose first line is line First,
// from To on; returns where they end. Common: every line's number has the
// same digits as Numbers but its last three, and the head and every tail
// fit in one and in three pieces (ShortBadTails::Piece), as they do in all
// but one group in eighty and in all of the tool's languages; the messages
// are then written with no loop and no branch but the one per message. Isa
// copies the messages' pieces (Isa::CopyMessagePiece) and says whether PDEP
// finds a line's start (Isa::Bmi2).
template <class Isa, bool Common>
[[gnu::always_inline]] inline char* WriteGroupMessages(const BatchDecoder::ShortBad::Group& Group, std::uint64_t First,
                                                      const LineNumbers& Numbers, const ShortBadTails& Tails, char* To) {
    constexpr std::size_t piece = ShortBadTails::Piece;
    // Held here: every copy writes through a char pointer, which could
    // alias the strings' own pointers and lengths, so they would otherwise
    // be read again for every message.
    const char* const head = Tails.Head.data();
    const std::size_t headLength = Tails.HeadLength;
    const char* const tails = Tails.Text.data();
    const BatchDecoder::ReadyLines::Span* const tailAt = Tails.At.data();
    // Where each line of the group starts, from its LFs: once for all of
    // them (a bit past them keeps the count of trailing zeros defined), or
    // with BMI2 for each bad one, whose LF before it PDEP finds at once.
    unsigned starts[WideShape::GroupLines] = {};
    if constexpr (!Isa::Bmi2) {
        std::uint64_t ends = Group.Ends;
        for (unsigned i = 1; i < WideShape::GroupLines; ++i) {
            starts[i] = static_cast<unsigned>(__builtin_ctzll(ends | std::uint64_t{1} << 63)) + 1;
            ends &= ends - 1;
        }
    }
    const unsigned lastThree = static_cast<unsigned>(First % 1000);
    for (unsigned bits = Group.Lines; bits != 0; bits &= bits - 1) {
        const unsigned k = static_cast<unsigned>(__builtin_ctz(bits));
        // Three digits, as every bad number the quick path notes has.
        const char* const line = Group.Start + (Isa::Bmi2 ? LineStart(Group, k) : starts[k]);
        const unsigned value = static_cast<unsigned>(line[0] - '0') * 100 + static_cast<unsigned>(line[1] - '0') * 10 +
                               static_cast<unsigned>(line[2] - '0');
        const BatchDecoder::ReadyLines::Span tail = tailAt[value];
        const char* const from = tails + tail.Offset;
        if constexpr (Common) {
            Isa::CopyMessagePiece(To, head);
            To += headLength;
            const std::uint64_t digits = Numbers.Keep | std::uint64_t{Tails.Triples[lastThree + k]} << Numbers.Shift;
            std::memcpy(To, &digits, 8);
            To += Numbers.Length;
            Isa::CopyMessagePiece(To, from);
            Isa::CopyMessagePiece(To + piece, from + piece);
            Isa::CopyMessagePiece(To + 2 * piece, from + 2 * piece);
        } else {
            for (std::size_t at = 0; at < headLength; at += piece) Isa::CopyMessagePiece(To + at, head + at);
            To = WriteDecimal(To + headLength, First + k);
            for (std::size_t at = 0; at < tail.Length; at += piece) Isa::CopyMessagePiece(To + at, from + at);
        }
        To += tail.Length;
    }
    return To;
}

// WriteGroupMessages for the other groups, out of line, so that the
// common one's loop keeps its values in registers.
template <class Isa>
[[gnu::noinline]] inline char* WriteOtherGroupMessages(const BatchDecoder::ShortBad::Group& Group, std::uint64_t First,
                                                       const ShortBadTails& Tails, char* To) {
    return WriteGroupMessages<Isa, false>(Group, First, LineNumbers{}, Tails, To);
}

// The messages for Bad's lines at Buffer's Size on; returns where they end.
// Grow(Owner, {Size, Bytes}) hands on the Size bytes Buffer holds and makes
// room for Bytes, and returns the size then.
template <class Isa>
[[gnu::always_inline]] inline std::size_t WriteShortBad(const BatchDecoder::ShortBad& Bad, const ShortBadTails& Tails,
                                                       std::uint64_t FirstLine, std::string& Buffer, std::size_t Size,
                                                       MakeRoom Grow, void* Owner) {
    // Written straight into the buffer: a message a bad line, each its
    // head, its line's number and its value's tail.
    constexpr std::size_t piece = ShortBadTails::Piece;
    // A message's most bytes, and what its copies may write past it.
    const std::size_t most = Tails.HeadLength + 20 + Tails.Longest + 2 * piece;
    // Copies of a fixed count of pieces where every head and tail fits in
    // it: no loop whose count the processor would have to guess.
    const bool fits = Tails.HeadLength <= piece && Tails.Longest <= 3 * piece;
    // Worked out once for the groups of a thousand lines, some eighty.
    LineNumbers numbers;
    for (std::size_t g = 0; g < Bad.Count; ++g) {
        const BatchDecoder::ShortBad::Group& group = Bad.Groups[g];
        // Room for all of the group's messages, asked once for them.
        const std::size_t need = most * static_cast<std::size_t>(__builtin_popcount(group.Lines));
        if (Buffer.size() - Size < need) Size = Grow(Owner, {Size, need});
        char* const base = Buffer.data();
        const std::uint64_t first = FirstLine + group.First;
        const bool sameThousand = first >= 100 && first < 100000000 - WideShape::GroupLines &&
                                  first % 1000 + WideShape::GroupLines <= 999;
        if (sameThousand && first / 1000 != numbers.Thousand) {
            const EightDigits number = Digits(static_cast<std::uint32_t>(first));
            numbers.Thousand = first / 1000;
            numbers.Length = number.Length;
            numbers.Shift = static_cast<unsigned>(8 * (number.Length - 3));
            numbers.Keep = number.Bytes & ~(std::uint64_t{0xFFFFFF} << numbers.Shift);
        }
        char* const end = sameThousand && fits ? WriteGroupMessages<Isa, true>(group, first, numbers, Tails, base + Size)
                                              : WriteOtherGroupMessages<Isa>(group, first, Tails, base + Size);
        Size = static_cast<std::size_t>(end - base);
    }
    return Size;
}

}  // namespace
}  // namespace cli
