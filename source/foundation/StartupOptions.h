#pragma once
// How the program was started: the options the start-up entry takes from its command line
// and environment before the main window exists, read by every subsystem for the rest of the
// run. Kept in the lowest folder so that any code may read it; only start-up (and tests)
// change it. The memory limit is handed on to the memory account, which every `Block` asks.
// Thread-safety: set on the GUI thread before other threads start; read-only afterwards.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

struct StartupOptions
{
    bool benchmark = false;        ///< `-benchmark`: a script is played and reported
    bool recordBenchmark = false;  ///< `-savebenchmark` or `-savetest`: a script is recorded
    bool testRecording = false;    ///< `-savetest`, once its test file was written
    bool quiet = false;            ///< no welcome dialog at start-up
    bool editGui = false;          ///< `-editgui`: attribute labels offer "Edit GUI"
    bool capture3DView = false;    ///< `-capture3dview`: window on top, screenshots from its pixels
    bool mapExtraction = false;    ///< `-mapextraction`: no 3D view, no settings file
    bool softBrush = false;        ///< `-softbrush`: the extra soft brushes exist
    bool handleExceptions = true;  ///< cleared by `-donthandleexceptions`
    uint64_t memoryLimit = ~uint64_t(0); ///< bytes; all bits set: no limit
    bool testMode = false;         ///< `-test` or `-testing`
    QString scriptFile;            ///< the script played or recorded
    QString benchmarkFolder;       ///< absolute; empty: none
    QString documentsFolder;       ///< the product folder in the user's documents
    QString tempFolder;            ///< the temporary folder, home of the command port
    /// The start-up file list while start-up collects file-open events into it; null otherwise.
    QString *pendingFiles = nullptr;
};

/// The options in force.
const StartupOptions &CurrentStartupOptions();
/// Replaces the options and hands a changed memory limit to the memory account.
void SetStartupOptions(const StartupOptions &cOptions);

} // namespace kalvex::detail
