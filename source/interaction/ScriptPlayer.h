#pragma once
// Script playback: reads a script line by line, removes its comments, expands its variables
// and performs each command through the host; unknown keywords go on whole to the kernel's
// "nextcommand". Named sections time a benchmark: each ended section is logged, may draw a
// performance bar into the output folder, and adds a line to the report that the top-level
// call returns with the overall score.
//
// Every file a script writes stays in the output folder (the benchmark folder, else the
// folder of the top-level script): absolute names and names that climb out of it are reduced
// to their file-name part inside it. Includes nest at most 32 deep, and a script that is
// already playing cannot be included again.
// Thread-safety: GUI thread only; one player per top-level call.

#include "Color.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

namespace GUI {

class ScriptHost;

class ScriptPlayer
{
public:
    /// How deep includes may nest below the top-level script.
    static constexpr int s_iMaxIncludeDepth = 32;

    explicit ScriptPlayer(ScriptHost &cHost);

    /// Plays the file and returns the report. A file that cannot be opened plays as empty.
    /// Throws `kalvex::Error *`: a failing command ends the playback, and the report is lost.
    QString Play(const QString &sFileName);

    /// Removes the comments of one line. ioInComment says whether a block comment is open
    /// before the line and after it; true in outSkip when the whole line lies in a comment.
    static QString RemoveComments(const QString &sLine, bool &ioInComment, bool &outSkip);
    /// The target range of a section name "... (low-high)"; false when it has none.
    static bool TargetRange(const QString &sName, float &outLow, float &outHigh);
    /// The filled rows (0 to 100) of the bar of a section that took fSeconds.
    static int BarFill(double fSeconds, float fLow, float fHigh);
    /// The colour of a bar with that fill (0 to 100).
    static kalvex::Color BarColor(int iFill);
    /// The bar's file name in the folder; path separators and control characters of the
    /// section name become "_".
    static QString BarFileName(const QString &sFolder, const QString &sName, float fLow, float fHigh);
    /// The name of a file that a script writes, inside the folder. Relative names that stay
    /// inside are kept; the others become their file-name part in the folder, with a log line.
    static QString Confined(const QString &sFolder, const QString &sName, ScriptHost &cHost);

private:
    /// The state of one call: an included file has its own.
    struct Run
    {
        QString m_sFileName;
        bool m_bInComment = false;
        bool m_bSectionStarted = false;
        QString m_sSection;
        int64_t m_iSectionStart = 0;      ///< nanoseconds of the host's clock
        int64_t m_iSectionStartMemory = 0; ///< free bytes at the section start
        double m_fTotalSeconds = 0.0;
        double m_fRenderSeconds = 0.0;
        int64_t m_iStart = 0;
        QString m_sReport;
    };

    QString PlayNested(const QString &sFileName, int iDepth);
    void Perform(Run &cRun, const QString &sKeyword, const QString &sRest);
    void StartSection(Run &cRun, const QString &sName);
    void EndSection(Run &cRun);
    void SaveBar(const QString &sName, double fSeconds, float fLow, float fHigh);
    QString Report(const Run &cRun);
    QString OutputName(const QString &sName) const;

    ScriptHost &m_cHost;
    QString m_sOutputFolder;
    QStringList m_aPlaying; ///< canonical paths of the scripts being played, outermost first
};

} // namespace GUI
