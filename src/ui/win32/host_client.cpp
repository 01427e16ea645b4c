#include "ui/win32/host_client.h"

#include <cstdio>
#include <vector>

#include "ui/win32/window_text_win32.h"

namespace {

// The host's members.
constexpr DISPID kDialFrequency = 2;
constexpr DISPID kGetEntryField = 8;
constexpr DISPID kRunMacro = 16;
constexpr DISPID kSetEntryField = 18;

// Owns one VARIANT and clears it.
struct Variant {
    VARIANT value;
    Variant() { VariantInit(&value); }
    ~Variant() { VariantClear(&value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

BSTR BstrFromAnsi(const std::string& text) {
    const std::wstring wide = WideFromCodePage(text, CP_ACP);
    return SysAllocStringLen(wide.data(), UINT(wide.size()));
}

std::string Describe(HRESULT hr) {
    char* message = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, DWORD(hr), 0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text = message ? message : "";
    if (message) LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.'))
        text.pop_back();
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    return text.empty() ? std::string("error ") + code : text + " (" + code + ")";
}

}  // namespace

bool HostClient::Attach() {
    Detach();
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Dorv2.Application", &clsid))) return false;
    IUnknown* unknown = nullptr;
    if (FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown) return false;
    IDispatch* dispatch = nullptr;
    const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    unknown->Release();
    if (FAILED(hr)) return false;
    app_ = dispatch;
    return true;
}

void HostClient::Detach() {
    if (app_) app_->Release();
    app_ = nullptr;
}

bool HostClient::Invoke(DISPID id, WORD kind, VARIANT* args, UINT count, VARIANT* result,
                        const char* what) {
    if (!app_) return false;
    // IDispatch takes the arguments last to first.
    std::vector<VARIANT> reversed(args, args + count);
    for (UINT i = 0; i < count / 2; ++i) std::swap(reversed[i], reversed[count - 1 - i]);
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, count, 0};
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT hr = app_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result,
                                    &exception, &badArgument);
    if (SUCCEEDED(hr)) return true;
    std::string reason;
    if (hr == DISP_E_EXCEPTION && exception.bstrDescription)
        reason = AnsiFromWide(exception.bstrDescription, SysStringLen(exception.bstrDescription));
    if (reason.empty()) reason = Describe(hr);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    lastError_ = std::string(what) + ": " + reason;
    return false;
}

std::optional<double> HostClient::DialFrequency() {
    Variant result;
    if (!Invoke(kDialFrequency, DISPATCH_PROPERTYGET, nullptr, 0, &result.value, "DialFrequency"))
        return std::nullopt;
    const HRESULT hr = VariantChangeType(&result.value, &result.value, 0, VT_R8);
    if (FAILED(hr)) {
        lastError_ = "DialFrequency: " + Describe(hr);
        return std::nullopt;
    }
    return result.value.dblVal;
}

std::optional<std::string> HostClient::GetEntryField(int index) {
    Variant field;
    field.value.vt = VT_I4;
    field.value.lVal = index;
    Variant result;
    if (!Invoke(kGetEntryField, DISPATCH_METHOD, &field.value, 1, &result.value, "GetEntryField"))
        return std::nullopt;
    const HRESULT hr = VariantChangeType(&result.value, &result.value, 0, VT_BSTR);
    if (FAILED(hr)) {
        lastError_ = "GetEntryField(" + std::to_string(index) + "): " + Describe(hr);
        return std::nullopt;
    }
    return AnsiFromWide(result.value.bstrVal, SysStringLen(result.value.bstrVal));
}

bool HostClient::SetEntryField(int index, const std::string& text) {
    Variant args[2];
    args[0].value.vt = VT_I4;
    args[0].value.lVal = index;
    args[1].value.vt = VT_BSTR;
    args[1].value.bstrVal = BstrFromAnsi(text);
    VARIANT values[2] = {args[0].value, args[1].value};
    Variant result;
    return Invoke(kSetEntryField, DISPATCH_METHOD, values, 2, &result.value, "SetEntryField");
}

bool HostClient::RunMacro(const std::string& macro) {
    Variant arg;
    arg.value.vt = VT_BSTR;
    arg.value.bstrVal = BstrFromAnsi(macro);
    Variant result;
    return Invoke(kRunMacro, DISPATCH_METHOD, &arg.value, 1, &result.value, "RunMacro");
}
