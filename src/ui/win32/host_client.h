#pragma once
// The COM client of the host's automation object "Dorv2.Application": a
// running instance attached with GetActiveObject, called through
// IDispatch::Invoke with the host's fixed DISPIDs. It belongs to the
// companion thread: created, used and released there, in that thread's
// apartment.
#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "ui/host_automation.h"
#include "ui/win32/owned.h"

class HostClient final : public HostAutomation {
public:
    HostClient() = default;
    HostClient(const HostClient&) = delete;
    HostClient& operator=(const HostClient&) = delete;

    // Attaches to the running object; false (and no interface) when the host
    // object is not running or offers no IDispatch.
    bool Attach();

    bool Attached() const override { return bool(app_); }
    std::optional<double> DialFrequency() override;
    std::optional<std::string> GetEntryField(int index) override;
    bool SetEntryField(int index, const std::string& text) override;
    bool RunMacro(const std::string& macro) override;
    std::string LastError() const override { return lastError_; }

private:
    // Calls one member with `args` in the order the member takes them.
    bool Invoke(DISPID id, WORD kind, std::initializer_list<VARIANT> args, Variant& result, const char* what);

    ComPtr<IDispatch> app_;
    std::string lastError_;
};
