#include "platform/ole_date.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

namespace {

// The day counts the Windows date functions accept: more than -657435 (every
// such value lies on 1 January 100 or later, as negative days count back by
// whole days) and less than 2958466 (1 January 10000). The last half second
// of 9999 rounds to 10000-01-01 there, and here too.
constexpr double kLowestDays = -657435.0;
constexpr double kBeyondDays = 2958466.0;
// Windows rounds a time of day that lies half a second (less a hair) from
// the next second up; this slack in days gives the same result at the ties.
constexpr double kRoundingSlack = 1e-11;

const std::chrono::sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

void AppendNumber(std::string& out, long value, int width) {
    const std::string digits = std::to_string(value);
    if (int(digits.size()) < width) out.append(size_t(width) - digits.size(), '0');
    out += digits;
}

// strftime, with the numeric fields written here: the C runtimes disagree on
// them at the edges (glibc writes year 100 as "100", the Windows runtime as
// "0100" and refuses year 10000 altogether), and the journal's name is made
// of them. Both targets now give the Windows runtime's "0100" and "10000".
// Names of days and months still come from strftime.
std::string FormatTime(const char* pattern, const std::tm& tm) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
            case 'Y': AppendNumber(out, tm.tm_year + 1900L, 4); break;
            case 'y': AppendNumber(out, (tm.tm_year + 1900L) % 100, 2); break;
            case 'm': AppendNumber(out, tm.tm_mon + 1L, 2); break;
            case 'd': AppendNumber(out, tm.tm_mday, 2); break;
            case 'H': AppendNumber(out, tm.tm_hour, 2); break;
            case 'M': AppendNumber(out, tm.tm_min, 2); break;
            case 'S': AppendNumber(out, tm.tm_sec, 2); break;
            case 'j': AppendNumber(out, tm.tm_yday + 1L, 3); break;
            case '%': out += '%'; break;
            default: {
                const char specifier[3] = {'%', *p, '\0'};
                char buffer[128];
                out.append(buffer, std::strftime(buffer, sizeof buffer, specifier, &tm));
            }
        }
    }
    return out;
}

}  // namespace

COleDateTime COleDateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                             std::chrono::day{unsigned(day)}};
    if (year < 100 || year > 9999 || !ymd.ok() || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return COleDateTime(0.0, invalid);
    const long days = (sys_days{ymd} - kEpoch).count();
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before the epoch the fraction still counts forward within the day.
    return COleDateTime(days >= 0 ? days + time : days - time);
}

std::string COleDateTime::Format(const char* pattern) const {
    if (m_status == null) return {};
    // Written so that NaN fails it too.
    if (m_status != valid || !(m_dt > kLowestDays && m_dt < kBeyondDays)) return "Invalid DateTime";
    if (!pattern) pattern = "";

    // The whole days count from the epoch in either direction; the fraction is
    // the time of day on both sides (-1.25 is 06:00 on 29 December 1899). A
    // time that rounds to midnight belongs to the next calendar day.
    const double wholeDays = std::trunc(m_dt);
    const double fraction = std::fabs(m_dt - wholeDays);
    long long seconds = static_cast<long long>(std::floor((fraction + kRoundingSlack) * 86400.0 + 0.5));
    long long days = static_cast<long long>(wholeDays);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }

    const std::chrono::year_month_day ymd{kEpoch + std::chrono::days{days}};
    std::tm tm{};
    tm.tm_year = int(ymd.year()) - 1900;
    tm.tm_mon = int(unsigned(ymd.month())) - 1;
    tm.tm_mday = int(unsigned(ymd.day()));
    tm.tm_hour = int(seconds / 3600);
    tm.tm_min = int(seconds / 60 % 60);
    tm.tm_sec = int(seconds % 60);
    tm.tm_wday = int(std::chrono::weekday{std::chrono::sys_days{ymd}}.c_encoding());
    tm.tm_yday = int((std::chrono::sys_days{ymd} -
                      std::chrono::sys_days{ymd.year() / std::chrono::January / 1})
                         .count());
    tm.tm_isdst = -1;

    return FormatTime(pattern, tm);
}

bool COleDateTime::operator==(const COleDateTime& other) const {
    if (m_status != other.m_status) return false;
    if (m_status == valid) return m_dt == other.m_dt;
    return m_status == null;
}
