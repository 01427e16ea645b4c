#pragma once
// The host's automation object as the companion windows use it: four members.
// A call that fails (the host has gone, a value that cannot be converted)
// returns nothing; `LastError` then says why (UTF-8), for the one report per
// run of the Setup window. Without an attached object every call does nothing and
// fails quietly: `Attached` tells the two cases apart.
#include <optional>
#include <string>

// Entry fields of the host's QSO entry line.
constexpr int kCallField = 5;      // the callsign being typed
constexpr int kExchangeField = 6;  // receives the call-history value
constexpr int kPrefillGate = 9;    // the pre-fill runs only while this one is empty

class HostAutomation {
public:
    virtual ~HostAutomation() = default;
    virtual bool Attached() const = 0;
    virtual std::optional<double> DialFrequency() = 0;  // Hz
    virtual std::optional<std::string> GetEntryField(int index) = 0;
    virtual bool SetEntryField(int index, const std::string& text) = 0;
    virtual bool RunMacro(const std::string& macro) = 0;
    virtual std::string LastError() const = 0;
};
