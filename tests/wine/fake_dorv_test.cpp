// The host stand-in seen from another apartment, the way the plug-in's
// companion thread sees the host: CLSIDFromProgID, GetActiveObject,
// IDispatch::Invoke with the fixed dispatch ids, while the main thread (the
// host's) pumps messages and the calls are marshalled to it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "wine/fake_dorv.h"
#include "wine/message_pump.h"

namespace {

// A VARIANT that clears itself.
struct Variant {
    // Owned by this wrapper: whatever it holds, such as a BSTR from Text(), is freed by
    // VariantClear in the destructor.
    VARIANT value;
    Variant() { VariantInit(&value); }
    ~Variant() { VariantClear(&value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// Writes a VT_I4 first and converts it in place when another type is asked for: Long(b, 9, VT_I2)
// leaves VT_I2 holding 9. It returns the Variant's address so calls can be written inline in
// Call's argument list.
Variant* Long(Variant& v, long value, VARTYPE type = VT_I4) {
    V_VT(&v.value) = VT_I4;
    V_I4(&v.value) = value;
    if (type != VT_I4) VariantChangeType(&v.value, &v.value, 0, type);
    return &v;
}

// The BSTR belongs to `v` and is freed when `v` is destroyed, after the call that used it.
Variant* Text(Variant& v, const wchar_t* text) {
    V_VT(&v.value) = VT_BSTR;
    V_BSTR(&v.value) = SysAllocString(text);
    return &v;
}

// Two passes: the first call measures the converted size, the second fills a string of exactly
// that size. An empty or null BSTR has length 0, so the result is "".
std::string Ansi(BSTR text) {
    const int length = int(SysStringLen(text));
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

// Answers of any other type give "(not text)", so a test can tell them apart from an empty text.
std::string TextOf(const Variant& v) {
    return V_VT(&v.value) == VT_BSTR ? Ansi(V_BSTR(&v.value)) : "(not text)";
}

// Invoke with the arguments in their natural order (Invoke takes them last first).
HRESULT Call(IDispatch* host, DISPID member, WORD flags, std::initializer_list<Variant*> arguments,
             VARIANT* result = nullptr, EXCEPINFO* exception = nullptr) {
    // For {e, f} this holds [f, e]. The VARIANT structs are copied bit for bit, so nothing here
    // may clear them.
    std::vector<VARIANT> reversed;
    for (auto argument = arguments.end(); argument != arguments.begin();)
        reversed.push_back((*--argument)->value);  // shallow: the Variants keep ownership
    // No arguments give a null argument array; there are never named arguments here.
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, UINT(reversed.size()), 0};
    // Receives the index of a rejected argument; the tests judge by the HRESULT alone.
    UINT argumentError = 0;
    return host->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception,
                        &argumentError);
}

// What the plug-in does to reach the host; nullptr (and the failing step's
// code in `hr`) when the host is not there.
IDispatch* AttachToHost(HRESULT& hr) {
    CLSID clsid;
    // Every step stores its code in `hr` first, so a caller sees which step failed.
    if (FAILED(hr = CLSIDFromProgID(kDorvProgId, &clsid))) return nullptr;
    IUnknown* unknown = nullptr;
    // Looks the instance up in the running object table; from another apartment this gives a
    // proxy.
    if (FAILED(hr = GetActiveObject(clsid, nullptr, &unknown))) return nullptr;
    IDispatch* host = nullptr;
    // On failure `host` stays nullptr and `hr` holds the code. On success the caller owns the one
    // reference and must Release it.
    hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&host));
    unknown->Release();
    return host;
}

// `body` on a thread of its own apartment (as the companion thread), started at
// once; Finish() pumps this thread's messages until it has ended.
class OtherApartment {
public:
    // `finished_` is declared before `thread_`, so it is constructed before the thread starts and
    // reads or writes it.
    explicit OtherApartment(std::function<void()> body)
        : thread_([this, body = std::move(body)] {
              // A single-threaded apartment of its own, so every call to the host is marshalled to
              // the thread that registered it, and that thread must pump.
              CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
              body();
              CoUninitialize();
              // Set only after CoUninitialize, so Finish() waits out the apartment's teardown as
              // well.
              finished_ = true;
          }) {}
    // Joins before the captured references go out of scope, even when a test never calls Finish().
    ~OtherApartment() { Finish(); }
    // true when the body ended within the timeout (it is waited for anyway).
    bool Finish(int timeoutMs = 10000) {
        if (!thread_.joinable()) return true;
        // Pumping, not a plain join: the body's calls are served by this thread's messages, and
        // joining without pumping would hang it.
        const bool inTime = PumpUntil([this] { return finished_.load(); }, timeoutMs);
        // A late body still gets up to two minutes of pumping so the join below can return; the
        // result is already decided by `inTime`.
        PumpUntil([this] { return finished_.load(); }, 120000);
        thread_.join();
        return inTime;
    }

private:
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

void RunInOtherApartment(std::function<void()> body) {
    // The temporary is finished here, so its destructor finds the thread already joined.
    EXPECT_TRUE(OtherApartment(std::move(body)).Finish());
}

class FakeDorvTest : public ::testing::Test {
protected:
    // Created on the test thread, which therefore serves all marshalled calls. A unique_ptr, so a
    // test can destroy the host and make a new one.
    std::unique_ptr<FakeDorv> host = std::make_unique<FakeDorv>();
};

TEST_F(FakeDorvTest, AnswersFromItsStateAndRecordsMacrosAndWritesOnItsOwnThread) {
    host->SetDialFrequency(14080301.5);
    host->SetEntryField(5, "DL1ABC");
    // An empty field must come back as empty text.
    host->SetEntryField(9, "");

    HRESULT attached = E_FAIL;
    double dial = 0;
    std::string field5, field9, unset, field6After;
    std::vector<HRESULT> results;
    DISPID runMacroId = 0;
    RunInOtherApartment([&] {
        IDispatch* dorv = AttachToHost(attached);
        if (!dorv) return;
        // One Variant per argument: the list passed to Call holds pointers, and each must live
        // until its call has returned.
        Variant a, b, c, d, e, f, g, h;
        Variant dialValue, field5Value, field9Value, unsetValue, field6Value;
        // A braced list evaluates its elements left to right, so the calls run in this order; the
        // member order checked at the end depends on it.
        results = {
            Call(dorv, dorv_member::kDialFrequency, DISPATCH_PROPERTYGET, {}, &dialValue.value),
            Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(a, 5)}, &field5Value.value),
            Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(b, 9, VT_I2)}, &field9Value.value),
            Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(c, 7)}, &unsetValue.value),
            Call(dorv, dorv_member::kRunMacro, DISPATCH_METHOD, {Text(d, L"<SP1>")}),
            Call(dorv, dorv_member::kSetEntryField, DISPATCH_METHOD, {Long(e, 6), Text(f, L"0117")}),
            Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(g, 6)}, &field6Value.value),
            Call(dorv, dorv_member::kRunMacro, DISPATCH_METHOD, {Text(h, L"<MODE:RTTY>")}),
        };
        // Only a double is taken; any other answer leaves `dial` at 0 and fails the check below.
        if (V_VT(&dialValue.value) == VT_R8) dial = V_R8(&dialValue.value);
        field5 = TextOf(field5Value);
        field9 = TextOf(field9Value);
        unset = TextOf(unsetValue);
        field6After = TextOf(field6Value);
        // Written in lower case, so the expected id shows that the name lookup ignores letter
        // case. The array is writable because LPOLESTR is not const.
        wchar_t name[] = L"runmacro";
        LPOLESTR names[] = {name};
        dorv->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &runMacroId);
        dorv->Release();
    });

    // Without a host none of the values below were set.
    ASSERT_EQ(attached, S_OK);
    EXPECT_EQ(results, std::vector<HRESULT>(8, S_OK));
    EXPECT_EQ(dial, 14080301.5);
    EXPECT_EQ(field5, "DL1ABC");
    EXPECT_EQ(field9, "");
    EXPECT_EQ(unset, "");
    EXPECT_EQ(field6After, "0117");
    EXPECT_EQ(runMacroId, dorv_member::kRunMacro);

    EXPECT_EQ(host->Macros(), (std::vector<std::string>{"<SP1>", "<MODE:RTTY>"}));
    // Only the write made through Invoke is recorded; the SetEntryField calls made from the test
    // thread are not.
    EXPECT_EQ(host->FieldWrites(), (std::vector<FieldWrite>{{6, "0117"}}));
    EXPECT_EQ(host->EntryField(6), "0117");
    std::vector<DISPID> members;
    // Each recorded call carries the id of the thread that served it.
    for (const DorvCall& call : host->Calls()) {
        members.push_back(call.member);
        EXPECT_EQ(call.thread, GetCurrentThreadId()) << "marshalled to the registering thread";
    }
    // Dial frequency is 2, field read 8, macro 16, field write 18, in call order. GetIDsOfNames is
    // not among the eight.
    EXPECT_EQ(members, (std::vector<DISPID>{2, 8, 8, 8, 16, 18, 8, 16}));
}

TEST_F(FakeDorvTest, WaitForMacrosPumpsUntilTheyArriveOrTheTimeout) {
    // The body starts at once, while this thread is still free to pump inside WaitForMacros.
    OtherApartment plugin([] {
        HRESULT hr;
        IDispatch* dorv = AttachToHost(hr);
        if (!dorv) return;
        for (const wchar_t* macro : {L"<MODE:RTTY>", L"<BAUDRATE:45.45>", L"<SP1>"}) {
            // The pause makes the wait span several arrivals instead of one batch.
            Sleep(50);
            Variant text;
            Call(dorv, dorv_member::kRunMacro, DISPATCH_METHOD, {Text(text, macro)});
        }
        dorv->Release();
    });
    // WaitForMacros has to pump: the macros only arrive as messages to this thread.
    EXPECT_TRUE(host->WaitForMacros(3, 10000));
    EXPECT_EQ(host->Macros(), (std::vector<std::string>{"<MODE:RTTY>", "<BAUDRATE:45.45>", "<SP1>"}));
    EXPECT_TRUE(plugin.Finish());

    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(host->WaitForMacros(4, 200));
    // A fourth macro never comes, so the full 200 ms must pass; 10 ms are left for the tick
    // counter's coarseness.
    EXPECT_GE(GetTickCount64() - start, 190u);

    host->ClearRecord();
    EXPECT_TRUE(host->Calls().empty());
}

// Calls a host would refuse: nothing is run or written, and the caller learns why.
TEST_F(FakeDorvTest, RefusesUnknownMembersAndWrongArguments) {
    host->SetEntryField(6, "0042");
    // Each case pairs a member and flags with a way of building the arguments and the HRESULT the
    // host must answer.
    struct Case {
        const char* what;
        DISPID member;
        WORD flags;
        std::function<HRESULT(IDispatch*, DISPID, WORD)> call;
        HRESULT expected;
    };
    // Every helper builds its arguments locally; they are cleared when the helper returns, after
    // Invoke.
    auto none = [](IDispatch* d, DISPID m, WORD f) { return Call(d, m, f, {}); };
    auto index = [](IDispatch* d, DISPID m, WORD f) { Variant i; return Call(d, m, f, {Long(i, 6)}); };
    auto text = [](IDispatch* d, DISPID m, WORD f) { Variant t; return Call(d, m, f, {Text(t, L"6")}); };
    auto real = [](IDispatch* d, DISPID m, WORD f) {
        Variant r;
        // The same value 6 as the index, but as a double, so only the type differs.
        V_VT(&r.value) = VT_R8;
        V_R8(&r.value) = 6;
        return Call(d, m, f, {&r});
    };
    // The text "0117" is valid; only the index given as text is wrong.
    auto textText = [](IDispatch* d, DISPID m, WORD f) {
        Variant a, b;
        return Call(d, m, f, {Text(a, L"6"), Text(b, L"0117")});
    };
    // Call never passes named arguments, so this one calls Invoke itself with one argument named
    // by DISPID 0.
    auto named = [](IDispatch* d, DISPID m, WORD f) {
        Variant t;
        DISPID name = 0;
        DISPPARAMS params{&Text(t, L"<SP1>")->value, &name, 1, 1};
        return d->Invoke(m, IID_NULL, LOCALE_USER_DEFAULT, f, &params, nullptr, nullptr, nullptr);
    };
    // Member 3 is not one of the host's members; the other ids are used with wrong flags or
    // arguments.
    const std::vector<Case> cases = {
        {"unknown member", 3, DISPATCH_METHOD, none, DISP_E_MEMBERNOTFOUND},
        {"dial frequency put", 2, DISPATCH_PROPERTYPUT, real, DISP_E_MEMBERNOTFOUND},
        {"dial frequency as a method", 2, DISPATCH_METHOD, none, DISP_E_MEMBERNOTFOUND},
        {"dial frequency with an argument", 2, DISPATCH_PROPERTYGET, index, DISP_E_BADPARAMCOUNT},
        {"field read without index", 8, DISPATCH_METHOD, none, DISP_E_BADPARAMCOUNT},
        {"field read, index as text", 8, DISPATCH_METHOD, text, DISP_E_TYPEMISMATCH},
        {"field read, index as double", 8, DISPATCH_METHOD, real, DISP_E_TYPEMISMATCH},
        {"macro as a number", 16, DISPATCH_METHOD, index, DISP_E_TYPEMISMATCH},
        {"macro as a property", 16, DISPATCH_PROPERTYGET, text, DISP_E_MEMBERNOTFOUND},
        {"macro with a named argument", 16, DISPATCH_METHOD, named, DISP_E_NONAMEDARGS},
        {"field write without text", 18, DISPATCH_METHOD, index, DISP_E_BADPARAMCOUNT},
        {"field write, index as text", 18, DISPATCH_METHOD, textText, DISP_E_TYPEMISMATCH},
    };
    // Pre-filled with E_FAIL, so a case that never ran, because attaching failed, fails its check.
    std::vector<HRESULT> got(cases.size(), E_FAIL);
    RunInOtherApartment([&] {
        HRESULT hr;
        IDispatch* dorv = AttachToHost(hr);
        if (!dorv) return;
        for (size_t i = 0; i < cases.size(); ++i)
            got[i] = cases[i].call(dorv, cases[i].member, cases[i].flags);
        dorv->Release();
    });
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(got[i], cases[i].expected) << cases[i].what;
    EXPECT_TRUE(host->Macros().empty());
    EXPECT_TRUE(host->FieldWrites().empty());
    // The attempted write of "0117" to field 6 left the earlier value in place.
    EXPECT_EQ(host->EntryField(6), "0042");
    // A refused call is recorded too, one per case.
    EXPECT_EQ(host->Calls().size(), cases.size());
}

TEST_F(FakeDorvTest, IndexMayComeAsAnyIntegerByValueOrReference) {
    host->SetEntryField(5, "UA3XYZ");
    std::vector<std::string> answers;
    RunInOtherApartment([&] {
        HRESULT hr;
        IDispatch* dorv = AttachToHost(hr);
        if (!dorv) return;
        // Referenced by the VT_BYREF argument, so it must outlive the calls.
        long five = 5;
        Variant byReference;
        V_VT(&byReference.value) = VT_I4 | VT_BYREF;
        V_I4REF(&byReference.value) = &five;
        Variant i2, ui1;
        for (Variant* argument : {Long(i2, 5, VT_I2), Long(ui1, 5, VT_UI1), &byReference}) {
            Variant result;
            // Both flags at once are accepted as a field read. The HRESULT is not checked: a
            // failed call leaves `result` empty, which shows as "(not text)" in the answers.
            Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {argument},
                 &result.value);
            answers.push_back(TextOf(result));
        }
        dorv->Release();
    });
    EXPECT_EQ(answers, (std::vector<std::string>(3, "UA3XYZ")));
}

// A field whose answer is no text: the call succeeds, the conversion the
// plug-in makes does not.
TEST_F(FakeDorvTest, UnconvertibleFieldAnswersAValueWithoutText) {
    const VARTYPE types[] = {VT_NULL, VT_ERROR, VT_DISPATCH};
    for (VARTYPE type : types) {
        // Each failure is tagged with the VARTYPE number in use.
        SCOPED_TRACE(type);
        host->SetEntryFieldUnconvertible(5, type);
        // Both start opposite to what is expected, so a body that did not run fails.
        HRESULT call = E_FAIL, conversion = S_OK;
        VARTYPE answered = VT_EMPTY;
        RunInOtherApartment([&] {
            HRESULT hr;
            IDispatch* dorv = AttachToHost(hr);
            if (!dorv) return;
            Variant index, result;
            call = Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(index, 5)}, &result.value);
            answered = V_VT(&result.value);
            // The conversion to text made in place, as the plug-in makes it.
            conversion = VariantChangeType(&result.value, &result.value, 0, VT_BSTR);
            dorv->Release();
        });
        EXPECT_EQ(call, S_OK);
        EXPECT_EQ(answered, type);
        EXPECT_TRUE(FAILED(conversion)) << std::hex << conversion;
    }
    // A plain text value replaces the unconvertible answer.
    host->SetEntryField(5, "DL1ABC");
    EXPECT_EQ(host->EntryField(5), "DL1ABC");
}

TEST_F(FakeDorvTest, FailureSwitchRefusesEveryCallUntilCleared) {
    std::vector<HRESULT> results;
    std::string description;
    RunInOtherApartment([&] {
        HRESULT hr;
        IDispatch* dorv = AttachToHost(hr);
        if (!dorv) return;
        auto runMacro = [&](const wchar_t* macro, EXCEPINFO* exception = nullptr) {
            Variant text;
            return Call(dorv, dorv_member::kRunMacro, DISPATCH_METHOD, {Text(text, macro)}, nullptr, exception);
        };
        auto readDial = [&] {
            Variant value;
            return Call(dorv, dorv_member::kDialFrequency, DISPATCH_PROPERTYGET, {}, &value.value);
        };
        // Flipped by a direct C++ call from the plug-in's thread, not through Invoke, so it is in
        // force between the marshalled calls.
        host->FailCalls(RPC_E_DISCONNECTED);
        results.push_back(readDial());
        results.push_back(runMacro(L"<SP1>"));
        host->FailCalls(DISP_E_EXCEPTION);
        // Zeroed, so fields the host leaves unset stay null and SysFreeString ignores them.
        EXCEPINFO exception{};
        results.push_back(runMacro(L"<SP1>", &exception));
        if (exception.bstrDescription) description = Ansi(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // S_OK clears the switch.
        host->FailCalls(S_OK);
        results.push_back(runMacro(L"<MODE:RTTY>"));
        dorv->Release();
    });
    EXPECT_EQ(results, (std::vector<HRESULT>{RPC_E_DISCONNECTED, RPC_E_DISCONNECTED,
                                             DISP_E_EXCEPTION, S_OK}));
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(host->Macros(), std::vector<std::string>{"<MODE:RTTY>"});
    const std::vector<DorvCall> calls = host->Calls();
    ASSERT_EQ(calls.size(), 4u);
    // calls[1] is the refused macro call, the second of the four.
    EXPECT_EQ(calls[1].text, "<SP1>") << "a refused call is recorded with what it asked";
    EXPECT_EQ(calls[1].result, RPC_E_DISCONNECTED);
}

// The host leaving while the plug-in holds its interface, then coming back.
TEST_F(FakeDorvTest, UnregisterDisconnectsHeldInterfacesAndRegisterReturns) {
    // Manual-reset events, not signalled at the start.
    HANDLE attachedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE goneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HRESULT before = E_FAIL, heldAfterGone = S_OK, attachWhileGone = S_OK;
    OtherApartment plugin([&] {
        HRESULT hr;
        IDispatch* dorv = AttachToHost(hr);
        // Signalled before the null check, so the main thread stops waiting even when attaching
        // failed.
        SetEvent(attachedEvent);
        if (!dorv) return;
        Variant dial;
        before = Call(dorv, dorv_member::kDialFrequency, DISPATCH_PROPERTYGET, {}, &dial.value);
        // Waits until the main thread has unregistered, at most 10 s.
        WaitForSingleObject(goneEvent, 10000);
        heldAfterGone = Call(dorv, dorv_member::kDialFrequency, DISPATCH_PROPERTYGET, {}, &dial.value);
        dorv->Release();
        // Attaching anew while the host is gone must fail; the failing step's code lands in
        // `attachWhileGone`.
        if (IDispatch* again = AttachToHost(attachWhileGone)) again->Release();
    });
    // Pumped, not a plain wait: attaching itself reaches the host, which is served on this thread.
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(attachedEvent, 0) == WAIT_OBJECT_0; }, 10000));
    // Makes sure the `before` call was served before the host leaves.
    ASSERT_TRUE(host->WaitForCalls(1, 10000));
    host->Unregister();
    SetEvent(goneEvent);
    // Pumps while the held call fails and the new attach is tried.
    EXPECT_TRUE(plugin.Finish());
    CloseHandle(attachedEvent);
    CloseHandle(goneEvent);
    EXPECT_EQ(before, S_OK);
    EXPECT_TRUE(FAILED(heldAfterGone)) << std::hex << heldAfterGone;
    EXPECT_TRUE(FAILED(attachWhileGone)) << std::hex << attachWhileGone;

    host->Register();
    host->SetEntryField(5, "DL1ABC");
    std::string field;
    RunInOtherApartment([&] {
        HRESULT hr;
        IDispatch* dorv = AttachToHost(hr);
        if (!dorv) return;
        Variant index, value;
        if (Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(index, 5)}, &value.value) == S_OK)
            field = Ansi(V_BSTR(&value.value));
        dorv->Release();
    });
    EXPECT_EQ(field, "DL1ABC");
}

TEST_F(FakeDorvTest, TeardownRevokesTheObjectAndRemovesTheProgId) {
    // Kept before the reset: the destroyed host can no longer be asked.
    const CLSID clsid = host->clsid();
    host.reset();
    HRESULT progId = S_OK, active = S_OK;
    RunInOtherApartment([&] {
        CLSID found;
        progId = CLSIDFromProgID(kDorvProgId, &found);
        IUnknown* unknown = nullptr;
        active = GetActiveObject(clsid, nullptr, &unknown);
        if (unknown) unknown->Release();
    });
    EXPECT_TRUE(FAILED(progId)) << std::hex << progId;
    EXPECT_TRUE(FAILED(active)) << std::hex << active;

    // A new instance takes the ProgID over with its own class id.
    host = std::make_unique<FakeDorv>();
    // Each instance registers under a class id of its own.
    EXPECT_FALSE(IsEqualCLSID(host->clsid(), clsid));
    HRESULT attached = E_FAIL;
    RunInOtherApartment([&] {
        if (IDispatch* dorv = AttachToHost(attached)) dorv->Release();
    });
    EXPECT_EQ(attached, S_OK);
}

}  // namespace

// On a thread of its own the object answers while the creating thread does
// not pump at all, and leaves and comes back through that thread.
TEST(FakeDorvOwnThread, AnswersWhileTheCreatingThreadDoesNotPump) {
    FakeDorv host(DorvHome::ownThread);
    host.SetEntryField(5, "DL1ABC");
    // The plug-in thread is joined without any pumping, so a call succeeds only when the object is
    // served on a thread other than this one.
    auto readCall = [&] {
        std::string field;
        std::thread plugin([&] {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            HRESULT hr;
            if (IDispatch* dorv = AttachToHost(hr)) {
                Variant index, value;
                if (Call(dorv, dorv_member::kGetEntryField, DISPATCH_METHOD, {Long(index, 5)}, &value.value) == S_OK)
                    field = TextOf(value);
                dorv->Release();
            }
            CoUninitialize();
        });
        plugin.join();  // no pumping here
        return field;
    };
    EXPECT_EQ(readCall(), "DL1ABC");
    const std::vector<DorvCall> calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].thread, GetCurrentThreadId()) << "served on the object's own thread";

    host.Unregister();
    // After Unregister attaching fails and `field` stays "".
    EXPECT_EQ(readCall(), "") << "gone";
    host.Register();
    EXPECT_EQ(readCall(), "DL1ABC") << "back";

    // A stalled call is answered after the stall.
    host.StallNextCall(300);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(readCall(), "DL1ABC");
    // The answer waits out the stall; 10 ms are left for the tick counter's coarseness.
    EXPECT_GE(GetTickCount64() - start, 290u);
}
