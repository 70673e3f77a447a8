#include "cli/Io.h"
#include "cli/Messages.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

// Where the catalogs lie, from the program's own folder: installed,
// /usr/bin/../share/locale (or ~/.local's), and in the build tree the same.
#ifndef BINDCALC_LOCALEDIR_FROM_BIN
#define BINDCALC_LOCALEDIR_FROM_BIN "../share/locale"
#endif

namespace cli {

namespace {
// errno of the last failed read or write, for IoErrorReason.
int LastError = 0;

bool WriteAll(int Fd, std::string_view Text) {
    while (!Text.empty()) {
        const ssize_t n = ::write(Fd, Text.data(), Text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            LastError = errno;
            return false;
        }
        Text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The messages' language from the environment, as every gettext program
// takes it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). The translations are
// written in UTF-8, like the captions, and only a UTF-8 locale gets them:
// elsewhere they would come out as question marks, so the English stands.
void ChooseLanguage() {
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::setlocale(LC_MESSAGES, "") == nullptr) return;
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_MESSAGES, "C");
        return;
    }
    std::string dir = "/usr/bin/";
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof self) {
        dir.assign(self, static_cast<std::size_t>(n));
        dir.erase(dir.rfind('/') + 1);
    }
    dir += BINDCALC_LOCALEDIR_FROM_BIN;
    bindtextdomain(TextDomain, dir.c_str());
    bind_textdomain_codeset(TextDomain, "UTF-8");
}
}  // namespace

bool WriteOut(std::string_view Text) { return WriteAll(STDOUT_FILENO, Text); }
void WriteErr(std::string_view Text) { (void)WriteAll(STDERR_FILENO, Text); }
bool OutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::ptrdiff_t ReadIn(char* Buffer, std::size_t Size) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, Buffer, Size);
        if (n >= 0) return n;
        if (errno != EINTR) {
            LastError = errno;
            return -1;
        }
    }
}

std::string IoErrorReason() { return std::strerror(LastError); }

}  // namespace cli

int main(int argc, char** argv) {
    cli::ChooseLanguage();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return cli::Run(args);
}
