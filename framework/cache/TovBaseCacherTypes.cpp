/*
 * Converts cache times between 100-nanosecond ticks and local-time text. Both writers go through
 * ToLocal, which clamps the time and splits it into calendar fields, a fraction and the zone
 * offset. The parser goes the other way and takes the offset from the text, not from the device,
 * so a time reads back correctly after the zone has changed.
 */
#include "framework/cache/TovBaseCacherTypes.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Tov::Base::Caching::Services {

namespace {
using Ticks = CacheTime::duration;

struct LocalParts {
    std::tm tm{};
    long long fraction = 0;  // ticks within the second
    long offsetSeconds = 0;
};

}  // namespace

CacheTime ClampCacheTime(CacheTime time) {
    using namespace std::chrono;
    static const CacheTime lowest = time_point_cast<Ticks>(sys_days(year(1) / January / 2));
    static const CacheTime highest = time_point_cast<Ticks>(sys_days(year(9999) / December / 30));
    return std::clamp(time, lowest, highest);
}

namespace {

LocalParts ToLocal(CacheTime time) {
    time = ClampCacheTime(time);
    // floor rounds down even before 1970, so the fraction is never negative: one tick before the
    // epoch gives second -1 and fraction 9999999.
    auto secs = std::chrono::floor<std::chrono::seconds>(time);
    LocalParts p;
    p.fraction = (time - secs).count();
    std::time_t t = static_cast<std::time_t>(secs.time_since_epoch().count());
    localtime_r(&t, &p.tm);
    p.offsetSeconds = p.tm.tm_gmtoff;
    return p;
}
}  // namespace

std::string FormatCacheTime(CacheTime time) {
    LocalParts p = ToLocal(time);
    long off = p.offsetSeconds;
    char sign = off < 0 ? '-' : '+';
    // The sign is taken first and the rest printed from the absolute value: -5400 seconds becomes
    // -01:30.
    if (off < 0)
        off = -off;
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02ld:%02ld", p.tm.tm_year + 1900,
                  p.tm.tm_mon + 1, p.tm.tm_mday, p.tm.tm_hour, p.tm.tm_min, p.tm.tm_sec, p.fraction, sign,
                  off / 3600, (off % 3600) / 60);
    return buf;
}

std::string DisplayCacheTime(CacheTime time) {
    LocalParts p = ToLocal(time);
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d", p.tm.tm_year + 1900, p.tm.tm_mon + 1,
                  p.tm.tm_mday, p.tm.tm_hour, p.tm.tm_min, p.tm.tm_sec);
    return buf;
}

bool ParseCacheTime(const std::string& text, CacheTime& out) {
    int y, mo, d, h, mi, s, oh, om;
    char frac[16] = {};
    char sign = 0;
    int consumed = 0;
    // %n is not counted among the ten conversions; comparing its value with the length refuses
    // trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%15[0-9]%c%2d:%2d%n", &y, &mo, &d, &h, &mi, &s,
                    frac, &sign, &oh, &om, &consumed) != 10 ||
        consumed != static_cast<int>(text.size()))
        return false;
    if ((sign != '+' && sign != '-') || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 ||
        oh > 14 || om > 59 || y < 1)
        return false;
    std::string f(frac);
    if (f.empty() || f.size() > 7)
        return false;
    // Pads on the right because these are decimal places: "5" becomes 5000000 ticks, half a
    // second.
    f.resize(7, '0');
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                    std::chrono::day(static_cast<unsigned>(d))};
    // Refuses days the month does not have, such as 30 February, which pass the range check above.
    if (!ymd.ok())
        return false;
    auto days = std::chrono::sys_days(ymd);
    long offset = (oh * 3600L + om * 60L) * (sign == '-' ? -1 : 1);
    auto local = std::chrono::time_point_cast<Ticks>(days) + std::chrono::hours(h) +
                 std::chrono::minutes(mi) + std::chrono::seconds(s) + Ticks(std::stoll(f));
    // Local time minus its offset is UTC: 13:12:20+01:00 is stored as 12:12:20.
    out = local - std::chrono::seconds(offset);
    return true;
}

}  // namespace Tov::Base::Caching::Services
