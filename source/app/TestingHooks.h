#pragma once
// The Testing menu and the support entries of the main window: fixed heads-up messages in
// the 3D view photographed for comparison with reference pictures, and the forced crash that
// exercises the crash handling.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex {
class HUD;
class ViewPort;
} // namespace kalvex

namespace kalvex::detail {

/// One Testing menu entry: while a script is recorded, the line testmenu "<data>" "<text>";
/// then, for the data "HUD", the HUD test the text names in the 3D view (nothing without a
/// view).
void RunTestingEntry(const QString &sData, const QString &sText, const QString &sBenchmarkFolder);
/// The HUD test of the entry text ("Test HUD Positions", "Test HTML", "Test HTML 2"): clears
/// the HUD, adds the test's messages, lays them out and saves a screenshot of the view into
/// the benchmark folder; without a benchmark folder no screenshot is saved (logged). False
/// for any other text, which changes nothing.
bool RunHUDTest(const QString &sText, HUD &cHUD, ViewPort &cView, const QString &sBenchmarkFolder);
/// Ends the process the way a write through a null pointer does, so that the crash
/// handling runs as for a real crash. Does not return.
[[noreturn]] void ForceCrash();

} // namespace kalvex::detail
