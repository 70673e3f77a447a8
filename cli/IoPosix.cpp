#include "cli/Io.h"

#include <cerrno>
#include <unistd.h>

namespace cli {

namespace {
bool WriteAll(int Fd, std::string_view Text) {
    while (!Text.empty()) {
        const ssize_t n = ::write(Fd, Text.data(), Text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

bool WriteOut(std::string_view Text) { return WriteAll(STDOUT_FILENO, Text); }
void WriteErr(std::string_view Text) { (void)WriteAll(STDERR_FILENO, Text); }
bool OutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::ptrdiff_t ReadIn(char* Buffer, std::size_t Size) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, Buffer, Size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace cli

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return cli::Run(args);
}
