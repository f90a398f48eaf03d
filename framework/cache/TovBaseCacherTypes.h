#pragma once
// Shapes shared by the cache and its registry. Maps keep their order (registry order,
// listing order), so they are plain vectors of pairs.
#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>
#include <utility>
#include <vector>

namespace Tov::Base::Caching::Services {

// Device time at 100-nanosecond resolution.
using CacheTime = std::chrono::time_point<std::chrono::system_clock,
                                          std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>;

// cache key -> file names (without extension)
using CacheEntries = std::vector<std::pair<std::string, std::vector<std::string>>>;
// file name -> last use
using FileTimes = std::vector<std::pair<std::string, CacheTime>>;
// cache key -> file name -> last use
using RegistryCollection = std::vector<std::pair<std::string, FileTimes>>;

// A wrong device clock can say anything; the text form holds four-digit years only, so times
// are kept a day inside years 1..9999 (a day covers any local offset) and always reload.
CacheTime ClampCacheTime(CacheTime time);

// "2026-12-27T13:12:20.1234567+01:00": local time with its offset, seven fraction digits.
std::string FormatCacheTime(CacheTime time);
bool ParseCacheTime(const std::string& text, CacheTime& out);
// Short local form for log lines ("2026-12-27 13:12:20").
std::string DisplayCacheTime(CacheTime time);

}  // namespace Tov::Base::Caching::Services
