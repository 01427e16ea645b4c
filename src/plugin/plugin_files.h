#pragma once
// The plug-in's files and settings keys, spelled once. The plug-in keeps them
// in the host's current folder; the programs that run it in place of the host
// (zova-score, zova-check) prepare, watch and read the same files.
#include <string>

#include "platform/ole_date.h"

// The settings file, as the settings API takes it, and the section of the
// plug-in's own keys.
inline constexpr char kPluginSettingsFile[] = "Plugins\\ZOVA-RTTY.ini";
inline constexpr char kPluginSettingsFolder[] = "Plugins";
inline constexpr char kPluginSettingsFileName[] = "ZOVA-RTTY.ini";
inline constexpr char kPluginSettingsSection[] = "Settings";

// Non-zero: the next reset starts no companion windows (and sets it to 0).
inline constexpr char kCompanionStartKey[] = "Start";
// The score of the last summary.
inline constexpr char kClaimedScoreKey[] = "Claimed";

// The Cabrillo header values the form keeps between runs.
inline constexpr char kOperatorsKey[] = "Operators";
inline constexpr char kNameKey[] = "Name";
inline constexpr char kAddressKey[] = "Address";
inline constexpr char kAddressCityKey[] = "Address-City";
inline constexpr char kAddressStateKey[] = "Address-State";
inline constexpr char kAddressPostalCodeKey[] = "Address-PostalCode";
inline constexpr char kAddressCountryKey[] = "Address-Country";
inline constexpr char kEmailKey[] = "Email";
inline constexpr char kClubKey[] = "Club";
inline constexpr char kSoapboxKey[] = "SoapBox";
inline constexpr char kContestKey[] = "Contest";
inline constexpr char kLocationKey[] = "Location";

// Where the header form cannot be shown, the operator's answers, one key per
// form label (see cabrillo/header_form.h).
inline constexpr char kFormAnswersSection[] = "Cabrillo form";

// The operator's call history, read at each reset.
inline constexpr char kCallHistoryFile[] = ".\\Plugins\\ZOVA_RTTY_CH.hlp";
// The host's own settings file, whose "Dorv=" line gives the host's version.
inline constexpr char kHostSettingsFile[] = "Dorv2.ini";

// The journal of rejected and duplicate QSOs that a reset starts, named after
// the contest's last day: "BadQSO_StatsZOVARTTY_08_03_2026.txt".
inline std::string BadQsoJournalName(const COleDateTime& lastDay) {
    return "BadQSO_StatsZOVARTTY_" + lastDay.Format("%d_%m_%Y") + ".txt";
}
