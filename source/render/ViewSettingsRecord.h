#pragma once
// The display settings a scene view keeps in scene files and in the settings file.

namespace kalvex {

class Preferences;
class Stream;

/// The view's stored display switches, with the values of a view as built.
struct ViewSettingsRecord
{
    bool m_bShowGrid = true;
    bool m_bGradientBackground = true;
    bool m_bReserved1 = false;
    bool m_bLight = true;
    bool m_bSmoothShading = true;
    bool m_bShowGeometry = true;
    bool m_bShowCube = false;
    bool m_bReserved2 = false;
    bool m_bSelectionHighlight = true;
    bool m_bShowCurves = true;
};

/// Writes or reads the record, one byte per switch, with the fields of the stream's version.
/// Files before 306 also hold the "cull" preference, files from 122 to before 307 the
/// "wireonshaded" and "wirelevel" preferences: read, they set them on pPreferences when it is
/// not null. A file stream read for a merge keeps the grid and gradient switches as they
/// were. A record cut short reports the stream's corruption.
void SerializeViewSettings(Stream &cStream, ViewSettingsRecord &cRecord, Preferences *pPreferences);

} // namespace kalvex
