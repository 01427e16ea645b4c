/*
 * Builds the companion windows' captions and labels as WindowText, whose flag says whether the
 * text is the code-page Russian above or English. Pick chooses by contest.russianUi. Every caption
 * but the Setup window's begins with Prefix.
 */
#include "ui/companion_texts.h"

namespace {

// Russian texts, code page 1251.
const char kRuSetup[] = "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8";                      // Настройки
const char kRuMult[] = "\xCC\xF3\xEB\xFC\xF2";                                          // Мульт
const char kRuPrevQso[] = "\xCF\xF0\xE5\xE4\xFB\xE4\xF3\xF9\xE8\xE5 QSO";              // Предыдущие QSO
const char kRuWorkedMults[] =
    "\xCE\xF2\xF0\xE0\xE1\xEE\xF2\xE0\xED\xED\xFB\xE5 \xEC\xF3\xEB\xFC\xF2\xFB";      // Отработанные мульты
const char kRuMultsWorked[] =
    "\xEE\xF2\xF0\xE0\xE1\xEE\xF2\xE0\xED\xED\xFB\xF5 \xEC\xF3\xEB\xFC\xF2\xEE\xE2";  // отработанных мультов
const char kRuOn[] = "\xED\xE0";                                                        // на
const char kRuToDisplay[] = "\xCE\xF2\xEE\xE1\xF0\xE0\xE6\xE0\xF2\xFC";                 // Отображать
const char kRuOnTop[] = "\xCF\xEE\xE2\xE5\xF0\xF5 \xEE\xEA\xEE\xED";                    // Поверх окон
const char kRuNotAnswering[] = "\xED\xE5 \xEE\xF2\xE2\xE5\xF7\xE0\xE5\xF2";              // не отвечает

// The third member, the UTF-8 tail, stays empty here; only HostNotAnswering fills it.
WindowText English(std::string text) { return {std::move(text), false, {}}; }
WindowText Russian(std::string text) { return {std::move(text), true, {}}; }

// The prefix ends in a space, so the text joined after it reads as a separate word.
std::string Prefix(const ContestTexts& contest) { return "ZOVA-RTTY-" + contest.contestYear + " "; }

// The caller builds both strings; the one not picked is dropped.
WindowText Pick(const ContestTexts& contest, std::string english, std::string russian) {
    if (contest.russianUi) return Russian(std::move(russian));
    return English(std::move(english));
}

}  // namespace

namespace captions {

WindowText SetupWindow(const ContestTexts& contest) {
    // Unlike the other captions, this one puts the window's name first and uses no Prefix.
    const std::string rest = " ZOVA-RTTY " + contest.contestYear;
    return Pick(contest, "Setup" + rest, kRuSetup + rest);
}

WindowText MultiplierByCheckBox(const ContestTexts& contest) {
    return Pick(contest, Prefix(contest) + "Mult", Prefix(contest) + kRuMult);
}

WindowText PrevQsoByCheckBox(const ContestTexts& contest) {
    return Pick(contest, Prefix(contest) + "Previous, QSO", Prefix(contest) + kRuPrevQso);
}

WindowText MultiplierByRefresh(const ContestTexts& contest) {
    return Pick(contest, Prefix(contest) + "Working mult", Prefix(contest) + kRuWorkedMults);
}

WindowText PrevQso(const ContestTexts& contest) {
    return Pick(contest, Prefix(contest) + "Previous QSO", Prefix(contest) + kRuPrevQso);
}

WindowText PrevQsoWithCall(const ContestTexts& contest, const std::string& call) {
    // The Russian caption's "c" is the Latin letter.
    return Pick(contest, Prefix(contest) + "Previous QSO with " + call + " ",
                Prefix(contest) + kRuPrevQso + " c " + call + " ");
}

WindowText MultipliersWorked(const ContestTexts& contest, size_t count, const std::string& band) {
    const std::string n = std::to_string(count);
    // With count 12 and band "20m" the English caption ends " mult worked 12 on 20m".
    return Pick(contest, Prefix(contest) + " mult worked " + n + " on " + band,
                Prefix(contest) + " " + kRuMultsWorked + " " + n + " " + kRuOn + " " + band);
}

WindowText HostNotAnswering(const ContestTexts& contest, const std::string& reason) {
    WindowText text = Pick(contest, "Dorv is not answering: ", std::string("Dorv ") + kRuNotAnswering + ": ");
    // Kept apart because the head is ASCII or code-page text while the reason is UTF-8; an empty
    // reason leaves just the head.
    text.utf8Tail = reason;  // the host's or the system's words, in UTF-8
    return text;
}

}  // namespace captions

SetupLabels SetupWindowLabels(bool russianUi) {
    // The Russian multiplier and previous-QSO labels reuse the caption strings; the order follows
    // SetupLabels' members.
    if (russianUi)
        return {Russian(kRuToDisplay), Russian(kRuMult), Russian(kRuPrevQso), Russian(kRuOnTop)};
    return {English("To display"), English("Multiplier"), English(" Previous QSO"), English("Window on top")};
}
