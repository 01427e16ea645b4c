#pragma once
// The version the tools (zova-score, zova-check, zova-sim) report with --version.
inline constexpr char kToolsVersion[] = "1.1";
