#include "cli/Messages.h"

#include <cstdint>
#include <cstring>

#ifndef _WIN32
#include <libintl.h>
#endif

namespace cli {

std::string Format(std::string_view Pattern, std::initializer_list<std::string_view> Args) {
    std::string out;
    const std::string_view* arg = Args.begin();
    for (;;) {
        const std::size_t at = Pattern.find("%s");
        if (at == std::string_view::npos || arg == Args.end()) break;
        out.append(Pattern.substr(0, at));
        out.append(*arg++);
        Pattern.remove_prefix(at + 2);
    }
    out.append(Pattern);
    return out;
}

#ifndef _WIN32

// The C library's gettext: main() has set the locale and bound the domain.
const char* Tr(const char* English) { return dgettext(TextDomain, English); }

#else

namespace {
// The catalog in use, or none: English. po/catalog.py makes it from the .mo
// file: a count N, then N pairs (hash of the English, offset of its
// translation), then the translations, NUL-terminated UTF-8. Keyed by a hash
// rather than the English itself, which the program holds already: that
// keeps the exe within its 64 KiB. The script refuses two texts of one hash.
const unsigned char* Catalog = nullptr;
std::size_t CatalogSize = 0;

std::uint32_t Word(std::size_t At) {
    std::uint32_t w;
    std::memcpy(&w, Catalog + At, 4);  // little-endian, as the script writes it and x86 reads it
    return w;
}

// 32-bit FNV-1a, as po/catalog.py computes it.
std::uint32_t CatalogHash(const char* Text) {
    std::uint32_t h = 2166136261u;
    for (; *Text != 0; ++Text) h = (h ^ static_cast<unsigned char>(*Text)) * 16777619u;
    return h;
}
}  // namespace

void UseCatalog(const void* Data, std::size_t Size) {
    Catalog = static_cast<const unsigned char*>(Data);
    CatalogSize = Size;
    // A catalog whose table does not fit is none: English.
    if (Size < 4 || (Size - 4) / 8 < Word(0)) Catalog = nullptr;
}

const char* Tr(const char* English) {
    if (Catalog == nullptr) return English;
    const std::uint32_t hash = CatalogHash(English), count = Word(0);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Word(4 + std::size_t{i} * 8) != hash) continue;
        const std::size_t at = Word(8 + std::size_t{i} * 8);
        // The translation must end inside the catalog.
        if (at >= CatalogSize || std::memchr(Catalog + at, 0, CatalogSize - at) == nullptr) return English;
        return reinterpret_cast<const char*>(Catalog + at);
    }
    return English;
}

#endif

}  // namespace cli
