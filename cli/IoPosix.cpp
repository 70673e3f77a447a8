#include "cli/Io.h"
#include "cli/Messages.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

// Where the catalogs lie, from the program's own folder: installed,
// /usr/bin/../share/locale (or ~/.local's), and in the build tree the same.
#ifndef BINDCALC_LOCALEDIR_FROM_BIN
#define BINDCALC_LOCALEDIR_FROM_BIN "../share/locale"
#endif

namespace cli {

namespace {
// errno of the last failed open, read or write, for IoErrorReason.
int LastError = 0;

int Fd(Stream Which) { return Which == Stream::Out ? STDOUT_FILENO : STDERR_FILENO; }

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

bool Write(Stream Which, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const ssize_t n = ::write(Fd(Which), Bytes.data(), Bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            LastError = errno;
            return false;
        }
        Bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool IsTerminal(Stream Which) { return ::isatty(Fd(Which)) == 1; }

bool SameDestination() {
    struct stat out, err;
    if (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0) return false;
    if (out.st_dev != err.st_dev || out.st_ino != err.st_ino) return false;
    // /dev/null is one file for both, but nobody reads it.
    return S_ISREG(out.st_mode) || S_ISFIFO(out.st_mode) || S_ISSOCK(out.st_mode) || ::isatty(STDOUT_FILENO) == 1;
}

text::Encoding PlainEncoding(Stream) { return text::Encoding::Utf8; }
bool PlainCrLf(Stream) { return false; }

bool Exists(const std::string& Name) {
    struct stat info;
    return ::stat(Name.c_str(), &info) == 0;
}

bool SameFile(const std::string& A, const std::string& B) {
    struct stat a, b;
    return ::stat(A.c_str(), &a) == 0 && ::stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool OutputTo(const std::string& Name) {
    int fd;
    do fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) {
        LastError = errno;
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool Input::Open(const std::string& Name) {
    if (Name == "-") {
        handle_ = STDIN_FILENO;
        return true;
    }
    int fd;
    do fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        LastError = errno;
        return false;
    }
    handle_ = fd;
    own_ = true;
    return true;
}

std::ptrdiff_t Input::Read(char* Buffer, std::size_t Size) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), Buffer, Size);
        if (n >= 0) return n;
        if (errno != EINTR) {
            LastError = errno;
            return -1;
        }
    }
}

Input::~Input() {
    if (own_) ::close(static_cast<int>(handle_));
}

std::string IoErrorReason() { return std::strerror(LastError); }

}  // namespace cli

int main(int argc, char** argv) {
    cli::ChooseLanguage();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return cli::Run(args);
}
