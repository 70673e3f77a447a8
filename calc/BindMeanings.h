// What each caption of the binding table says, in English, for the manuals
// and the README, which explain the table to readers of English. A table
// beside BindFlags rather than a column of it: the programs show the
// captions alone, and a column would be carried by every one of them, the
// page included. Its rows are BindFlags' in the same order, each keyed by
// its caption, which the build holds to the table's.
#pragma once

#include <array>
#include <string_view>

#include "calc/BindFlags.h"

namespace calc {

struct BindMeaning {
    std::string_view Caption;  // BindFlags' caption of the same row
    std::string_view Meaning;
};

inline constexpr std::array<BindMeaning, BindFlagCount> BindMeanings{{
    {"禁止丢", "may not be dropped"},
    {"禁止交易", "may not be traded"},
    {"禁止存", "may not be stored"},
    {"禁止修", "may not be repaired"},
    {"禁止出售", "may not be sold"},
    {"禁止爆出", "is not dropped when its holder is killed"},
    {"丢弃消失", "vanishes when dropped"},
    {"禁止摆摊", "may not be offered at a stall"},
}};

static_assert([] {
    for (std::size_t i = 0; i < BindFlagCount; ++i)
        if (BindMeanings[i].Caption != BindFlags[i].Caption) return false;
    return true;
}(), "calc/BindMeanings.h: a row whose caption is not BindFlags' of the same row");

}  // namespace calc
