#pragma once
// Calendar arithmetic on UTC dates and times as logs give them, without the
// C library's time zones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A date and a time of day to the minute.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};

// A calendar date and time of day that exist (years 1900..9999).
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second);

// Days since 1970-01-01 of a date, and the date of a day count (Howard
// Hinnant's algorithms: exact for every proleptic Gregorian date).
int64_t DaysSinceEpoch(int year, int month, int day);
CivilTime DateOfDay(int64_t days);

// Minutes since 1970-01-01 00:00 of a calendar date and time.
int64_t MinutesSinceEpoch(int year, int month, int day, int hour, int minute);
int64_t MinutesSinceEpoch(const CivilTime& time);

// The time of a count of seconds since 1970 (seconds dropped).
CivilTime TimeOfSeconds(int64_t seconds);

// "YYYY-MM-DD HHMM" and "YYYY-MM-DD".
std::string MinuteText(const CivilTime& time);
std::string DayText(const CivilTime& time);

// "YYYY-MM-DD", or where `withTime` allows it "YYYY-MM-DD HHMM" (a 'T' for the
// blank too); nothing when the text is neither or the date does not exist.
// `hadTime` tells which of the two it was.
std::optional<CivilTime> ParseDateTime(std::string_view text, bool withTime, bool* hadTime = nullptr);
