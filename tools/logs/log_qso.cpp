/*
 * Summarises which host-facing text fields a set of QSOs leaves empty, counting both per field and
 * per QSO.
 */
#include "log_qso.h"

#include <string_view>

std::string DescribeEmptyFields(const std::vector<LogQso>& qsos) {
    struct Field {
        const char* name;
        std::string LogQso::*member;
        size_t count = 0;
    };
    // A pointer to each LogQso string member lets one loop test them all; the table's order is
    // also the report's order.
    Field fields[] = {{"call", &LogQso::call},
                      {"band", &LogQso::band},
                      {"mode", &LogQso::mode},
                      {"RST sent", &LogQso::rstSent},
                      {"RST received", &LogQso::rstReceived},
                      {"exchange sent", &LogQso::exchSent},
                      {"exchange received", &LogQso::exchReceived}};
    size_t lacking = 0;
    for (const LogQso& qso : qsos) {
        bool any = false;
        for (Field& field : fields)
            if ((qso.*field.member).empty()) {
                ++field.count;
                any = true;
            }
        // A QSO counts once in lacking however many fields it misses: one QSO missing band and
        // exchange received, plus one missing band, give "2 QSOs lack ... (band 2, exchange
        // received 1)".
        if (any) ++lacking;
    }
    if (lacking == 0) return {};
    std::string text = std::to_string(lacking) + (lacking == 1 ? " QSO lacks" : " QSOs lack") +
                       " fields passed as empty text (";
    bool first = true;
    for (const Field& field : fields) {
        if (!field.count) continue;
        if (!first) text += ", ";
        text += field.name + std::string(" ") + std::to_string(field.count);
        first = false;
    }
    return text + ")";
}
