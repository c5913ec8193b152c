#pragma once
// The start-up check of the processor and the graphics: it refuses a processor without SSE3
// and graphics that cannot give the renderer what it needs, and warns about old NVIDIA and
// ATI drivers until the user asks not to be warned again. Environment variables, benchmark
// mode and a marker file skip parts of it. Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

/// True when start-up may go on; false after the box that says why not.
bool CheckHardware();
/// The modal warning about an old driver with "Do not show this warning again"; ticked, it
/// creates the marker file and says so in a second box. Start-up goes on in every case.
void ShowDriverWarning(const QString &sManufacturer, const QString &sSiteAddress, const QString &sMarkerPath);
/// The number that the driver threshold compares: for NVIDIA the seven characters from the
/// sixth, for ATI the first five; false when they do not read as a number.
bool DriverVersionNumber(const QString &sVendor, const QString &sDriverVersion, double &outNumber);
/// "skipGraphicsCheck.txt" in the version folder below the documents folder (the documents
/// folder itself while the version folder does not exist).
QString GraphicsCheckMarkerPath();

} // namespace kalvex::detail
