#include "ui/win32/host_client.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/win32/window_text_win32.h"

namespace {

// The host's members.
constexpr DISPID kDialFrequency = 2;
constexpr DISPID kGetEntryField = 8;
constexpr DISPID kRunMacro = 16;
constexpr DISPID kSetEntryField = 18;

BSTR BstrFromAnsi(const std::string& text) {
    const std::wstring wide = WideFromCodePage(text, CP_ACP);
    return SysAllocStringLen(wide.data(), UINT(wide.size()));
}

std::string Describe(HRESULT hr) {
    wchar_t* message = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, DWORD(hr), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text = message ? Utf8FromWide(message, wcslen(message)) : std::string();
    if (message) LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    return text.empty() ? std::string("error ") + code : text + " (" + code + ")";
}

// What the server put in an EXCEPINFO, freed when it goes.
struct Exception {
    EXCEPINFO info{};
    ~Exception() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

}  // namespace

bool HostClient::Attach() {
    app_.reset();
    // Under Wine, oleaut32 looks up its tracing entry points on their first use
    // (GetModuleHandle, GetProcAddress), which takes the loader lock. Making
    // and freeing a text as a call's argument is made and freed does that now,
    // during the start: once an unload holds the loader lock and waits for
    // this thread, neither this thread nor a host's thread serving the call
    // (the same module) needs it any more.
    { Variant warmUp = Variant::String(BstrFromAnsi("<MODE:RTTY>")); }
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Dorv2.Application", &clsid))) return false;
    ComPtr<IUnknown> unknown;
    if (FAILED(GetActiveObject(clsid, nullptr, unknown.put())) || !unknown) return false;
    return SUCCEEDED(unknown->QueryInterface(IID_IDispatch, app_.put_void())) && app_;
}

bool HostClient::Invoke(DISPID id, WORD kind, std::initializer_list<VARIANT> args, Variant& result,
                        const char* what) {
    if (!app_) return false;
    // IDispatch takes the arguments last to first.
    std::vector<VARIANT> reversed(args.begin(), args.end());
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, UINT(reversed.size()), 0};
    Exception exception;
    UINT badArgument = 0;
    const HRESULT hr = app_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result.get(),
                                    &exception.info, &badArgument);
    if (SUCCEEDED(hr)) return true;
    std::string reason;
    if (hr == DISP_E_EXCEPTION && exception.info.bstrDescription)
        reason = Utf8FromWide(exception.info.bstrDescription, SysStringLen(exception.info.bstrDescription));
    if (reason.empty()) reason = Describe(hr);
    lastError_ = std::string(what) + ": " + reason;
    return false;
}

std::optional<double> HostClient::DialFrequency() {
    Variant result;
    if (!Invoke(kDialFrequency, DISPATCH_PROPERTYGET, {}, result, "DialFrequency")) return std::nullopt;
    const HRESULT hr = VariantChangeType(result.get(), result.get(), 0, VT_R8);
    if (FAILED(hr)) {
        lastError_ = "DialFrequency: " + Describe(hr);
        return std::nullopt;
    }
    return result.value().dblVal;
}

std::optional<std::string> HostClient::GetEntryField(int index) {
    Variant field = Variant::Long(index);
    Variant result;
    if (!Invoke(kGetEntryField, DISPATCH_METHOD, {field.value()}, result, "GetEntryField")) return std::nullopt;
    const HRESULT hr = VariantChangeType(result.get(), result.get(), 0, VT_BSTR);
    if (FAILED(hr)) {
        lastError_ = "GetEntryField(" + std::to_string(index) + "): " + Describe(hr);
        return std::nullopt;
    }
    return AnsiFromWide(result.value().bstrVal, SysStringLen(result.value().bstrVal));
}

bool HostClient::SetEntryField(int index, const std::string& text) {
    Variant field = Variant::Long(index);
    Variant value = Variant::String(BstrFromAnsi(text));
    Variant result;
    return Invoke(kSetEntryField, DISPATCH_METHOD, {field.value(), value.value()}, result, "SetEntryField");
}

bool HostClient::RunMacro(const std::string& macro) {
    Variant text = Variant::String(BstrFromAnsi(macro));
    Variant result;
    return Invoke(kRunMacro, DISPATCH_METHOD, {text.value()}, result, "RunMacro");
}
