/*
 * Formats days with COleDateTime, mapping its invalid text to "invalid".
 */
#include <string>

#include "platform/ole_date.h"

std::string DateText(double days) {
    const std::string text = COleDateTime(days).Format("%Y-%m-%d %H:%M:%S");
    return text == "Invalid DateTime" ? "invalid" : text;
}
