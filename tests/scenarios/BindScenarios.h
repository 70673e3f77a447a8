// What the window must show as boxes change: one table that the Windows and
// the Qt UI tests both replay on the real program.
#pragma once

#include <vector>

struct BindStep {
    int Box;            // 1 to 8: the box whose state is changed (it toggles)
    const char* Edit1;  // what Edit1 reads afterwards
};

struct BindScenario {
    const char* Why;
    std::vector<BindStep> Steps;  // from a fresh start: all clear, Edit1 empty
};

inline const std::vector<BindScenario> BindScenarios = {
    {"禁止摆摊 alone is 256, not 128; cleared again it is 0", {{8, "256"}, {8, "0"}}},
    {"禁止丢 then 禁止交易, then 禁止丢 cleared", {{1, "1"}, {2, "3"}, {1, "2"}}},
    {"every box, in order, up to 383",
     {{1, "1"}, {2, "3"}, {3, "7"}, {4, "15"}, {5, "31"}, {6, "63"}, {7, "127"}, {8, "383"}}},
    {"禁止爆出 and 丢弃消失", {{6, "32"}, {7, "96"}}},
    {"the order of checking does not matter", {{8, "256"}, {3, "260"}, {5, "276"}, {2, "278"}}},
};
