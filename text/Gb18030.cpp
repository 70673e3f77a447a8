#include "text/Gb18030.h"

#include "text/Utf8.h"

#include <cstring>
#include <memory>
#include <span>

namespace text {

namespace {

#include "Gb18030Table.inc"  // PackedCells, from gb18030-table.py, which says how it is packed

constexpr std::size_t CellCount = std::size_t{126} * 190;
// Four-byte codes are numbered from 0x81308130: 12600 for each lead byte.
// The first 39420 are the BMP characters no shorter code has; the planes
// above start at 0x90308130, number 189000.
constexpr std::uint32_t FourByteBmp = 39420, FourByteAstral = 189000;

std::size_t CellIndex(unsigned char Lead, unsigned char Trail) {
    return static_cast<std::size_t>(Lead - 0x81) * 190 + (Trail < 0x7F ? Trail - 0x40 : Trail - 0x41);
}

// The numbers of PackedCells, read from its highest bit on.
class BitReader {
public:
    unsigned Bit() {
        const unsigned bit = (PackedCells[at_ >> 3] >> (7 - (at_ & 7))) & 1u;
        ++at_;
        return bit;
    }
    // K is at most 15 (Adapt), and a number of the table at most 16 bits.
    std::uint32_t Golomb(unsigned K) {
        K &= 15;
        unsigned zeros = 0;
        while (Bit() == 0 && zeros < 16) ++zeros;
        std::uint32_t value = 1;
        for (unsigned i = 0; i < zeros + K; ++i) value = value << 1 | Bit();
        return value - (std::uint32_t{1} << K);
    }

private:
    std::size_t at_ = 0;
};

struct Tables {
    std::uint16_t Cells[CellCount];  // the code point of each two-byte code
    // The four-byte BMP characters in runs of consecutive code points, the
    // first of run r being number Index[r] with code point Code[r].
    std::unique_ptr<std::uint32_t[]> RunIndex;
    std::unique_ptr<std::uint16_t[]> RunCode;
    std::size_t Runs = 0;
    // For each BMP code point its two-byte code's cell and 1, or 0: made on
    // the first encoding, which reading alone never needs.
    std::unique_ptr<std::uint16_t[]> CellOf;
};

// Made on first use; the tool is single-threaded, and a guarded static
// would bring the exception runtime into the static Windows program.
std::unique_ptr<Tables> Made;

unsigned Adapt(std::uint32_t Mean) {
    unsigned k = 0;
    while (k < 15 && (Mean >> (k + 1)) != 0) ++k;
    return k;
}

const Tables& Unpacked() {
    if (Made) return *Made;
    Made = std::make_unique<Tables>();
    Tables& t = *Made;
    // The cells in the order they are packed: the GB2312 hanzi, then the rest.
    std::unique_ptr<std::uint16_t[]> order(new std::uint16_t[CellCount]);
    std::unique_ptr<bool[]> first(new bool[CellCount]());
    std::size_t n = 0;
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead)
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::size_t cell = CellIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            first[cell] = true;
            order[n++] = static_cast<std::uint16_t>(cell);
        }
    for (std::size_t cell = 0; cell < CellCount; ++cell)
        if (!first[cell]) order[n++] = static_cast<std::uint16_t>(cell);

    std::unique_ptr<bool[]> used(new bool[0x10001]());
    used[0x10000] = true;
    BitReader bits;
    std::uint32_t last = 0, mean = 16;
    for (std::size_t at = 0; at < CellCount;) {
        const std::uint32_t z = bits.Golomb(Adapt(mean));
        if (z != 0) {
            last = (z & 1) != 0 ? last - (z + 1) / 2 : last + z / 2;
            mean = (7 * mean + z) >> 3;
            t.Cells[order[at++]] = static_cast<std::uint16_t>(last);
            used[last] = true;
            continue;
        }
        const bool fill = bits.Bit() != 0;
        for (std::uint32_t left = bits.Golomb(3) + 1; left != 0 && at < CellCount; --left) {
            ++last;
            while (fill && used[last]) ++last;
            t.Cells[order[at++]] = static_cast<std::uint16_t>(last);
            used[last] = true;
        }
    }

    // What is left of the BMP, surrogates and ASCII aside, in runs.
    for (std::uint32_t c = 0; c < 0x80; ++c) used[c] = true;
    for (std::uint32_t c = 0xD800; c < 0xE000; ++c) used[c] = true;
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t runs = 0;
        std::uint32_t index = 0;
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            if (used[c]) continue;
            if (c == 0 || used[c - 1]) {
                if (pass == 1) {
                    t.RunIndex[runs] = index;
                    t.RunCode[runs] = static_cast<std::uint16_t>(c);
                }
                ++runs;
            }
            ++index;
        }
        if (pass == 0) {
            t.Runs = runs;
            t.RunIndex.reset(new std::uint32_t[runs]);
            t.RunCode.reset(new std::uint16_t[runs]);
        }
    }
    return t;
}

// The run that holds Value: the last one whose first is not past it.
template <class Key>
std::size_t RunOf(std::span<const Key> Firsts, std::uint32_t Value) {
    std::size_t low = 0, high = Firsts.size();  // Firsts[low] <= Value < Firsts[high]
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        if (Firsts[mid] <= Value) low = mid;
        else high = mid;
    }
    return low;
}

void AppendFourByte(std::string& Out, std::uint32_t Number) {
    const char bytes[4] = {static_cast<char>(0x81 + Number / 12600), static_cast<char>(0x30 + Number / 1260 % 10),
                           static_cast<char>(0x81 + Number / 10 % 126), static_cast<char>(0x30 + Number % 10)};
    Out.append(bytes, 4);
}

}  // namespace

std::size_t Gb18030Width(std::string_view Start) {
    if (Start.empty()) return 0;
    const auto lead = static_cast<unsigned char>(Start[0]);
    if (lead < 0x80) return 1;
    if (lead == 0x80 || lead == 0xFF) return 0;
    if (Start.size() < 2) return 2;  // at least: the second byte tells
    const auto second = static_cast<unsigned char>(Start[1]);
    if (second >= 0x30 && second <= 0x39) return 4;
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
    return 0;
}

bool Gb18030Decode(std::string_view Char, std::uint32_t& CodePoint) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(Char[i]); };
    if (Char.size() == 1) {
        CodePoint = b(0);
        return true;
    }
    if (Char.size() == 2) {
        CodePoint = Unpacked().Cells[CellIndex(b(0), b(1))];
        return true;
    }
    if (b(2) < 0x81 || b(2) > 0xFE || b(3) < 0x30 || b(3) > 0x39) return false;
    const std::uint32_t number = ((b(0) - 0x81u) * 10 + (b(1) - 0x30u)) * 1260 + (b(2) - 0x81u) * 10 + (b(3) - 0x30u);
    if (number < FourByteBmp) {
        const Tables& t = Unpacked();
        const std::size_t run = RunOf(std::span<const std::uint32_t>(t.RunIndex.get(), t.Runs), number);
        CodePoint = t.RunCode[run] + (number - t.RunIndex[run]);
        return true;
    }
    if (number < FourByteAstral || number - FourByteAstral > 0x10FFFF - 0x10000) return false;
    CodePoint = 0x10000 + (number - FourByteAstral);
    return true;
}

void AppendGb18030(std::string& Out, std::uint32_t CodePoint) {
    CodePoint = Character(CodePoint);
    if (CodePoint >= 0x10000) return AppendFourByte(Out, FourByteAstral + (CodePoint - 0x10000));
    if (CodePoint < 0x80) return Out.push_back(static_cast<char>(CodePoint));
    const Tables& t = Unpacked();
    if (!t.CellOf) {
        Made->CellOf.reset(new std::uint16_t[0x10000]());
        for (std::size_t cell = 0; cell < CellCount; ++cell) Made->CellOf[t.Cells[cell]] = static_cast<std::uint16_t>(cell + 1);
    }
    if (const std::uint16_t cell = t.CellOf[CodePoint]; cell != 0) {
        const char bytes[2] = {static_cast<char>(0x81 + (cell - 1) / 190),
                               static_cast<char>(0x40 + (cell - 1) % 190 + ((cell - 1) % 190 >= 0x3F ? 1 : 0))};
        Out.append(bytes, 2);
        return;
    }
    const std::size_t run = RunOf(std::span<const std::uint16_t>(t.RunCode.get(), t.Runs), CodePoint);
    AppendFourByte(Out, t.RunIndex[run] + (CodePoint - t.RunCode[run]));
}

}  // namespace text
