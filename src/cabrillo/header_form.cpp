#include "cabrillo/header_form.h"

#include "cabrillo/cabrillo_log.h"
#include "cabrillo/header_form_dialog.h"
#include "plugin/plugin_files.h"

const std::array<const char*, 3> kOperatorCategories = {"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
const std::array<const char*, 2> kAssistedCategories = {"ASSISTED", "NON-ASSISTED"};
const std::array<const char*, 6> kBandCategories = {"ALL", "80M", "40M", "20M", "15M", "10M"};
const std::array<const char*, 1> kModeCategories = {"RTTY"};
const std::array<const char*, 3> kPowerCategories = {"HIGH", "LOW", "QRP"};
const std::array<const char*, 3> kTransmitterCategories = {"ONE", "TWO", "UNLIMITED"};
const std::array<const char*, 1> kStationCategories = {"FIXED"};
const std::array<const char*, 4> kOverlayCategories = {"MOABST-HP ", "SOAB-HP-12h", "SOAB-LP-12h",
                                                       "SOAB-QRP-12h"};
// DX, then 48 US states (no HI, no MD), then the Canadian sections.
const std::array<const char*, 64> kArrlSections = {
    "DX", "-/-", "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "ID",  "IL", "IN", "IA",
    "KS", "KY",  "LA", "ME", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",  "NJ", "NM", "NY",
    "NC", "ND",  "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT",  "VA", "WA", "WV",
    "WI", "WY",  "NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NWT", "NF", "LB", "NU", "YT", "PEI"};

const std::array<FormField, 18> kFormFields = {{
    {"CONTEST", &CabrilloFormValues::contest},
    {"CALLSIGN", &CabrilloFormValues::callsign},
    {"CLAIMED", &CabrilloFormValues::claimed},
    {"CATEGORY-OPERATOR", &CabrilloFormValues::categoryOperator},
    {"CATEGORY-ASSISTED", &CabrilloFormValues::categoryAssisted},
    {"CATEGORY-BAND", &CabrilloFormValues::categoryBand},
    {"CATEGORY-MODE", &CabrilloFormValues::categoryMode},
    {"CATEGORY-POWER", &CabrilloFormValues::categoryPower},
    {"CATEGORY-TRANSMITTER", &CabrilloFormValues::categoryTransmitter},
    {"NAME", &CabrilloFormValues::name},
    {"ADDRESS", &CabrilloFormValues::address},
    {"ADDRESS-CITY", &CabrilloFormValues::addressCity},
    {"ADDRESS-POSTALCODE", &CabrilloFormValues::addressPostalCode},
    {"ADDRESS-COUNTRY", &CabrilloFormValues::addressCountry},
    {"OPERATORS", &CabrilloFormValues::operators},
    {"CLUB", &CabrilloFormValues::club},
    {"SOAPBOX", &CabrilloFormValues::soapbox},
    {"E-MAIL", &CabrilloFormValues::email},
}};

void TakeFormAnswers(CabrilloFormValues& values, const platform::SettingsFile& settings) {
    // An absent key leaves the field as prepared; a present one, even empty, replaces it.
    static const char kAbsent[] = "\x01" "absent";
    for (const FormField& field : kFormFields) {
        std::string answer = platform::ReadProfileString(settings.file, kFormAnswersSection,
                                                         field.label, kAbsent, kFormAnswerSize);
        if (answer == kAbsent) continue;
        values.*field.value = field.value == &CabrilloFormValues::soapbox
                                  ? DecodeLineBreaks(answer)
                                  : std::move(answer);
    }
}

std::string CodeLineBreaks(const std::string& text) {
    return ReplaceAll(ReplaceAll(text, "\r", "<CR>"), "\n", "<LF>");
}

std::string DecodeLineBreaks(const std::string& coded) {
    return ReplaceAll(ReplaceAll(coded, "<CR>", "\r"), "<LF>", "\n");
}

CabrilloFormValues PrepareHeaderForm(const std::string& hostCall,
                                     const platform::SettingsFile& settings) {
    CabrilloFormValues values;
    values.callsign = hostCall;
    values.operators = settings.Read(kOperatorsKey, hostCall);
    values.name = settings.Read(kNameKey);
    values.address = settings.Read(kAddressKey);
    values.addressCity = settings.Read(kAddressCityKey);
    values.addressState = settings.Read(kAddressStateKey);
    values.addressPostalCode = settings.Read(kAddressPostalCodeKey);
    values.addressCountry = settings.Read(kAddressCountryKey);
    values.claimed = settings.Read(kClaimedScoreKey);

    // Fixed every time: the categories of one form are not offered by the next.
    values.contest = "ZOVA-RTTY ";
    values.categoryOperator = "SINGLE-OP";
    values.categoryBand = "ALL";
    values.categoryMode = "RTTY";
    values.categoryPower = "HIGH";
    values.categoryTransmitter = "ONE";
    values.categoryAssisted = "NON-ASSISTED";
    values.location = "DX";
    values.categoryStation = "FIXED";
    values.categoryOverlay.clear();

    values.email = settings.Read(kEmailKey);
    values.club = settings.Read(kClubKey);
    values.soapbox = DecodeLineBreaks(settings.Read(kSoapboxKey));
    return values;
}

void SaveHeaderSettings(const CabrilloFormValues& values, const platform::SettingsFile& settings) {
    // A failed write loses the value silently; the export still uses what was typed.
    settings.Write(kOperatorsKey, values.operators);
    settings.Write(kNameKey, values.name);
    settings.Write(kAddressKey, values.address);
    settings.Write(kAddressCityKey, values.addressCity);
    settings.Write(kAddressStateKey, values.addressState);
    settings.Write(kAddressPostalCodeKey, values.addressPostalCode);
    settings.Write(kAddressCountryKey, values.addressCountry);
    settings.Write(kContestKey, values.contest);
    settings.Write(kEmailKey, values.email);
    settings.Write(kClubKey, values.club);
    settings.Write(kLocationKey, values.location);
    // Coded before the settings layer sees it: that layer turns any line break
    // left in a value into a blank.
    settings.Write(kSoapboxKey, CodeLineBreaks(values.soapbox));
}

void CCabrilloLog::PrepareForOutput() {
    // The soapbox comes from the form with real line breaks: coded as in the
    // settings file, each "<CR>" then starts a continuation line.
    header.soapbox =
        ReplaceAll(ReplaceAll(CodeLineBreaks(header.soapbox), "<CR>", "\r\nSOAPBOX: "), "<LF>", "");
    // The address is one line as typed; typed markers make continuation lines.
    header.address = ReplaceAll(ReplaceAll(header.address, "<CR>", "\r\nADDRESS: "), "<LF>", "");
    qsoLines.clear();
}

bool CCabrilloLog::EditCabrilloHeader(const char* hostCall, const platform::SettingsFile& settings) {
    const std::string call = hostCall ? hostCall : "";
    header = PrepareHeaderForm(call, settings);
    // The file is named after the host's callsign, not the one edited in the form.
    fileBase = CabrilloFileBase(call);

    CabrilloFormValues values = header;
    if (!RunHeaderForm(values, settings)) return false;

    header = values;
    SaveHeaderSettings(values, settings);
    PrepareForOutput();
    return true;
}
