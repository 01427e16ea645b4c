#include <gtest/gtest.h>

#include "band_plan.h"
#include "log_qso.h"

namespace {

TEST(BandPlan, BandOfFrequency) {
    const struct {
        unsigned long long hz;
        const char* band;
    } cases[] = {
        {1838150, "160m"},  {3500000, "80m"},  {4000000, "80m"},   {3499999, ""},
        {7049999, "40m"},   {10120000, "30m"}, {14085500, "20m"},  {14350001, ""},
        {21080000, "15m"},  {28000000, "10m"}, {29700000, "10m"},  {50100000, "6m"},
        {144300000, "2m"},  {0, ""},           {4294967295ULL, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BandFromFrequency(c.hz), c.band) << c.hz;
    EXPECT_EQ(NormalizeBand(" 20M "), "20m");
    EXPECT_EQ(NormalizeBand("70CM"), "70cm");
}

TEST(BandPlan, MegahertzTextToHertzWithoutRounding) {
    const struct {
        const char* text;
        std::optional<unsigned> hz;
    } cases[] = {
        {"14.0855", 14085500u},  {"7", 7000000u},          {" 3.5 ", 3500000u},
        {"7.049999", 7049999u},  {"14.085500999", 14085500u},  // below 1 Hz dropped
        {".5", 500000u},         {"4294.967295", 4294967295u}, {"4294.967296", std::nullopt},
        {"10368.1", std::nullopt}, {"", std::nullopt},          {"abc", std::nullopt},
        {"14,085", std::nullopt}, {"1.2.3", std::nullopt},      {"-7.0", std::nullopt},
        {".", std::nullopt},     {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMegahertz(c.text), c.hz) << c.text;
}

// Many loggers write FREQ in kHz: a value that lies in no band in MHz but in
// one in kHz is read as kHz; anything else stays MHz as ADIF has it.
TEST(BandPlan, LoggedFrequencyPlainlyInKilohertzIsReadAsKilohertz) {
    const struct {
        const char* text;
        unsigned hz;
        bool kilohertz;
    } cases[] = {
        {"14.085", 14085000u, false},   {"14085.0", 14085000u, true},  {"14085.5", 14085500u, true},
        {"3580", 3580000u, true},       {"1838", 1838000u, true},      {"28000", 28000000u, true},
        {"144300", 144300000u, true},   {"1296.2", 1296200000u, false},  // 23 cm in MHz
        {"10120.5", 10120500u, true},
        {"14.4", 14400000u, false},     {"0", 0u, false},  // in no band either way: as MHz
    };
    for (const auto& c : cases) {
        const auto f = ParseLoggedFrequency(c.text);
        ASSERT_TRUE(f) << c.text;
        EXPECT_EQ(f->hz, c.hz) << c.text;
        EXPECT_EQ(f->kilohertz, c.kilohertz) << c.text;
    }
    // Neither reading fits 32 bits of Hz, or no number at all.
    for (const char* text : {"99999999", "10368.1", "14,085", "", "abc", "4294968"})
        EXPECT_FALSE(ParseLoggedFrequency(text)) << text;
}

TEST(BandPlan, BandOnlyQsosGetTheBandEdgeAndStrayFrequenciesAreFound) {
    EXPECT_EQ(BandLowerEdgeHz("80m"), 3500000u);
    EXPECT_EQ(BandLowerEdgeHz("20M"), 14000000u);
    EXPECT_EQ(BandLowerEdgeHz("10m"), 28000000u);
    EXPECT_EQ(BandLowerEdgeHz("3cm"), std::nullopt);  // above 32 bits of Hz
    EXPECT_EQ(BandLowerEdgeHz("11m"), std::nullopt);

    std::vector<LogQso> qsos(5);
    qsos[0].band = "40m";                          // band only
    qsos[1].band = "20m", qsos[1].freqHz = 7040000;  // frequency outside its band
    qsos[2].band = "15m", qsos[2].freqHz = 21080000;
    qsos[3].band = "11m";                          // no known edge: left at 0
    // qsos[4]: neither band nor frequency
    EXPECT_EQ(UseBandEdgeForMissingFrequencies(qsos), 1u);
    EXPECT_EQ(qsos[0].freqHz, 7000000u);
    EXPECT_TRUE(qsos[0].freqFromBand);
    EXPECT_EQ(qsos[3].freqHz, 0u);
    const auto outside = FrequenciesOutsideTheirBand(qsos);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0], &qsos[1]);
}

}  // namespace
