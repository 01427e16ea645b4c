#pragma once
// How alike two calls are, as an operator miscopies a call off the air: the
// same station signing with or without a portable prefix or suffix, or a few
// characters changed, added, lost or swapped.
#include <cstddef>
#include <string>
#include <string_view>

// The call without a portable prefix or suffix: of its '/'-separated parts,
// the longest one of three characters or more that holds a digit
// ("LZ/OK1ABC/P" -> "OK1ABC"); the call itself when it has no '/'.
std::string PortableBase(std::string_view call);

// The edits (a character changed, added or lost) that turn one call into the
// other, counted up to `cap`: a result of `cap` means "cap or more".
size_t EditDistance(std::string_view a, std::string_view b, size_t cap = 3);

// How well a logged call names a station: 3 exactly, 2 the same but for a
// portable prefix or suffix, 1 one or two edits away, 0 not at all.
int CallEvidence(std::string_view logged, std::string_view station);
