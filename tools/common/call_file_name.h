#pragma once
// A callsign as a file name (zova-check's UBN reports, zova-sim's logs).
#include <string>

// "/" and the other characters a file name cannot hold, and ".", become "_"
// (PA/DL1AA/P gives PA_DL1AA_P); an empty call gives "_".
std::string CallFileName(const std::string& call);
