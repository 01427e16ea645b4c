#pragma once
// The calls of a MASTER.SCP file (the calls known to be active in contests,
// one a line; lines starting with '#' are comments), and the calls among them
// that lie close to a call not found there: what a log checker offers as the
// call that was likely meant.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where Debian's hamradio-files puts it.
inline constexpr char kDefaultMasterFile[] = "/usr/share/hamradio-files/MASTER.SCP";

class MasterCalls {
public:
    MasterCalls() = default;
    // Reads the file's text: calls upper-cased, blanks and comments left out.
    explicit MasterCalls(std::string_view text);

    size_t Size() const { return calls_.size(); }

    // Whether the call is listed, as it is or by its home call: the longest
    // part between slashes (F/DL1ABC and DL1ABC/P are DL1ABC).
    bool Knows(std::string_view call) const;

    // The listed calls one edit from `call` (a character changed, added,
    // dropped, or two neighbours swapped), at most `most` of them, in the
    // file's sorted order.
    std::vector<std::string> CloseTo(std::string_view call, size_t most) const;

private:
    bool Listed(std::string_view call) const;
    std::vector<std::string> calls_;                // sorted, unique
    std::vector<std::vector<size_t>> byLength_;     // indices into calls_ by call length
};

// The edit distance of two calls in which swapping two neighbours is one edit
// (optimal string alignment), counted no further than `limit` + 1.
size_t CallDistance(std::string_view a, std::string_view b, size_t limit);
