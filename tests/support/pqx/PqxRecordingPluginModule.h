#pragma once
// The recording module of SDK plug-ins: it registers the plug-ins of PQX_RECORDING_PLUGINS
// ("name:version" pairs, comma separated) and reports every write and import hook and every
// event its plug-ins receive to the sink a test sets through the exported
// "PqxRecordingSetSink". Each built module has its own sink; a test gives all of them the same
// one to see one order.

/// The plug-in's name, the hook ("WriteBegin", "WriteParameters", "WriteEnd", "PreImport",
/// "ReadParameters", "PostImport") or "Event:" and the event's name, and the hook's argument
/// (the scene or the parameters object).
using PqxRecordingSink = void (*)(const char *pPlugin, const char *pCall, void *pArgument);
using PqxRecordingSetSinkFunction = void (*)(PqxRecordingSink pSink);
