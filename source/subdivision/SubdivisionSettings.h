#pragma once
// The process-wide settings of level creation, and the report channels they gate. UV
// creation lives with `SubdivisionLevel::SetUVCreation`; the others are here:
// - smooth positions: Catmull-Clark positions instead of linear ones (initially on);
// - smooth UVs: Catmull-Clark texture coordinates on new levels (initially off);
// - level messages: the level operations' log lines and most of their message boxes
//   (initially on; the first next-level request in benchmark mode turns it off for good).
// `Subdivide` sets the first three for the duration of one call.
// Level operations report through log lines ending in a newline (only while level messages
// are on) and critical boxes titled with the application title with one Ok button, each box
// followed by clearing the interaction controller's held flags, since the box swallows the
// key or button release.
// Thread-safety: GUI thread only; plain values without locks.

#include <QtCore/QString>

namespace kalvex::detail {

class SubdivisionSettings
{
public:
    static bool SmoothPositions() { return s_bSmoothPositions; }
    static void SetSmoothPositions(bool b) { s_bSmoothPositions = b; }
    static bool SmoothUVs() { return s_bSmoothUVs; }
    static void SetSmoothUVs(bool b) { s_bSmoothUVs = b; }
    static bool LevelMessages() { return s_bLevelMessages; }
    static void SetLevelMessages(bool b) { s_bLevelMessages = b; }
    /// Turns level messages off for the rest of the process when the application runs in
    /// benchmark mode.
    static void FollowBenchmarkMode();

    /// Writes the line to the log while level messages are on.
    static void Log(const QString &sText);
    /// Shows the critical box (bAlways: whatever the level-messages setting), then clears
    /// the held-modifier and held-button flags of the interaction controller. The flags are
    /// cleared also when the box is not shown: the operation was refused either way.
    static void CriticalBox(const QString &sText, bool bAlways = false);

private:
    static bool s_bSmoothPositions;
    static bool s_bSmoothUVs;
    static bool s_bLevelMessages;
};

} // namespace kalvex::detail
