// ui_tests --exe=PATH [--cli=PATH] [--screenshot=PATH.bmp] [--expect-dpi=N] [GoogleTest flags]
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/ui/Program.h"
#include "text/Utf16.h"

using text::Widen;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& o = uitest::Opts();
    // InitGoogleTest has already taken its own flags out of argv, so whatever is left must be an
    // option of this program.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // rfind from position 0 matches only at the start, and substr skips the prefix:
        // "--expect-dpi=" has 13 characters, so "--expect-dpi=144" gives 144.
        if (a.rfind("--exe=", 0) == 0) o.Exe = Widen(a.substr(6));
        else if (a.rfind("--cli=", 0) == 0) o.Cli = Widen(a.substr(6));
        else if (a.rfind("--screenshot=", 0) == 0) o.Screenshot = Widen(a.substr(13));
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
