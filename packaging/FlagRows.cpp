// flag_rows [--chinese]: the table of restrictions as the manual pages and
// the README show it, from calc's own, one row a line and its columns
// separated by tabs, as tbl reads them: position, what the caption says,
// caption, weight ("1\tmay not be dropped\t禁止丢\t1"). --chinese leaves
// out the English column, for the pages written in Chinese.
#include <cstdio>
#include <string_view>

#include "calc/BindFlags.h"
#include "calc/BindMeanings.h"

int main(int argc, char** argv) {
    const bool chinese = argc == 2 && std::string_view(argv[1]) == "--chinese";
    if (argc > 1 && !chinese) {
        std::fputs("usage: flag_rows [--chinese]\n", stderr);
        return 2;
    }
    auto column = [](std::string_view Text) { std::printf("%.*s\t", static_cast<int>(Text.size()), Text.data()); };
    for (std::size_t i = 0; i < calc::BindFlagCount; ++i) {
        const calc::BindFlag& flag = calc::BindFlags[i];
        std::printf("%d\t", flag.Position);
        if (!chinese) column(calc::BindMeanings[i].Meaning);
        column(flag.Caption);
        std::printf("%d\n", static_cast<int>(flag.Weight));
    }
    return std::ferror(stdout) || std::fflush(stdout) != 0 ? 1 : 0;
}
