#pragma once

// A fixed moment for tests that date records: noon of a local calendar day,
// so no time zone moves it to another day.

#include <ctime>

namespace twinpath {

inline std::time_t LocalNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace twinpath
