// Runs one table of day counts through the platform's date conversion and
// prints "case DAYS: TEXT" for each. Built for both targets: on Windows (Wine)
// the conversion is the system's VariantTimeToSystemTime, natively our own
// COleDateTime. The two transcripts must be identical (compare_with_windows.sh).
#include <cstdio>
#include <string>

// The date and time of `days` as "YYYY-MM-DD HH:MM:SS" (the year in at least
// four digits, as the Windows runtime's "%Y" prints it), or "invalid".
std::string DateText(double days);

namespace {

constexpr double kSecond = 1.0 / 86400.0;

const double kDays[] = {
    // Year 100: its first day, noon, the last second and values that round past midnight.
    -657434.0, -657434.5, -657434.25, -657434.99998, -657434.99999, -657434.999995,
    -657434.999999, -657434.9999999999, -657435.0, -657435.000001,
    // Year 9999: its last day and the edge of the range.
    2958465.0, 2958465.5, 2958465.99998, 2958465.99999, 2958465.999994, 2958465.999995,
    2958465.999999, 2958465.9999999, 2958466.0,
    // Negative days count back by whole days while the fraction counts forward.
    -1.0, -1.25, -1.5, -1.999, -1.99999, -1.999999, -1.9999999, -0.25, -0.999999, -2.000001,
    -1.0 - 0.5 * kSecond, -1.0 - 0.6 * kSecond, -36522.0 - 59.6 * 60 * kSecond,
    // Rounding to the next second, minute, hour and day.
    0.0, 1.0, 44262.0 + 1.4 * kSecond, 44262.0 + 1.6 * kSecond, 44262.0 + 59.5 * kSecond,
    44262.0 + 59.7 * kSecond, 44262.0 + 3599.6 * kSecond, 44262.0 + 86399.4 * kSecond,
    44262.0 + 86399.6 * kSecond, 44262.999999, 44262.4 + 1.0 / 1440, 0.5 * kSecond,
    // Around 29 February 1900 (which never was) and leap days.
    59.0, 60.0, 61.0, 59.999999, 44255.5, 36585.5, 73415.999999,
};

}  // namespace

int main() {
    for (double days : kDays) std::printf("case %.17g: %s\n", days, DateText(days).c_str());
    return 0;
}
