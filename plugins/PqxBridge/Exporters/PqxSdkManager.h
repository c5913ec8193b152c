#pragma once
// The interchange SDK manager that the plug-in shares across the whole process.

namespace pqxsdk_2012_0 {
class KPqxSdkManager;
}

namespace kalvex {

/// Made on the first call: a new SDK manager with the I/O settings "IOSRoot", which then
/// loads the SDK plug-in modules ("dmp") of the folder set in "PqxPluginSearchPath". Every
/// later call answers the same manager; the plug-in never destroys it. Null only when the SDK
/// has no memory for it. Thread-safety: GUI thread only (exports and imports never overlap).
pqxsdk_2012_0::KPqxSdkManager *PqxSdkManager();

} // namespace kalvex
