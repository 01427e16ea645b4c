#pragma once
// Amateur bands as the host names them ("160m" ... "70cm"), from a log's band
// text or from a frequency.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LogQso;

// The band of a frequency in Hz by the ADIF band table, "" outside every band.
std::string BandFromFrequency(unsigned long long hz);

// A log's band text in the host's spelling: trimmed and lower case ("20M" -> "20m").
std::string NormalizeBand(std::string_view band);

// A decimal frequency in MHz ("14.0855") in whole Hz, digits only (no binary
// rounding); nothing when the text is not a plain decimal number or does not
// fit an unsigned 32-bit count of Hz.
std::optional<unsigned> ParseMegahertz(std::string_view text);

// A logged frequency: in MHz as ADIF has it, or, when the value in MHz lies in
// no band but in kHz lies in one, in kHz as many loggers write it (14085.0 is
// 14.085 MHz, not 14 GHz); `kilohertz` tells. Nothing when the text is not a
// plain decimal number or fits neither reading.
struct LoggedFrequency {
    unsigned hz = 0;
    bool kilohertz = false;
};
std::optional<LoggedFrequency> ParseLoggedFrequency(std::string_view text);

// The lower edge in Hz of a band in the host's spelling ("20m" -> 14000000),
// nothing for a band outside the table or above what 32 bits of Hz hold.
std::optional<unsigned> BandLowerEdgeHz(std::string_view band);

// QSOs with a band but no frequency get the band's lower edge, as Cabrillo
// logs write them (14000 kHz for 20m), marked freqFromBand. Returns how many.
size_t UseBandEdgeForMissingFrequencies(std::vector<LogQso>& qsos);

// The QSOs whose frequency lies outside the band they name (the band decides
// what the plug-in scores; the frequency is what the Cabrillo file shows).
std::vector<const LogQso*> FrequenciesOutsideTheirBand(const std::vector<LogQso>& qsos);
