#pragma once
// The folder a fuzz target writes its files in: a fresh one under TMPDIR
// (use a tmpfs for speed), the process's current directory from the first
// input on, and removed when the process exits normally.

// Creates the folder and makes it the current directory (once per process).
void EnterScratchDir(const char* target);

// Empties the current directory, so state from an earlier input cannot
// leak into this one and a finding replays alone.
void EmptyScratchDir();
