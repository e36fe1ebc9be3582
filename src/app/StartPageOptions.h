#pragma once

#include "IniFile.h"

// How the start page looks on this computer, kept in Config.ini [StartPage].
namespace StartPageOptions {

// A goods variant "runs out" when its stock lasts fewer than this many days
// at the pace of its recent sales.
constexpr int kDefaultRunOutDays = 7;
constexpr int kMostRunOutDays = 365;

inline int runOutDays(const IniFile& config) {
    const int days = config.readInteger("StartPage", "RunOutDays", kDefaultRunOutDays);
    return days >= 1 && days <= kMostRunOutDays ? days : kDefaultRunOutDays;
}

inline void setRunOutDays(IniFile& config, int days) {
    config.writeInteger("StartPage", "RunOutDays", days);
}

}  // namespace StartPageOptions
