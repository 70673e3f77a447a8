/*
 * Turns text that arrives in pieces into UTF-8, and UTF-8 back into the encoding a text is written
 * in. TextReader first gathers bytes until they match a byte-order mark or can no longer become
 * one. From then on the form is fixed, and pieces go either through the UTF-8 check, mostly
 * without copying, or through the converter, which carries a cut character over to the next piece.
 * Finish has to come last, since only the end of the text shows that a character begun will never
 * be completed. A failure is final for the reader.
 */
#include "text/Encoding.h"

#include "text/Gb18030.h"
#include "text/Utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {

struct Marked {
    Encoding Code;
    std::string_view Mark;
};
// Each mark's length is counted up to its first zero byte, so a mark containing a zero could not
// be written this way.
constexpr Marked Marks[] = {
    {Encoding::Utf8, "\xef\xbb\xbf"},
    {Encoding::Utf16Le, "\xff\xfe"},
    {Encoding::Utf16Be, "\xfe\xff"},
    {Encoding::Gb18030, "\x84\x31\x95\x33"},  // only where GB18030 is what unmarked text is read as
};

// Where the first byte at or after At that is not ASCII lies in Bytes, or
// its size: most text is ASCII, taken 16 (or 8) bytes at a time.
std::size_t SkipAscii(std::string_view Bytes, std::size_t At) {
    const char* const p = Bytes.data();
#if defined(__SSE2__)
    // 64 bytes a test while all of them are ASCII, then 16 where one is not.
    for (; At + 64 <= Bytes.size(); At += 64) {
        // The four loads are ORed, so one test finds a high bit anywhere in the 64 bytes; the loop
        // below then locates it.
        const auto load = [&](std::size_t From) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + From)); };
        const __m128i all = _mm_or_si128(_mm_or_si128(load(At), load(At + 16)), _mm_or_si128(load(At + 32), load(At + 48)));
        if (_mm_movemask_epi8(all) != 0) break;
    }
    for (; At + 16 <= Bytes.size(); At += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + At)));
        // Bit n of the mask is the top bit of byte n, so the count of trailing zeros is the offset
        // of the first byte that is not ASCII: a mask of 0x0008 gives At + 3.
        if (high != 0) return At + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#else
    for (; At + 8 <= Bytes.size(); At += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + At, 8);
        // A set top bit in one of the 8 bytes ends this loop, and the byte loop below finds which
        // one, whatever the byte order of the machine.
        if ((w & 0x8080808080808080u) != 0) break;
    }
#endif
    while (At < Bytes.size() && static_cast<unsigned char>(p[At]) < 0x80) ++At;
    return At;
}

// Two must hold at least two bytes. 3D D8 gives 0xD83D when little-endian and 0x3DD8 when
// big-endian.
std::uint16_t Unit(std::string_view Two, bool Big) {
    const auto a = static_cast<unsigned char>(Two[0]), b = static_cast<unsigned char>(Two[1]);
    return static_cast<std::uint16_t>(Big ? a << 8 | b : b << 8 | a);
}

}  // namespace

void TextReader::Fail(std::string_view Bytes) {
    failed_ = true;
    // The bytes are copied because Bytes may view a buffer that is gone once the caller returns.
    badSize_ = Bytes.size() < sizeof bad_ ? Bytes.size() : sizeof bad_;
    std::memcpy(bad_, Bytes.data(), badSize_);
}

std::string_view TextReader::Read(std::string_view Bytes) {
    if (failed_) return {};
    if (started_) return form_.Code == Encoding::Utf8 ? Utf8(Bytes) : Convert(Bytes);
    // The form from the first bytes: as many as it takes to tell a mark, or
    // that there is none.
    start_.append(Bytes);
    for (const Marked& m : Marks) {
        if (m.Code == Encoding::Gb18030 && unmarked_ != Encoding::Gb18030) continue;
        // A lone FF waits, since FE may follow, while 41 matches no mark's beginning and starts
        // the text at once. Empty input waits too.
        if (start_.size() < m.Mark.size() && m.Mark.substr(0, start_.size()) == start_) return {};  // may yet be it
    }
    return Start();
}

std::string_view TextReader::Start() {
    started_ = true;
    form_ = {unmarked_, false};
    std::size_t mark = 0;
    for (const Marked& m : Marks) {
        if (m.Code == Encoding::Gb18030 && unmarked_ != Encoding::Gb18030) continue;
        if (start_.substr(0, m.Mark.size()) == m.Mark) {
            form_ = {m.Code, true};
            mark = m.Mark.size();
            break;
        }
    }
    const std::string first = start_.substr(mark);
    start_.clear();
    if (form_.Code != Encoding::Utf8) return Convert(first);
    // Utf8 may return a view of first, which ends with this function, so the result is copied into
    // out_.
    out_.assign(Utf8(first));
    return out_;
}

std::string_view TextReader::Finish() {
    if (failed_) return {};
    // A text too short to settle the form, such as a single EF, is still waiting in start_ and is
    // now read as unmarked.
    const std::string_view last = started_ ? std::string_view() : Start();
    // The end: nothing may be left of a character begun.
    if (form_.Code == Encoding::Utf8 ? utf8_.Open() : !held_.empty()) Fail(held_);
    return last;
}

std::size_t Utf8Check::Check(std::string_view Bytes) {
    std::size_t at = 0;
    while (at < Bytes.size()) {
        if (need_ == 0) {
            at = SkipAscii(Bytes, at);
            if (at == Bytes.size()) break;
            const Utf8Lead lead = Utf8LeadOf(static_cast<unsigned char>(Bytes[at]));
            // Returning here leaves need_ at 0; a bad later byte below returns with need_ still
            // set.
            if (lead.Follow == 0) return at;
            need_ = lead.Follow;
            low_ = lead.Low;
            high_ = lead.High;
            ++at;
            continue;
        }
        const auto c = static_cast<unsigned char>(Bytes[at]);
        if (c < low_ || c > high_) return at;
        // The lead narrows only the byte right after it, as E0 must be followed by A0 to BF; later
        // ones have the full range.
        low_ = 0x80;
        high_ = 0xBF;
        --need_;
        ++at;
    }
    return Bytes.size();
}

std::string_view TextReader::Utf8(std::string_view Bytes) {
    // Unchecked pieces never reach utf8_, so Finish cannot notice a cut character in them either;
    // that falls to the reader downstream.
    if (!check_) return Bytes;
    const std::size_t good = utf8_.Check(Bytes);
    if (good == Bytes.size()) return Bytes;
    Fail(Bytes.substr(good));
    return Bytes.substr(0, good);
}

std::string_view TextReader::Convert(std::string_view Bytes) {
    // Declared out here because Bytes may view it until the function returns.
    std::string joined;
    if (!held_.empty()) {
        joined = held_;
        joined.append(Bytes);
        held_.clear();
        Bytes = joined;
    }
    out_.clear();
    std::size_t at = 0;
    if (form_.Code == Encoding::Gb18030) {
        while (at < Bytes.size()) {
            const std::size_t ascii = SkipAscii(Bytes, at);
            out_.append(Bytes.data() + at, ascii - at);
            at = ascii;
            if (at == Bytes.size()) break;
            // A lead byte alone gives 2: the next byte tells whether it is 4.
            const std::size_t width = Gb18030Width(Bytes.substr(at));
            // At most three bytes are held: 81 30 announces a width of 4, so both wait for the
            // other two.
            if (width != 0 && Bytes.size() - at < width) {
                held_.assign(Bytes.substr(at));
                break;
            }
            std::uint32_t c = 0;
            if (width == 0 || !Gb18030Decode(Bytes.substr(at, width), c)) {
                Fail(Bytes.substr(at));
                break;
            }
            AppendUtf8(out_, c);
            at += width;
        }
        return out_;
    }
    const bool big = form_.Code == Encoding::Utf16Be;
    for (; Bytes.size() - at >= 2; at += 2) {
        std::uint32_t c = Unit(Bytes.substr(at), big);
        // A low surrogate with no high one before it is no character.
        if (c >= 0xDC00 && c <= 0xDFFF) {
            Fail(Bytes.substr(at));
            return out_;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (Bytes.size() - at < 4) break;  // its pair comes with the next piece
            const std::uint32_t low = Unit(Bytes.substr(at + 2), big);
            if (low < 0xDC00 || low > 0xDFFF) {
                Fail(Bytes.substr(at));
                return out_;
            }
            // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200), which is 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10 | (low - 0xDC00));
            at += 2;
        }
        AppendUtf8(out_, c);
    }
    // Left here is nothing, an odd byte, or a high surrogate with perhaps one byte of its pair.
    held_.assign(Bytes.substr(at));
    return out_;
}

std::string_view MarkOf(Encoding Code) {
    for (const Marked& m : Marks)
        if (m.Code == Code) return m.Mark;
    return {};
}

void AppendEncoded(std::string& Out, std::string_view Utf8, Encoding Code) {
    if (Code == Encoding::Utf8) {
        Out.append(Utf8);
        return;
    }
    std::size_t at = 0;
    while (at < Utf8.size()) {
        // ASCII is copied unchanged only for GB18030; in UTF-16 each character needs two bytes, so
        // the run is left empty.
        const std::size_t ascii = Code == Encoding::Gb18030 ? SkipAscii(Utf8, at) : at;
        Out.append(Utf8.data() + at, ascii - at);
        at = ascii;
        if (at == Utf8.size()) break;
        const std::size_t n = Utf8CharLength(Utf8.substr(at));
        const std::uint32_t c = n == 0 ? 0xFFFD : Utf8CodePoint(Utf8.substr(at, n));
        // A malformed byte becomes U+FFFD and is stepped over alone, so the loop always advances.
        at += n == 0 ? 1 : n;
        if (Code == Encoding::Gb18030) {
            AppendGb18030(Out, c);
            continue;
        }
        const auto unit = [&](std::uint32_t u) {
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            Out += Code == Encoding::Utf16Be ? hi : lo;
            Out += Code == Encoding::Utf16Be ? lo : hi;
        };
        if (c < 0x10000) {
            unit(c);
        } else {
            // The reverse of the pairing in Convert: 0x1F600 less 0x10000 is 0xF600, giving D83D
            // and then DE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
}

}  // namespace text
