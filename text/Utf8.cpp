#include "text/Utf8.h"

namespace text {

std::size_t Utf8CharLength(std::string_view Text) {
    if (Text.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(Text[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    const Utf8Lead lead = Utf8LeadOf(c);
    if (lead.Follow == 0) return 0;
    const std::size_t n = lead.Follow + 1;
    if (Text.size() < n || b(1) < lead.Low || b(1) > lead.High) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

std::uint32_t Utf8CodePoint(std::string_view Char) {
    if (Char.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(Char[i])); };
    if (Char.size() == 1) return b(0);
    // The lead byte keeps 7 - n bits of an n-byte character: 110xxxxx, 1110xxxx, 11110xxx.
    std::uint32_t code = b(0) & (0x7Fu >> Char.size());
    for (std::size_t i = 1; i < Char.size(); ++i) code = code << 6 | (b(i) & 0x3F);
    return code;
}

std::size_t Utf8Cut(std::string_view Text, std::size_t Max) {
    if (Text.size() <= Max) return Text.size();
    std::size_t at = 0;
    while (at < Max) {
        const std::size_t n = Utf8CharLength(Text.substr(at));
        // Counting a malformed byte as one guarantees progress; a step of 0 would loop forever.
        const std::size_t step = n == 0 ? 1 : n;
        if (at + step > Max) break;
        at += step;
    }
    return at;
}

void AppendUtf8(std::string& Out, std::uint32_t CodePoint) {
    CodePoint = Character(CodePoint);
    if (CodePoint < 0x80) {
        Out += static_cast<char>(CodePoint);
        return;
    }
    char bytes[4];
    std::size_t n;
    if (CodePoint < 0x800) {
        n = 2;
        bytes[0] = static_cast<char>(0xC0 | (CodePoint >> 6));
    } else if (CodePoint < 0x10000) {
        n = 3;
        bytes[0] = static_cast<char>(0xE0 | (CodePoint >> 12));
    } else {
        n = 4;
        bytes[0] = static_cast<char>(0xF0 | (CodePoint >> 18));
    }
    for (std::size_t i = 1; i < n; ++i)
        bytes[i] = static_cast<char>(0x80 | ((CodePoint >> (6 * (n - 1 - i))) & 0x3F));
    Out.append(bytes, n);
}

}  // namespace text
