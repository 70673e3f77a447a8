// bindcalc-cli's help and messages in the user's language. The English text
// in the code is the program's own; po/zh_CN.po holds the Chinese (xgettext
// collects every literal passed to Tr, and po/update.sh merges them). Only help
// and messages are translated: commands, options, exit codes and what encode,
// decode and list write are the same in every language, since scripts read
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cli {

// The gettext domain, which is also the name of the .mo file.
inline constexpr const char* TextDomain = "bindcalc-cli";

// English's translation in the language chosen at start, or English itself,
// the very pointer, when there is none (or no language was chosen, as in the
// tests).
const char* Tr(const char* English);
// Marks a text that is translated later, where it is used, for xgettext.
#define N_(Text) Text

// Pattern with each "%s" replaced by the next of Args, in order: a
// translation may put words around them, but keeps their order (msgfmt
// --check sees to that).
std::string Format(std::string_view Pattern, std::initializer_list<std::string_view> Args);

#ifdef _WIN32
// A catalog (made from the .mo file by po/catalog.py and held in the
// program's resources) to take the translations from from now on.
void UseCatalog(const void* Data, std::size_t Size);
#endif

}  // namespace cli
