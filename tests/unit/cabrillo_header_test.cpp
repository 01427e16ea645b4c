// The header form's values from and to the settings file, and what a
// confirmed form leaves in the store (natively the form confirms the
// prepared values unchanged).
#include <gtest/gtest.h>

#include "cabrillo/cabrillo_log.h"
#include "cabrillo/header_form.h"
#include "support/temp_dir.h"

namespace {

// The plug-in's settings file and section. The tests write the same file as Plugins/ZOVA-RTTY.ini,
// inside the folder ScopedWorkDir makes current.
const platform::SettingsFile kSettings{"Plugins\\ZOVA-RTTY.ini", "Settings"};

}  // namespace

TEST(CabrilloHeaderForm, FirstUseGivesTheCallsignAndTheFixedCategories) {
    // The fresh folder has an empty Plugins folder and no settings file, so every value is a
    // first-use default.
    ScopedWorkDir dir;
    const CabrilloFormValues values = PrepareHeaderForm("DL1ABC", kSettings);
    EXPECT_EQ(values.callsign, "DL1ABC");
    EXPECT_EQ(values.operators, "DL1ABC");
    EXPECT_EQ(values.contest, "ZOVA-RTTY ");
    EXPECT_EQ(values.claimed, "");
    EXPECT_EQ(values.name + values.address + values.addressCity + values.addressState +
                  values.addressPostalCode + values.addressCountry + values.email + values.club +
                  values.soapbox,
              "");
    EXPECT_EQ(values.categoryOperator, "SINGLE-OP");
    EXPECT_EQ(values.categoryAssisted, "NON-ASSISTED");
    EXPECT_EQ(values.categoryBand, "ALL");
    EXPECT_EQ(values.categoryMode, "RTTY");
    EXPECT_EQ(values.categoryPower, "HIGH");
    EXPECT_EQ(values.categoryTransmitter, "ONE");
    EXPECT_EQ(values.location, "DX");
    EXPECT_EQ(values.categoryStation, "FIXED");
    EXPECT_EQ(values.categoryOverlay, "");
}

TEST(CabrilloHeaderForm, ReadsTheKeysAndOnlyAnAbsentOperatorsFallsBack) {
    ScopedWorkDir dir;
    WriteFileBytes("Plugins/ZOVA-RTTY.ini",
                   "[Settings]\r\nOperators=\r\nName=Hans\r\nAddress=Main St 1\r\n"
                   "Address-City=Bonn\r\nAddress-State=NRW\r\nAddress-PostalCode=53111\r\n"
                   "Address-Country=Germany\r\nClaimed=1234\r\nEmail=h@x.de\r\nClub=RTTY Club\r\n"
                   "Contest=OTHER\r\nLocation=MA\r\n");
    CabrilloFormValues values = PrepareHeaderForm("DL1ABC", kSettings);
    // Operators is present but empty, and an empty value is kept: only a missing key falls back to
    // the call.
    EXPECT_EQ(values.operators, "");
    EXPECT_EQ(values.name, "Hans");
    EXPECT_EQ(values.address, "Main St 1");
    EXPECT_EQ(values.addressCity, "Bonn");
    EXPECT_EQ(values.addressState, "NRW");
    EXPECT_EQ(values.addressPostalCode, "53111");
    EXPECT_EQ(values.addressCountry, "Germany");
    EXPECT_EQ(values.claimed, "1234");
    EXPECT_EQ(values.email, "h@x.de");
    EXPECT_EQ(values.club, "RTTY Club");
    EXPECT_EQ(values.contest, "ZOVA-RTTY ");  // never read back
    // Location=MA is ignored, just as Contest=OTHER is, so both stay at their fixed values.
    EXPECT_EQ(values.location, "DX");

    WriteFileBytes("Plugins/ZOVA-RTTY.ini", "[Settings]\r\nName=Hans\r\n");
    // The second file has no Operators key, so the host call fills it.
    EXPECT_EQ(PrepareHeaderForm("DL1ABC", kSettings).operators, "DL1ABC");
}

TEST(CabrilloHeaderForm, SoapboxRoundTripsThroughItsCoding) {
    ScopedWorkDir dir;
    CabrilloFormValues values = PrepareHeaderForm("DL1ABC", kSettings);
    // CRLF, a bare CR and a bare LF, each of which must come back exactly as given.
    values.soapbox = "first line\r\nsecond\rthird\nlast";
    SaveHeaderSettings(values, kSettings);
    // Each break character is coded separately: CRLF becomes <CR><LF>, while a lone CR or LF
    // becomes a single tag.
    EXPECT_EQ(kSettings.Read("SoapBox"), "first line<CR><LF>second<CR>third<LF>last");
    EXPECT_EQ(PrepareHeaderForm("DL1ABC", kSettings).soapbox, values.soapbox);
    // No raw line break ever reaches the file: the address is one line.
    values.address = "a\r\nb";
    SaveHeaderSettings(values, kSettings);
    const std::string file = ReadFileBytes("Plugins/ZOVA-RTTY.ini");
    // In the address each of CR and LF becomes a blank, so "a\r\nb" is stored as "a  b" on one
    // line.
    EXPECT_NE(file.find("Address=a  b"), std::string::npos) << file;
    EXPECT_EQ(file.find("\nb"), std::string::npos) << file;
}

TEST(CabrilloHeaderForm, ALongSoapboxIsSavedWholeAndComesBackCutTo99) {
    ScopedWorkDir dir;
    CabrilloFormValues values = PrepareHeaderForm("DL1ABC", kSettings);
    // 122 characters, stored coded as 60 + 8 + 60 = 128 characters, past the 99 a read returns.
    values.soapbox = std::string(60, 'a') + "\r\n" + std::string(60, 'b');
    SaveHeaderSettings(values, kSettings);
    const std::string coded = std::string(60, 'a') + "<CR><LF>" + std::string(60, 'b');
    EXPECT_NE(ReadFileBytes("Plugins/ZOVA-RTTY.ini").find("SoapBox=" + coded + "\r\n"),
              std::string::npos);
    // The read returns the first 99 coded characters: 60 a, 8 for <CR><LF>, then 31 b. Decoding
    // turns the tags back into CRLF.
    EXPECT_EQ(PrepareHeaderForm("DL1ABC", kSettings).soapbox,
              std::string(60, 'a') + "\r\n" + std::string(99 - 68, 'b'));
}

TEST(CabrilloHeaderForm, ConfirmationSavesTheKeysAndPreparesTheStore) {
#ifdef _WIN32
    // On Windows the real dialog would open, so this check runs only where the form confirms at
    // once.
    GTEST_SKIP() << "the real form needs a window; the Wine window tests drive it";
#endif
    ScopedWorkDir dir;
    WriteFileBytes("Plugins/ZOVA-RTTY.ini",
                   "[Settings]\r\nName=Hans\r\nAddress=Main St 1<CR><LF>Apt 2\r\n"
                   "SoapBox=one<CR><LF>two<CR><LF>three\r\nClaimed=55\r\nStart=1\r\n");
    CCabrilloLog store;
    // A leftover QSO line proves that a confirmation empties the store's QSO lines.
    store.qsoLines.push_back("old\r\n");
    ASSERT_TRUE(store.EditCabrilloHeader("DL1ABC/P", kSettings));

    // The "/" in the call becomes "_" in the file base name.
    EXPECT_EQ(store.fileBase, "DL1ABC_P");
    EXPECT_EQ(store.header.callsign, "DL1ABC/P");
    EXPECT_EQ(store.header.operators, "DL1ABC/P");
    EXPECT_EQ(store.header.claimed, "55");
    // Decoded, and each line after the first gets its Cabrillo tag prefix. The address follows the
    // same pattern with "ADDRESS: ".
    EXPECT_EQ(store.header.soapbox, "one\r\nSOAPBOX: two\r\nSOAPBOX: three");
    EXPECT_EQ(store.header.address, "Main St 1\r\nADDRESS: Apt 2");
    EXPECT_TRUE(store.qsoLines.empty());

    EXPECT_EQ(kSettings.Read("Operators"), "DL1ABC/P");
    EXPECT_EQ(kSettings.Read("Contest"), "ZOVA-RTTY");  // stored with its blank, read trimmed
    EXPECT_EQ(kSettings.Read("Location"), "DX");
    EXPECT_EQ(kSettings.Read("Address"), "Main St 1<CR><LF>Apt 2");
    EXPECT_EQ(kSettings.Read("SoapBox"), "one<CR><LF>two<CR><LF>three");
    // Claimed comes from the file into the header but is not written back, so it keeps 55.
    EXPECT_EQ(kSettings.Read("Claimed"), "55");  // not written by the form
    EXPECT_EQ(kSettings.Read("Start"), "1");

    // A second confirmation reads the same values again: nothing grows or is lost.
    const std::string before = ReadFileBytes("Plugins/ZOVA-RTTY.ini");
    ASSERT_TRUE(store.EditCabrilloHeader("DL1ABC/P", kSettings));
    EXPECT_EQ(ReadFileBytes("Plugins/ZOVA-RTTY.ini"), before);
}

// Where no form can be shown, the answers written for it change what is
// prepared: given ones (an empty one too) replace, absent ones keep.
TEST(CabrilloHeaderForm, AnswersInTheSettingsFileStandInForTheForm) {
    ScopedWorkDir dir;
    const std::string soapbox = "first line<CR><LF>" + std::string(200, 's');
    // Keys in the "[Cabrillo form]" section are upper case. CLUB= is given empty and must replace
    // "Old Club".
    WriteFileBytes("Plugins/ZOVA-RTTY.ini",
                   "[Settings]\r\nName=Hans\r\nClub=Old Club\r\nOperators=DL1ZZ\r\n"
                   "[Cabrillo form]\r\nCATEGORY-POWER=LOW\r\nCATEGORY-BAND=40M\r\nCALLSIGN=DL1ABC/P\r\n"
                   "OPERATORS=DL1ABC DL2XYZ\r\nCLUB=\r\nE-MAIL=dl1abc@example.org\r\nSOAPBOX=" + soapbox + "\r\n");
    CabrilloFormValues values = PrepareHeaderForm("DL1ABC", kSettings);
    // Applies the answers on top of the prepared values. Keys that are not answered leave the
    // prepared value untouched.
    TakeFormAnswers(values, kSettings);
    EXPECT_EQ(values.categoryPower, "LOW");
    EXPECT_EQ(values.categoryBand, "40M");
    EXPECT_EQ(values.categoryOperator, "SINGLE-OP");  // not answered: as prepared
    EXPECT_EQ(values.callsign, "DL1ABC/P");
    EXPECT_EQ(values.operators, "DL1ABC DL2XYZ");
    EXPECT_EQ(values.club, "");
    EXPECT_EQ(values.name, "Hans");
    EXPECT_EQ(values.email, "dl1abc@example.org");
    EXPECT_EQ(values.soapbox, "first line\r\n" + std::string(200, 's'));  // longer than a setting

#ifndef _WIN32
    // The plug-in's own path: the confirmed form carries the answers into the store.
    CCabrilloLog store;
    ASSERT_TRUE(store.EditCabrilloHeader("DL1ABC", kSettings));
    EXPECT_EQ(store.header.categoryPower, "LOW");
    // The file name follows the call passed in, not the CALLSIGN answer DL1ABC/P.
    EXPECT_EQ(store.fileBase, "DL1ABC");  // the host's call names the file
    const std::string text = store.FileText(1, "2.19");
    EXPECT_NE(text.find("\r\nCATEGORY-POWER: LOW\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nCALLSIGN: DL1ABC/P\r\n"), std::string::npos) << text;
    // The long soapbox's second line is continued under its own SOAPBOX: tag.
    EXPECT_NE(text.find("\r\nSOAPBOX: first line\r\nSOAPBOX: ss"), std::string::npos) << text;
    // The answered OPERATORS value replaces the file's DL1ZZ, as a confirmed form saves it.
    EXPECT_EQ(kSettings.Read("Operators"), "DL1ABC DL2XYZ");  // saved as a confirmed form saves
#endif
}

TEST(CabrilloHeaderForm, ComboListsAreInTheirOrder) {
    // 64 entries: DX first, "-/-" second, WY at 49, and then NB at 50.
    EXPECT_EQ(kArrlSections.size(), 64u);
    EXPECT_STREQ(kArrlSections[0], "DX");
    EXPECT_STREQ(kArrlSections[1], "-/-");
    EXPECT_STREQ(kArrlSections[49], "WY");
    EXPECT_STREQ(kArrlSections[50], "NB");
    EXPECT_STREQ(kArrlSections[63], "PEI");
    for (const char* code : kArrlSections) {
        // HI and MD must not appear anywhere in the list.
        EXPECT_STRNE(code, "HI");
        EXPECT_STRNE(code, "MD");
    }
    // The first overlay entry carries a trailing blank.
    EXPECT_STREQ(kOverlayCategories[0], "MOABST-HP ");
}
