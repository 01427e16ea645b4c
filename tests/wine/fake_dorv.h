#pragma once
// The host program's automation object "Dorv2.Application", played by a test
// program: a running object registered as the host registers it, answering the
// four members the plug-in calls from settable values and recording what it
// receives. The plug-in's companion thread attaches with CLSIDFromProgID and
// GetActiveObject and calls IDispatch::Invoke with the fixed dispatch ids.
//
// Where the object lives (DorvHome):
// - callingThread, as the real host's: in the single-threaded apartment of
//   the thread that creates the FakeDorv, which is the thread that calls the
//   exports and unloads the plug-in. Calls are served only while that thread
//   pumps messages (PumpUntil, PumpMessagesFor, the WaitFor* members) or waits
//   in a wait that serves COM, as a GUI host's main thread does between calls.
// - ownThread: in the apartment of a thread of its own that always pumps, so
//   calls are served whatever the calling thread does.
//
// Calls are checked as an automation server checks them: an unknown id or a
// wrong kind (a put, a macro read as a property) gives DISP_E_MEMBERNOTFOUND,
// a wrong number of arguments DISP_E_BADPARAMCOUNT, named arguments
// DISP_E_NONAMEDARGS; an index must be an integer VARIANT (any size, by value
// or by reference), a text a BSTR, else DISP_E_TYPEMISMATCH (puArgErr set).
//
// One FakeDorv at a time in a Wine prefix: the ProgID key is shared.
#include <windows.h>
#include <oaidl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "wine/message_pump.h"

// The members' fixed dispatch ids.
namespace dorv_member {
constexpr DISPID kDialFrequency = 2;   // property get -> VT_R8, Hz
constexpr DISPID kGetEntryField = 8;   // (long index) -> VT_BSTR
constexpr DISPID kRunMacro = 16;       // (BSTR macro)
constexpr DISPID kSetEntryField = 18;  // (long index, BSTR text)
}  // namespace dorv_member

inline constexpr wchar_t kDorvProgId[] = L"Dorv2.Application";

// One Invoke the object received, in arrival order, whatever its outcome.
// Texts are in the process's ANSI code page, as the plug-in converts them.
struct DorvCall {
    DISPID member = 0;      // the dispatch id asked for, known or not
    long index = -1;        // entry field of GetEntryField / SetEntryField, else -1
    std::string text;       // the macro or the written text, else ""
    HRESULT result = S_OK;  // what Invoke returned to the caller
    DWORD thread = 0;       // the thread that ran it (the FakeDorv's own)
};

struct FieldWrite {
    long index = 0;
    std::string text;
    bool operator==(const FieldWrite&) const = default;
};

enum class DorvHome { callingThread, ownThread };

class FakeDorv {
public:
    // Initialises COM on the object's thread (apartment-threaded), maps the
    // ProgID under HKEY_CLASSES_ROOT to a class id made for this instance (so a
    // leftover of an earlier run never answers) and registers the running
    // object (ACTIVEOBJECT_STRONG). Throws std::runtime_error when any step fails.
    explicit FakeDorv(DorvHome home = DorvHome::callingThread);
    // Unregister(), removes the ProgID key, releases the object and
    // uninitialises COM. Must run on the thread that constructed it.
    ~FakeDorv();
    FakeDorv(const FakeDorv&) = delete;
    FakeDorv& operator=(const FakeDorv&) = delete;

    const CLSID& clsid() const { return clsid_; }

    // The host leaving and coming back (constructing thread only). Unregister
    // revokes the running object and disconnects every proxy handed out, so
    // GetActiveObject fails and calls through an interface obtained before fail
    // with a disconnection error. Register puts the same object back.
    void Unregister();
    void Register();

    // The values the members answer from; any thread. Fields never set read as
    // "". SetEntryField calls received change the field too.
    void SetDialFrequency(double hz);
    void SetEntryField(long index, const std::string& text);
    // GetEntryField answers this field with a VARIANT that does not convert to
    // text: VT_NULL, VT_ERROR (E_FAIL) or VT_DISPATCH (null). Cleared by SetEntryField.
    void SetEntryFieldUnconvertible(long index, VARTYPE type);
    std::string EntryField(long index) const;
    double DialFrequency() const;

    // Every call then fails with `error` (S_OK: answer again), as a host that
    // has gone or refuses: e.g. RPC_E_DISCONNECTED, RPC_E_SERVERCALL_RETRYLATER,
    // or DISP_E_EXCEPTION, which also fills the caller's EXCEPINFO (source
    // "Dorv2.Application", a description, scode E_FAIL) that the caller frees.
    // Failed calls are recorded in Calls() but are no macro run and no field write.
    void FailCalls(HRESULT error);
    // The description a DISP_E_EXCEPTION failure gives.
    void SetExceptionDescription(const std::wstring& description);
    // The next call waits this long on the object's thread before it is served
    // as usual: a host busy inside a call.
    void StallNextCall(int ms);

    // What was received; any thread. Calls() lists a call once it is served;
    // CallsBegun() counts it as soon as it reaches the object (a stalled one too).
    std::vector<DorvCall> Calls() const;
    std::size_t CallsBegun() const;
    std::vector<std::string> Macros() const;      // macros run, in order
    std::vector<FieldWrite> FieldWrites() const;  // field writes carried out, in order
    void ClearRecord();

    // Pump this thread's messages until that many were received in all (since
    // construction or ClearRecord), or the timeout; true when they were.
    bool WaitForMacros(std::size_t count, int timeoutMs);
    bool WaitForFieldWrites(std::size_t count, int timeoutMs);
    bool WaitForCalls(std::size_t count, int timeoutMs);

private:
    class Object;
    class Home;
    void Setup();
    void Teardown();
    HRESULT RegisterRunning();
    Home* home_ = nullptr;  // the own thread, if any
    CLSID clsid_{};
    Object* object_ = nullptr;
    DWORD registration_ = 0;
    bool registered_ = false;
    bool comInitialised_ = false;
};
