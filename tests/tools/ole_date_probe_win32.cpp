/*
 * Converts days with VariantTimeToSystemTime and prints a zero-padded date and time, or "invalid"
 * when the conversion fails.
 */
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

std::string DateText(double days) {
    SYSTEMTIME time;
    if (!VariantTimeToSystemTime(days, &time)) return "invalid";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond);
    return text;
}
