#pragma once
// The process-wide state that the kernel's services read, kept beside the kernel object:
// start-up and the later subsystems set it once the objects behind it exist. Until then
// the kernel answers as if they did not (no preferences, no script stream, no measurement).
// Thread-safety: GUI thread only.

#include "Kernel.h"
#include "Store.h"

#include <QtCore/QString>

class QTextStream;

namespace kalvex::detail {

/// Makes the file-reference node that every kernel keeps (a class of the scene folder); the
/// registration file sets it before the one kernel is built. While unset a kernel keeps none.
using XRefFactory = XRef *(*)();
void SetXRefFactory(XRefFactory pFactory);

/// The scene that `Kernel::Scene` answers; null when none is current.
void SetCurrentScene(Scene *pScene);

/// Test mode (`StartupOptions::testMode`): off at load, switched on by start-up.
void SetTestMode(bool bOn);

/// Graphics memory in bytes as measured by the start-up system information.
void SetTotalVideoMemory(long long iBytes);

/// Script recording: the switches that record a script turn the flag on; the interaction
/// object hands over the stream of the recording file while it is open (null when closed).
void SetCommandRecording(bool bOn);
bool IsCommandRecording();
void SetScriptStream(QTextStream *pStream);

/// The warning about a high-resolution mesh without subdivisions that a mesh import shows:
/// on by default; commands that import for another purpose switch it off meanwhile.
void SetHighResolutionWarning(bool bOn);
bool HighResolutionWarningOn();

/// The preferences node and how to read one of its boolean preferences by identifier;
/// both null until the preferences exist.
using BoolPreferenceLookup = bool (*)(const QString &sID);
void SetPreferences(Preferences *pPreferences, BoolPreferenceLookup pLookup);
/// True when the preferences exist and their boolean preference of that identifier is true.
bool BoolPreference(const QString &sID);

/// The entries that plug-ins add to the layer panels' context menus, in call order.
extern Store<CustomLayerMenuItem> s_aCustomLayerMenuItems;
/// The menu entries that plug-ins request for the main menus, in call order; never shrinks.
extern Store<CustomMenuItem> s_aCustomMenuItems;

} // namespace kalvex::detail
