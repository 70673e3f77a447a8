// The quick path of decode - for processors with AVX2 and BMI2 (nearly every
// x86-64 one made since 2015), chosen at run time: 64 bytes, twelve lines,
// compared at once, and answers copied in 32-byte pieces. This file alone is
// compiled with -mavx2 -mbmi -mbmi2.
#include "cli/QuickLines.h"

#include <immintrin.h>

namespace cli {
namespace {

struct Avx2 : WideShape {
    // Bit i set where byte i of the 64 at From is LF.
    [[gnu::always_inline]] static std::uint64_t NewlineBits(const char* From) {
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + 32));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf))) |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)))} << 32;
    }
    // 64 when no bit is left: the line then runs past the group and is not
    // of the quick kind.
    [[gnu::always_inline]] static std::size_t FirstBit(std::uint64_t Bits) { return _tzcnt_u64(Bits); }
    // The Length + 1 bytes from Line, the first lowest. BZHI takes the low 8
    // bits of its count, so the count wraps for a line of 31 bytes or more:
    // what it keeps is still a few of the line's bytes, none an LF.
    [[gnu::always_inline]] static std::uint64_t LineKey(const char* Line, std::size_t Length) {
        return _bzhi_u64(Load64(Line), static_cast<unsigned>(8 * Length + 8));
    }
    // One piece of an answer, and of a message: one load and one store,
    // where the compiler would copy 32 bytes as two halves of 16.
    [[gnu::always_inline]] static void Copy(char* To, const char* From) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(To), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From)));
    }
    static_assert(CopyPiece == ShortBadTails::Piece);
    [[gnu::always_inline]] static void CopyMessagePiece(char* To, const char* From) { Copy(To, From); }
    static constexpr bool Bmi2 = true;
};

}  // namespace

template <BadWay Way>
QuickRun QuickLinesAvx2(const char* Line, const char* End, char* To, char* Full, const char* Text, const Keyed* ByLine,
                        BatchDecoder::ShortBad* Bad, BatchDecoder::ReadyLines::Span BadAnswer) {
    return QuickLines<Avx2, Way>(Line, End, To, Full, Text, ByLine, Bad, BadAnswer);
}
std::size_t WriteShortBadAvx2(const BatchDecoder::ShortBad& Bad, const ShortBadTails& Tails, std::uint64_t FirstLine,
                              std::string& Buffer, std::size_t Size, MakeRoom Grow, void* Owner) {
    return WriteShortBad<Avx2>(Bad, Tails, FirstLine, Buffer, Size, Grow, Owner);
}

template QuickRun QuickLinesAvx2<BadWay::Stop>(const char*, const char*, char*, char*, const char*, const Keyed*,
                                               BatchDecoder::ShortBad*, BatchDecoder::ReadyLines::Span);
template QuickRun QuickLinesAvx2<BadWay::Note>(const char*, const char*, char*, char*, const char*, const Keyed*,
                                               BatchDecoder::ShortBad*, BatchDecoder::ReadyLines::Span);
template QuickRun QuickLinesAvx2<BadWay::Track>(const char*, const char*, char*, char*, const char*, const Keyed*,
                                                BatchDecoder::ShortBad*, BatchDecoder::ReadyLines::Span);

}  // namespace cli
