/*
 * Wraps the plug-in's exports with the host's full argument lists, so callers fill in only the
 * fields the plug-in reads. CallQso serves both AddData0 and RemoveData0 with one argument order.
 * The HostQso overloads go through TextsOf, which points into the strings, so the HostQso must
 * outlive the call. Each unused text is the same empty literal, and each unused number is zero.
 */
#include "host_calls.h"

namespace {

template <typename Fn>
int CallQso(Fn fn, const HostQsoTexts& qso) {
    // Copied because the export takes the time by pointer, not from the const QSO.
    COleDateTime time = qso.time;
    // One throwaway date serves all three unused date arguments.
    COleDateTime unused;
    const char* e = "";
    return fn(qso.ownCall, qso.call, &time, &unused, &unused, &unused, 0u, qso.freqHz, qso.mode,
              qso.rstSent, qso.rstReceived, qso.exchSent, qso.exchReceived, e, e, e, e, e, e, e, e,
              e, e, 0, 0, 0, 0.0, 0.0, e, e, e, qso.band, e);
}

HostQsoTexts TextsOf(const HostQso& qso) {
    HostQsoTexts texts;
    texts.ownCall = qso.ownCall.c_str();
    texts.call = qso.call.c_str();
    texts.time = qso.time;
    texts.freqHz = qso.freqHz;
    texts.mode = qso.mode.c_str();
    texts.rstSent = qso.rstSent.c_str();
    texts.rstReceived = qso.rstReceived.c_str();
    texts.exchSent = qso.exchSent.c_str();
    texts.exchReceived = qso.exchReceived.c_str();
    texts.band = qso.band.c_str();
    return texts;
}

}  // namespace

int CallReset(const PluginLibrary& plugin, const HostReset& reset) {
    COleDateTime start = reset.start;
    COleDateTime end = reset.end;
    const char* e = "";
    return plugin.ResetStats0(reset.folder.c_str(), reset.cabrilloExport, reset.ownCall.c_str(),
                              &start, &end, e, e, e, e, e, e, e, e, e, reset.ownPrefix.c_str(), 0,
                              0, 0, 0.0, 0.0, e, e, e);
}

int CallAddData(const PluginLibrary& plugin, const HostQso& qso) {
    return CallQso(plugin.AddData0, TextsOf(qso));
}

int CallAddData(const PluginLibrary& plugin, const HostQsoTexts& qso) { return CallQso(plugin.AddData0, qso); }

int CallRemoveData(const PluginLibrary& plugin, const HostQso& qso) {
    return CallQso(plugin.RemoveData0, TextsOf(qso));
}

int CallCheckCall(const PluginLibrary& plugin, const char* call, const char* mode,
                  const char* prefix, const char* band, const char* secondBand) {
    const char* e = "";
    // Two 64-byte buffers for the export to write into, zeroed so they start as empty texts.
    char out1[64] = {0}, out2[64] = {0};
    return plugin.CheckCall0(call, 0u, 0u, mode, e, e, e, e, e, e, e, e, e, prefix, 0, 0, 0, 0.0,
                             0.0, e, e, e, e, e, band, secondBand, out1, out2);
}
