#pragma once
// Stand-ins at the host's boundary for driving the companion model natively:
// a host automation object backed by settable fields and a dial, recording
// what it is asked to do, and a window sink that records the window layer's
// work instead of making windows.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/companion_model.h"

class FakeHost final : public HostAutomation {
public:
    bool attached = true;
    std::map<int, std::string> fields;
    double dialHz = 0.0;
    // The next calls fail from this one on (0 = none fails): 1 the first call, ...
    int failFromCall = 0;

    // Runs inside every call, before it answers (a message loop in a real call).
    std::function<void()> onCall;

    std::vector<std::string> macros;
    std::vector<std::pair<int, std::string>> fieldWrites;
    int calls = 0;

    bool Attached() const override { return attached; }
    std::optional<double> DialFrequency() override {
        if (Fails()) return std::nullopt;
        return dialHz;
    }
    std::optional<std::string> GetEntryField(int index) override {
        if (Fails()) return std::nullopt;
        return fields[index];
    }
    bool SetEntryField(int index, const std::string& text) override {
        if (Fails()) return false;
        fieldWrites.emplace_back(index, text);
        fields[index] = text;
        return true;
    }
    bool RunMacro(const std::string& macro) override {
        if (Fails()) return false;
        macros.push_back(macro);
        return true;
    }
    std::string LastError() const override { return "the host has gone"; }

private:
    bool Fails() {
        ++calls;
        if (onCall) onCall();
        return failFromCall != 0 && calls >= failFromCall;
    }
};

class RecordingSink final : public WindowSink {
public:
    std::set<CompanionWindow> open;
    std::map<CompanionWindow, WindowText> caption;
    std::vector<std::string> events;  // "open mult", "close prev", "repaint mult", "post", ...
    SetupFlags shownFlags;
    std::vector<WindowText> reports;
    bool closing = false;

    bool IsOpen(CompanionWindow window) const override { return open.count(window) != 0; }
    void Open(CompanionWindow window, const WindowText& text) override {
        open.insert(window);
        caption[window] = text;
        events.push_back("open " + Name(window));
    }
    void Close(CompanionWindow window) override {
        open.erase(window);
        events.push_back("close " + Name(window));
    }
    void SetCaption(CompanionWindow window, const WindowText& text) override { caption[window] = text; }
    void Repaint(CompanionWindow window) override { events.push_back("repaint " + Name(window)); }
    void PostRefresh() override { events.push_back("post"); }
    void ShowFlags(const SetupFlags& flags) override { shownFlags = flags; }
    void ShowReport(const WindowText& report) override { reports.push_back(report); }
    bool Closing() const override { return closing; }

    static std::string Name(CompanionWindow window) {
        return window == CompanionWindow::multiplier ? "mult" : "prev";
    }
};
