// The companion windows' access to the contest. Each member holds the state's
// lock only for its copy or store: the previous-QSO lookup goes through the
// (call, band) index, so a refresh holds it for a few lookups whatever the
// size of the log.
#include <algorithm>
#include <new>

#include "plugin/contest_state.h"
#include "ui/call_history.h"

namespace {

// The last stored record of `call` on `band`, if any.
const CInfo* LastRecord(const ContestState& state, const std::string& call, const std::string& band) {
    const auto found = state.index.byCallBand.find(IndexKey(call, band));
    if (found == state.index.byCallBand.end() || found->second.empty()) return nullptr;
    const QsoSeq seq = found->second[found->second.size() - 1].seq;
    const auto at = std::lower_bound(state.recordSeq.begin(), state.recordSeq.end(), seq);
    if (at == state.recordSeq.end() || *at != seq) return nullptr;
    return &state.qsoLog[size_t(at - state.recordSeq.begin())];
}

ContestTexts TextsOf(const ContestState& state) { return {state.contestYear, state.russianUi != 0}; }

class StateLink final : public ContestLink {
public:
    ContestTexts Texts() override {
        ContestState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        return TextsOf(state);
    }

    platform::SettingsFile Settings() override { return State().Settings(); }

    RefreshData Refresh(const std::string& call, const std::vector<std::string>& windowBands) override {
        ContestState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        std::array<std::optional<GridQso>, kGridRows> last;
        if (!call.empty()) {
            for (size_t row = 0; row < kGridRows && row < windowBands.size(); ++row)
                if (const CInfo* qso = LastRecord(state, call, windowBands[row]))
                    last[row] = GridQso{qso->mode, qso->qsoTime, qso->exchReceived};
        }
        FillPrevQsoGrid(state.prevQsoGrid, last);

        RefreshData data;
        data.texts = TextsOf(state);
        for (size_t band = 0; band < kGridRows; ++band) data.multCounts[band] = state.multLists[band].size();
        if (!call.empty()) data.callHistoryValue = LookupCallHistory(state.callHistory, call);
        return data;
    }

    PrevQsoGrid Grid() override {
        ContestState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        return state.prevQsoGrid;
    }

    std::vector<std::string> MultList(int bandIndex) override {
        if (bandIndex < 0 || size_t(bandIndex) >= kGridRows) return {};
        ContestState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        return state.multLists[size_t(bandIndex)];
    }

    void RefreshDone() override { State().companion.RefreshDone(); }
};

}  // namespace

ContestLink& CompanionContestLink() {
    // Never destroyed (no destructor registered for the C runtime's exit):
    // a companion thread that outlived an unload still calls it.
    alignas(StateLink) static unsigned char storage[sizeof(StateLink)];
    static StateLink* const link = new (storage) StateLink;
    return *link;
}
