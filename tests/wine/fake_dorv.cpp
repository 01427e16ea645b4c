#include "wine/fake_dorv.h"

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

// Two-pass conversion: the first call returns the byte count, the second fills the buffer. A null
// text or a non-positive length gives "", and a failed conversion (size 0) also yields "".
std::string ToAnsi(const wchar_t* text, int length) {
    if (!text || length <= 0) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

// SysAllocStringLen with a null source allocates `size` uninitialised characters that the second
// conversion fills. Empty text gives a zero-length BSTR, not a null one. The BSTR belongs to
// whoever receives it; in Answer, that is the VARIANT returned to Invoke's caller.
BSTR ToBstr(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    BSTR result = SysAllocStringLen(nullptr, UINT(size));
    if (result && size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), result, size);
    return result;
}

// Gives e.g. "CoCreateGuid failed: 0x80004005", with the HRESULT as eight hex digits.
std::string HresultText(const char* what, HRESULT hr) {
    char text[128];
    wsprintfA(text, "%s failed: 0x%08lX", what, static_cast<unsigned long>(hr));
    return text;
}

// An entry-field index: any integer VARIANT, by value or by reference.
HRESULT ReadIndex(const VARIANT& argument, long& index) {
    // Masking VT_BYREF admits the by-reference forms of the same integer types. VT_I8, VT_BOOL,
    // reals and strings are all refused here.
    switch (V_VT(&argument) & ~VT_BYREF) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2:
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: break;
    default: return DISP_E_TYPEMISMATCH;
    }
    // The converted value is VT_I4, which holds no resource, so it needs no VariantClear.
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(&argument), 0, VT_I4);
    if (FAILED(hr)) return hr;  // e.g. an unsigned value beyond a long: DISP_E_OVERFLOW
    index = V_I4(&converted);
    return S_OK;
}

// A text argument: a BSTR by value or by reference (a null BSTR is "").
HRESULT ReadText(const VARIANT& argument, std::string& text) {
    // SysStringLen of a null BSTR is 0, so a null BSTR reads as "". A by-reference VARIANT whose
    // pointer is null is a type mismatch, not "".
    BSTR value = nullptr;
    if (V_VT(&argument) == VT_BSTR) value = V_BSTR(&argument);
    else if (V_VT(&argument) == (VT_BSTR | VT_BYREF) && V_BSTRREF(&argument)) value = *V_BSTRREF(&argument);
    else return DISP_E_TYPEMISMATCH;
    text = ToAnsi(value, int(SysStringLen(value)));
    return S_OK;
}

// One dispatchable member. `kinds` is a mask tested against Invoke's flags, and `argumentCount`
// must match cArgs exactly.
struct Member {
    const wchar_t* name;
    DISPID id;
    WORD kinds;  // Invoke flags that select it
    UINT argumentCount;
};

// GetEntryField is the only member accepted both as a method and as a property get.
constexpr Member kMembers[] = {
    {L"DialFrequency", dorv_member::kDialFrequency, DISPATCH_PROPERTYGET, 0},
    {L"GetEntryField", dorv_member::kGetEntryField, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1},
    {L"RunMacro", dorv_member::kRunMacro, DISPATCH_METHOD, 1},
    {L"SetEntryField", dorv_member::kSetEntryField, DISPATCH_METHOD, 2},
};

const Member* FindMember(DISPID id) {
    for (const Member& member : kMembers)
        if (member.id == id) return &member;
    return nullptr;
}

// A non-BSTR type marks a field that answers without text; its `text` is then "".
struct Field {
    std::string text;
    VARTYPE type = VT_BSTR;  // VT_BSTR: answers `text`; otherwise a value without text
};

}  // namespace

// The automation object. Reference-counted by COM; FakeDorv holds one reference.
class FakeDorv::Object final : public IDispatch {
public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at 1, the reference FakeDorv holds. The destructor is private, so only the
    // Release that reaches zero destroys the object.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: no type information; the names map for completeness only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    // Every slot starts as DISPID_UNKNOWN and only names[0] is matched, case-insensitively.
    // Example: {"runmacro", "macro"} gives ids {16, DISPID_UNKNOWN} and DISP_E_UNKNOWNNAME, with
    // the member id still filled in.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        if (!names || !ids) return E_INVALIDARG;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            // Only member names; the members' parameters have no names.
            if (i == 0)
                for (const Member& member : kMembers)
                    if (names[0] && lstrcmpiW(names[0], member.name) == 0) ids[0] = member.id;
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        // Only IID_NULL is valid here. Clearing the result first leaves a caller VT_EMPTY on every
        // failure path after this line.
        if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        if (result) VariantInit(result);
        int stall = 0;
        {
            std::lock_guard lock(mutex_);
            // The call is counted before any stall, so CallsBegun sees a stalled call. The
            // exchange consumes the stall, so only one call waits.
            ++begun_;
            stall = std::exchange(stallMs_, 0);
        }
        // The sleep runs outside the lock, so accessors on other threads keep working while a call
        // stalls.
        if (stall > 0) Sleep(DWORD(stall));
        DorvCall call;
        call.member = id;
        call.thread = GetCurrentThreadId();
        // Serve takes the mutex itself. The record is appended only afterwards, so Calls lists a
        // call once it is served, and failures are recorded too.
        call.result = Serve(call, flags, params, result, exception, argumentError);
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        return call.result;
    }

    // All of these are public so FakeDorv's accessors can reach them. The mutex guards every one
    // of them.
    mutable std::mutex mutex_;
    std::map<long, Field> fields_;
    double dialHz_ = 0;
    HRESULT failure_ = S_OK;
    std::wstring description_ = L"The host did not carry out the call";
    int stallMs_ = 0;
    std::size_t begun_ = 0;
    std::vector<DorvCall> calls_;

private:
    ~Object() = default;

    // Checks run in a fixed order: member and kind, params, named arguments, count, argument
    // array. Example: RunMacro invoked as DISPATCH_PROPERTYGET fails the kinds test, giving
    // DISP_E_MEMBERNOTFOUND.
    HRESULT Serve(DorvCall& call, WORD flags, const DISPPARAMS* params, VARIANT* result,
                  EXCEPINFO* exception, UINT* argumentError) {
        const Member* member = FindMember(call.member);
        if (!member || !(flags & member->kinds)) return DISP_E_MEMBERNOTFOUND;
        if (!params) return E_INVALIDARG;
        if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        if (params->cArgs != member->argumentCount) return DISP_E_BADPARAMCOUNT;
        if (params->cArgs != 0 && !params->rgvarg) return E_INVALIDARG;

        // The arguments arrive last first: rgvarg[cArgs - 1] is the first.
        auto argument = [&](UINT position) -> const VARIANT& {
            return params->rgvarg[params->cArgs - 1 - position];
        };
        // puArgErr indexes rgvarg, which runs in reverse. With SetEntryField's two arguments, a
        // bad text at position 1 reports 0.
        auto reject = [&](UINT position, HRESULT hr) {
            if (argumentError) *argumentError = params->cArgs - 1 - position;
            return hr;
        };
        if (call.member == dorv_member::kGetEntryField || call.member == dorv_member::kSetEntryField)
            if (HRESULT hr = ReadIndex(argument(0), call.index); FAILED(hr)) return reject(0, hr);
        if (call.member == dorv_member::kRunMacro)
            if (HRESULT hr = ReadText(argument(0), call.text); FAILED(hr)) return reject(0, hr);
        if (call.member == dorv_member::kSetEntryField)
            if (HRESULT hr = ReadText(argument(1), call.text); FAILED(hr)) return reject(1, hr);

        // The injected failure is checked only after the arguments pass. A bad argument is
        // therefore still reported as such, and a failed call still records its index and text.
        std::lock_guard lock(mutex_);
        if (failure_ != S_OK) {
            // The caller frees both allocated BSTRs. Other failure codes leave EXCEPINFO
            // untouched.
            if (failure_ == DISP_E_EXCEPTION && exception) {
                *exception = EXCEPINFO{};
                exception->bstrSource = SysAllocString(kDorvProgId);
                exception->bstrDescription = SysAllocString(description_.c_str());
                exception->scode = E_FAIL;
            }
            return failure_;
        }
        switch (call.member) {
        case dorv_member::kDialFrequency:
            if (result) {
                V_VT(result) = VT_R8;
                V_R8(result) = dialHz_;
            }
            break;
        case dorv_member::kGetEntryField:
            // operator[] inserts a default Field (VT_BSTR, "") for an index never set, so unset
            // fields answer "".
            if (result) Answer(fields_[call.index], *result);
            break;
        case dorv_member::kSetEntryField:
            // A received write also replaces an unconvertible field with text.
            fields_[call.index] = Field{call.text, VT_BSTR};
            break;
        default:  // RunMacro: nothing to do beyond the record
            break;
        }
        return S_OK;
    }

    static void Answer(const Field& field, VARIANT& result) {
        V_VT(&result) = field.type;
        switch (field.type) {
        case VT_BSTR: V_BSTR(&result) = ToBstr(field.text); break;
        case VT_ERROR: V_ERROR(&result) = E_FAIL; break;
        case VT_DISPATCH: V_DISPATCH(&result) = nullptr; break;
        // VT_NULL carries no payload, so setting the type is enough.
        default: break;  // VT_NULL
        }
    }

    std::atomic<ULONG> references_{1};
};

// The thread an ownThread object lives on: it sets the object up, pumps
// messages until told to stop, and tears the object down.
class FakeDorv::Home {
public:
    // thread_ is the last member, so threadId_, ready_ and error_ are initialised before Main can
    // touch them. The wait returns once Main has set its thread id and run Setup.
    explicit Home(FakeDorv& dorv) : thread_([this, &dorv] { Main(dorv); }) {
        ready_.wait(false);
        if (!error_.empty()) {
            // The constructor throws, so the destructor never runs. The thread is joined here,
            // because destroying a joinable std::thread would terminate.
            thread_.join();
            throw std::runtime_error(error_);
        }
    }
    ~Home() {
        // WM_QUIT makes GetMessageW return 0, ending the loop so Teardown runs on the home thread.
        PostThreadMessageW(threadId_.load(), WM_QUIT, 0, 0);
        thread_.join();
    }
    // Runs `work` on the home thread and waits for it.
    void Run(const std::function<void()>& work) {
        std::atomic<bool> done{false};
        // The heap task is deleted by the home thread after it runs. Its by-reference captures
        // stay valid because Run blocks until `done` is set.
        auto task = new std::function<void()>([&] {
            work();
            done = true;
            done.notify_one();
        });
        PostThreadMessageW(threadId_.load(), kRunMessage, 0, reinterpret_cast<LPARAM>(task));
        done.wait(false);
    }

private:
    static constexpr UINT kRunMessage = WM_APP + 1;

    void Main(FakeDorv& dorv) {
        threadId_ = GetCurrentThreadId();
        MSG message;
        // Creates the thread's message queue before ready_ is signalled, so PostThreadMessageW
        // from other threads is not lost.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
        try {
            dorv.Setup();
        } catch (const std::exception& e) {
            error_ = e.what();
        }
        const bool ok = error_.empty();
        ready_ = true;
        ready_.notify_one();
        // A failed Setup has already undone its own work through its `fail` path, so Teardown is
        // skipped.
        if (!ok) return;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // A null hwnd separates this thread message from a window message with the same value.
            if (message.message == kRunMessage && !message.hwnd) {
                auto* task = reinterpret_cast<std::function<void()>*>(message.lParam);
                (*task)();
                delete task;
                continue;
            }
            // Everything else is dispatched, including COM's own apartment messages; this is how
            // incoming calls reach Invoke.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        dorv.Teardown();
    }

    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> ready_{false};
    std::string error_;
    std::thread thread_;
};

FakeDorv::FakeDorv(DorvHome home) {
    if (home == DorvHome::ownThread)
        home_ = new Home(*this);
    else
        Setup();
}

FakeDorv::~FakeDorv() {
    if (home_)
        delete home_;  // tears down on its own thread
    else
        Teardown();
}

void FakeDorv::Setup() {
    // S_FALSE (COM already initialised) counts as success and still needs the matching
    // CoUninitialize.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(init)) throw std::runtime_error(HresultText("CoInitializeEx (apartment-threaded)", init));
    comInitialised_ = true;
    // Undoes whatever was done so far and throws. Deleting the key is harmless if it was never
    // written.
    auto fail = [this](const std::string& what) {
        if (object_) object_->Release();
        object_ = nullptr;
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kDorvProgId);
        CoUninitialize();
        comInitialised_ = false;
        throw std::runtime_error(what);
    };

    // A new class id per instance means a registration left over from an earlier run never
    // matches.
    if (HRESULT hr = CoCreateGuid(&clsid_); FAILED(hr)) fail(HresultText("CoCreateGuid", hr));
    wchar_t clsidText[64] = {};
    StringFromGUID2(clsid_, clsidText, 64);
    HKEY key = nullptr;
    // Writes the braced GUID text as the default value of the ProgID's CLSID subkey; the size
    // includes the terminator.
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Dorv2.Application\\CLSID", 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsidText),
                                DWORD((lstrlenW(clsidText) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // `status` carries either the create failure or the set failure.
    if (status != ERROR_SUCCESS) fail(HresultText("writing the ProgID key", HRESULT_FROM_WIN32(status)));

    object_ = new Object;
    if (HRESULT hr = RegisterRunning(); FAILED(hr)) {
        // Wine keeps the table of running objects in its RpcSs service; it is
        // unreachable in a session still served by the wineserver that created
        // the prefix (wait for that one with `wineserver -w` first).
        std::string what = HresultText("RegisterActiveObject", hr);
        if (hr == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)) what += " (the RpcSs service is not running)";
        fail(what);
    }
}

void FakeDorv::Teardown() {
    // Revoking first drops the table's strong reference. Disconnecting then drops the stubs'
    // references, so the Release below leaves the object with no FakeDorv reference before COM is
    // uninitialised.
    if (registered_) RevokeActiveObject(registration_, nullptr);
    registered_ = false;
    CoDisconnectObject(object_, 0);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kDorvProgId);
    object_->Release();
    if (comInitialised_) CoUninitialize();
}

void FakeDorv::Unregister() {
    auto work = [this] {
        if (registered_) RevokeActiveObject(registration_, nullptr);
        registered_ = false;
        // Drops the stubs' references: proxies in other apartments now fail.
        CoDisconnectObject(object_, 0);
    };
    // The work runs on the thread whose apartment holds the object. The object stays alive through
    // FakeDorv's reference, so Register can put it back.
    if (home_) home_->Run(work); else work();
}

void FakeDorv::Register() {
    // A failed registration leaves registered_ false, so a later Register tries again.
    if (registered_) return;
    HRESULT hr = S_OK;
    auto work = [&] { hr = RegisterRunning(); };
    if (home_) home_->Run(work); else work();
    if (FAILED(hr)) throw std::runtime_error(HresultText("RegisterActiveObject", hr));
}

HRESULT FakeDorv::RegisterRunning() {
    // ACTIVEOBJECT_STRONG makes the running object table hold its own reference. registered_
    // ensures it is revoked only once.
    const HRESULT hr = RegisterActiveObject(object_, clsid_, ACTIVEOBJECT_STRONG, &registration_);
    registered_ = SUCCEEDED(hr);
    return hr;
}

void FakeDorv::SetDialFrequency(double hz) {
    std::lock_guard lock(object_->mutex_);
    object_->dialHz_ = hz;
}

double FakeDorv::DialFrequency() const {
    std::lock_guard lock(object_->mutex_);
    return object_->dialHz_;
}

void FakeDorv::SetEntryField(long index, const std::string& text) {
    std::lock_guard lock(object_->mutex_);
    // Clears any unconvertible type set earlier for this index.
    object_->fields_[index] = Field{text, VT_BSTR};
}

void FakeDorv::SetEntryFieldUnconvertible(long index, VARTYPE type) {
    if (type != VT_NULL && type != VT_ERROR && type != VT_DISPATCH)
        throw std::invalid_argument("an entry field without text is VT_NULL, VT_ERROR or VT_DISPATCH");
    std::lock_guard lock(object_->mutex_);
    object_->fields_[index] = Field{"", type};
}

std::string FakeDorv::EntryField(long index) const {
    std::lock_guard lock(object_->mutex_);
    auto field = object_->fields_.find(index);
    // find does not insert, unlike a GetEntryField call. An unconvertible field also reads ""
    // here.
    return field == object_->fields_.end() ? std::string() : field->second.text;
}

void FakeDorv::FailCalls(HRESULT error) {
    std::lock_guard lock(object_->mutex_);
    // S_OK makes calls answer normally again.
    object_->failure_ = error;
}

void FakeDorv::SetExceptionDescription(const std::wstring& description) {
    std::lock_guard lock(object_->mutex_);
    object_->description_ = description;
}

void FakeDorv::StallNextCall(int ms) {
    std::lock_guard lock(object_->mutex_);
    object_->stallMs_ = ms;
}

std::vector<DorvCall> FakeDorv::Calls() const {
    std::lock_guard lock(object_->mutex_);
    // Returns a copy, so callers can iterate it without holding the lock.
    return object_->calls_;
}

std::size_t FakeDorv::CallsBegun() const {
    std::lock_guard lock(object_->mutex_);
    return object_->begun_;
}

std::vector<std::string> FakeDorv::Macros() const {
    std::vector<std::string> macros;
    // Only calls that succeeded count as macros run; failed or rejected ones are skipped.
    for (const DorvCall& call : Calls())
        if (call.member == dorv_member::kRunMacro && call.result == S_OK) macros.push_back(call.text);
    return macros;
}

std::vector<FieldWrite> FakeDorv::FieldWrites() const {
    std::vector<FieldWrite> writes;
    for (const DorvCall& call : Calls())
        if (call.member == dorv_member::kSetEntryField && call.result == S_OK)
            writes.push_back(FieldWrite{call.index, call.text});
    return writes;
}

void FakeDorv::ClearRecord() {
    std::lock_guard lock(object_->mutex_);
    // Only the record is reset; field values, dial frequency, failure mode and any pending stall
    // stay as they are.
    object_->calls_.clear();
    object_->begun_ = 0;
}

bool FakeDorv::WaitForMacros(std::size_t count, int timeoutMs) {
    // The predicate rebuilds the list under the mutex each time it is tested, so calls served on
    // any thread are seen.
    return PumpUntil([&] { return Macros().size() >= count; }, timeoutMs);
}

bool FakeDorv::WaitForFieldWrites(std::size_t count, int timeoutMs) {
    return PumpUntil([&] { return FieldWrites().size() >= count; }, timeoutMs);
}

bool FakeDorv::WaitForCalls(std::size_t count, int timeoutMs) {
    return PumpUntil([&] { return Calls().size() >= count; }, timeoutMs);
}
