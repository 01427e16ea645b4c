#pragma once
// The tools' exit statuses, the same for each of them.

// Done: scored, checked, written.
inline constexpr int kExitDone = 0;
// The plug-in, a working folder or an output file failed the run.
inline constexpr int kExitFailure = 1;
// A bad option, or input the run cannot go on with.
inline constexpr int kExitBadInput = 2;
// Done, but some input was left out: zova-score's malformed records
// (--skip-bad), zova-check's unreadable logs.
inline constexpr int kExitPartly = 3;
