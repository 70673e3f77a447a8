// ui_tests --exe=PATH [--cli=PATH] [--screenshot=PATH.bmp] [--expect-dpi=N] [GoogleTest flags]
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/ui/Program.h"

namespace {
std::wstring Wide(const std::string& Utf8) {
    std::wstring out(Utf8.size(), L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), out.data(),
                                static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& o = uitest::Opts();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--exe=", 0) == 0) o.Exe = Wide(a.substr(6));
        else if (a.rfind("--cli=", 0) == 0) o.Cli = Wide(a.substr(6));
        else if (a.rfind("--screenshot=", 0) == 0) o.Screenshot = Wide(a.substr(13));
        else if (a.rfind("--expect-dpi=", 0) == 0) o.ExpectDpi = std::stoi(a.substr(13));
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (o.Exe.empty()) {
        std::fprintf(stderr, "usage: ui_tests --exe=PATH [--cli=PATH] [--screenshot=PATH.bmp] [--expect-dpi=N]\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
