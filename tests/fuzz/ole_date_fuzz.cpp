// COleDateTime formatting of any day count, status and pattern. Besides not
// crashing: a null date formats as empty text, anything that is not a valid
// date as "Invalid DateTime", and a valid date's fields are in range and
// move by at most one second (plus the day's rounding) from the value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/ole_date.h"

namespace {

// Patterns the plug-in uses, then whatever the input brings.
const char* const kPatterns[] = {"%Y-%m-%d %H%M", "%d.%m", "%d.%m.%Y", "%Y", "%d_%m_%Y",
                                 " %H%M ", "%H:%M", "%Y-%m-%d %H:%M:%S"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const double days = in.Raw<double>();
    const std::int32_t status = in.Byte() < 200 ? in.Byte() % 3 : in.Raw<std::int32_t>();
    const COleDateTime date(days, status);

    for (const char* pattern : kPatterns) date.Format(pattern);
    const std::string own = in.Rest();
    date.Format(own.c_str());
    date.Format(nullptr);

    const std::string text = date.Format("%Y-%m-%d %H:%M:%S");
    if (status == COleDateTime::null) {
        FUZZ_CHECK(text.empty(), "null date gave '%s'", text.c_str());
        return 0;
    }
    if (text == "Invalid DateTime") {
        // Only dates the class cannot represent may say so.
        FUZZ_CHECK(status != COleDateTime::valid || !std::isfinite(days) || days <= -657435.0 ||
                       days >= 2958466.0,
                   "day %.17g formats as invalid", days);
        return 0;
    }
    FUZZ_CHECK(status == COleDateTime::valid, "status %d formats as '%s'", int(status), text.c_str());
    int year, month, day, hour, minute, second;
    FUZZ_CHECK(std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                           &second) == 6,
               "day %.17g formats as '%s'", days, text.c_str());
    // The last half second of 9999 rounds to 10000-01-01, as on Windows.
    FUZZ_CHECK(year >= 100 && year <= 10000 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                   hour < 24 && minute < 60 && second < 60,
               "day %.17g formats as '%s'", days, text.c_str());

    // The text read back as a day count lies within a second of the value.
    if (year == 10000) {
        FUZZ_CHECK(text == "10000-01-01 00:00:00", "day %.17g formats as '%s'", days, text.c_str());
        return 0;
    }
    const COleDateTime back = COleDateTime::FromParts(year, month, day, hour, minute, second);
    FUZZ_CHECK(back.m_status == COleDateTime::valid, "'%s' is not a date", text.c_str());
    auto seconds = [](double d) {
        const double whole = std::trunc(d);
        return whole * 86400.0 + std::fabs(d - whole) * 86400.0;
    };
    FUZZ_CHECK(std::fabs(seconds(back.m_dt) - seconds(days)) <= 0.501,
               "day %.17g formats as '%s'", days, text.c_str());
    return 0;
}
