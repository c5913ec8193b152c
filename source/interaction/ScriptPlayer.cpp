/*
 * Plays a script through its host: Play fixes the output folder and empties the list of playing
 * files, then PlayNested cuts each line into a keyword and a rest for Perform. What one file
 * gathers sits in a Run local to PlayNested, while the output folder and the list of playing files
 * are shared by every include level. StartSection has to come before EndSection, which turns the
 * differences in time and free memory into log and report text and, for a name with a target
 * range, a bar image. Report closes a run from its totals.
 */
#include "interaction/ScriptPlayer.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "PixelDescriptor.h"
#include "interaction/GUIInterface.h"
#include "interaction/ScriptHost.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cmath>
#include <memory>

namespace GUI {
namespace {

// Gives the fewest digits that still read back as the same double, so 2.5 stays "2.5" and gains no
// trailing zeros.
QString ScriptNumber(double fValue)
{
    return QString::number(fValue, 'g', QLocale::FloatingPointShortest);
}

// The context has to match the one in the translation catalogue; a text without a translation
// comes back unchanged, with its %1 markers ready for arg().
QString ScriptText(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// The keyword (the first whitespace-delimited word) and the rest of the line after it, which
// begins with the separating blank.
void SplitKeyword(const QString &sLine, QString &outKeyword, QString &outRest)
{
    // For "  set x 5" the keyword is "set" and the rest " x 5". On a blank line both indices reach
    // the end and both results are empty, which PlayNested takes as nothing to perform.
    qsizetype iStart = 0;
    while (iStart < sLine.size() && sLine[iStart].isSpace())
        ++iStart;
    qsizetype iEnd = iStart;
    while (iEnd < sLine.size() && !sLine[iEnd].isSpace())
        ++iEnd;
    outKeyword = sLine.mid(iStart, iEnd - iStart);
    outRest = sLine.mid(iEnd);
}

// Throws a pointer to a heap object, so a handler has to catch kalvex::Error * and takes over the
// object.
[[noreturn]] void RaiseScriptError(const QString &sMessage)
{
    throw new kalvex::Error(sMessage, kalvex::Error::ecGeneral, "GUI::Interface::PlayFile", "source/Interface", __LINE__);
}

} // namespace

ScriptPlayer::ScriptPlayer(ScriptHost &cHost) : m_cHost(cHost) {}

QString ScriptPlayer::Play(const QString &sFileName)
{
    m_sOutputFolder = m_cHost.BenchmarkFolder();
    if (m_sOutputFolder.isEmpty())
        m_sOutputFolder = QFileInfo(sFileName).absolutePath();
    // An exception leaves PlayNested before its removeLast, so entries of an aborted playback may
    // still be here and would make a later run report a false self-inclusion.
    m_aPlaying.clear();
    return PlayNested(sFileName, 0);
}

QString ScriptPlayer::PlayNested(const QString &sFileName, int iDepth)
{
    // Comment state, section and totals start fresh for each file, so a block comment left open in
    // an included script does not reach into the one that includes it.
    Run cRun;
    cRun.m_sFileName = sFileName;
    cRun.m_iStart = m_cHost.Nanoseconds();
    QFile cFile(sFileName);
    // The canonical path resolves links and "..", so two spellings of one file compare equal. It
    // is empty for a file that does not exist.
    const QString sCanonical = QFileInfo(sFileName).canonicalFilePath();
    if (cFile.open(QIODevice::ReadOnly))
    {
        // A script that includes itself, directly or through others, would never end.
        if (iDepth > s_iMaxIncludeDepth)
            RaiseScriptError(ScriptText("Scripts are included more than %1 deep at %2").arg(s_iMaxIncludeDepth).arg(sFileName));
        // This has to be tested before the path is appended, or every script would find itself in
        // the list. The list holds only scripts still playing, so the same file may be included
        // twice in succession.
        if (!sCanonical.isEmpty() && m_aPlaying.contains(sCanonical))
            RaiseScriptError(ScriptText("The script %1 includes itself").arg(sFileName));
        m_aPlaying << sCanonical;
        QTextStream cStream(&cFile);
        while (!cStream.atEnd())
        {
            m_cHost.DeliverDeferredEvents();
            m_cHost.ClearHUD();
            bool bSkip = false;
            QString sLine = RemoveComments(cStream.readLine(), cRun.m_bInComment, bSkip);
            if (bSkip)
                continue;
            static const QRegularExpression s_cLineComment(QStringLiteral("//.*"));
            sLine.remove(s_cLineComment);
            // Expansion follows comment removal, so a "//" that comes from a variable's value is
            // kept. It precedes the split, so a variable can also supply the keyword.
            Interface::ExpandVariables(sLine);
            QString sKeyword, sRest;
            SplitKeyword(sLine, sKeyword, sRest);
            if (!sKeyword.isEmpty())
                Perform(cRun, sKeyword, sRest);
        }
        m_aPlaying.removeLast();
    }
    return Report(cRun);
}

QString ScriptPlayer::RemoveComments(const QString &sLine, bool &ioInComment, bool &outSkip)
{
    outSkip = false;
    const qsizetype iOpen = sLine.indexOf(QLatin1String("/*"));
    if (iOpen < 0 && !ioInComment)
        return sLine;
    const qsizetype iClose = sLine.indexOf(QLatin1String("*/"));
    QString sResult = sLine;
    if (!ioInComment)
    {
        if (iClose < 0)
        {
            sResult.truncate(iOpen);
            ioInComment = true;
        }
        else if (iOpen >= 0 && iOpen < iClose)
            sResult.remove(iOpen, iClose + 2 - iOpen);
        // A "*/" before the "/*" removes nothing.
    }
    else if (iClose < 0)
        outSkip = true;
    else
    {
        sResult.remove(0, iClose + 2);
        ioInComment = false;
    }
    return sResult;
}

// Takes the readings that EndSection subtracts from. A run has room for one section, so starting
// another overwrites the name and readings of the one before.
void ScriptPlayer::StartSection(Run &cRun, const QString &sName)
{
    m_cHost.ResetPrimitiveCount();
    cRun.m_sSection = sName;
    cRun.m_bSectionStarted = true;
    cRun.m_iSectionStart = m_cHost.Nanoseconds();
    cRun.m_iSectionStartMemory = m_cHost.FreeMemory();
    m_cHost.SetWindowTitle(sName);
    m_cHost.ResetProfiling();
}

void ScriptPlayer::EndSection(Run &cRun)
{
    if (!cRun.m_bSectionStarted)
    {
        m_cHost.Log(QStringLiteral("A section ends that was never started\n"));
        return;
    }
    // Millisecond resolution, as the section lines have always shown.
    const int64_t iMilliseconds = (m_cHost.Nanoseconds() - cRun.m_iSectionStart) / 1000000;
    // Divided rather than multiplied by 0.001, so that the shortest text of 6084 ms is "6.084".
    const double fSeconds = double(iMilliseconds) / 1000.0;
    const QString &sName = cRun.m_sSection;
    m_cHost.Log(QStringLiteral("Section %1 took %2 secs\n").arg(sName, ScriptNumber(fSeconds)));
    // Positive: the section used memory.
    const int64_t iUsed = cRun.m_iSectionStartMemory - m_cHost.FreeMemory();
    cRun.m_sReport += ScriptText("%1: %2 secs, %3 bytes\n").arg(sName, ScriptNumber(fSeconds)).arg(iUsed);
    cRun.m_fTotalSeconds += fSeconds;
    m_cHost.LogProfiling();
    // The last letter of the name decides: a section ending in a capital T also counts towards the
    // "Time to render" line of the report.
    if (sName.endsWith(QLatin1Char('T')))
        cRun.m_fRenderSeconds += fSeconds;
    const uint32_t iPrimitives = m_cHost.PrimitiveCount();
    m_cHost.Log(QStringLiteral("Primitive count: %1 (%2mtri/sec)\n")
                    .arg(iPrimitives)
                    .arg(ScriptNumber(double(iPrimitives) / fSeconds / 1000000.0)));
    float fLow = 0.0f, fHigh = 0.0f;
    // Requiring high above low keeps BarFill from dividing by zero and drops incomplete ranges.
    if (TargetRange(sName, fLow, fHigh) && fHigh > fLow)
        SaveBar(sName, fSeconds, fLow, fHigh);
}

bool ScriptPlayer::TargetRange(const QString &sName, float &outLow, float &outHigh)
{
    const qsizetype iOpen = sName.indexOf(QLatin1Char('('));
    const qsizetype iClose = sName.indexOf(QLatin1Char(')'));
    if (iOpen < 0 || iClose < 0 || iOpen > iClose)
        return false;
    // "Walk (2-6)" gives 2 and 6. A part that is missing or not a number reads as 0, so "(2)"
    // gives 2 and 0 and still returns true; EndSection then rejects it because high is not above
    // low.
    const QStringList aParts = sName.mid(iOpen + 1, iClose - iOpen - 1).split(QLatin1Char('-'));
    outLow = aParts.value(0).toFloat();
    outHigh = aParts.value(1).toFloat();
    return true;
}

int ScriptPlayer::BarFill(double fSeconds, float fLow, float fHigh)
{
    // The position of the time between the bounds in percent, later subtracted from 100 so that
    // faster means fuller. With a range of 2 to 6, 3 s is 25 percent of the way and fills 75 rows;
    // 2 s fills 100 and 6 s fills none. The caller must make sure that the bounds differ.
    const float fFraction = float((fSeconds - fLow) / (fHigh - fLow) * 100.0);
    // Slower than the high bound or much faster than the low one: an empty or a full bar.
    const float fFill = 100.0f - std::trunc(fFraction);
    return int(std::clamp(fFill, 0.0f, 100.0f));
}

kalvex::Color ScriptPlayer::BarColor(int iFill)
{
    // The stops lie 25 apart: black at 0, red at 25, yellow at 50, green at 75, white at 100.
    // White is repeated because a fill of 100 gives i = 4 and the blend still reads stop i + 1.
    static const kalvex::Color s_aStops[6] = {kalvex::Color::black, kalvex::Color::red,
                                              kalvex::Color(1.0f, 1.0f, 0.0f, 1.0f), kalvex::Color::green,
                                              kalvex::Color::white, kalvex::Color::white};
    iFill = std::clamp(iFill, 0, 100);
    const int i = iFill / 25;
    // A fill of 60 gives i = 2 and f = 0.4, so the colour is 60 percent yellow and 40 percent
    // green.
    const float f = float(iFill % 25) / 25.0f;
    const kalvex::Color &cLow = s_aStops[i];
    const kalvex::Color &cHigh = s_aStops[i + 1];
    return kalvex::Color(cLow.r * (1.0f - f) + cHigh.r * f, cLow.g * (1.0f - f) + cHigh.g * f,
                         cLow.b * (1.0f - f) + cHigh.b * f, cLow.a * (1.0f - f) + cHigh.a * f);
}

QString ScriptPlayer::BarFileName(const QString &sFolder, const QString &sName, float fLow, float fHigh)
{
    QString sSafe = sName;
    for (QChar &c : sSafe)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return QStringLiteral("%1/section %2 performance (%3-%4).png").arg(sFolder, sSafe, ScriptNumber(fLow), ScriptNumber(fHigh));
}

void ScriptPlayer::SaveBar(const QString &sName, double fSeconds, float fLow, float fHigh)
{
    // Without a benchmark folder the bar would land in the root folder.
    const QString sFolder = m_cHost.BenchmarkFolder();
    if (sFolder.isEmpty())
        return;
    const int iFill = BarFill(fSeconds, fLow, fHigh);
    const kalvex::Color cColor = BarColor(iFill);
    std::unique_ptr<kalvex::Image> pImage(
        dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
    if (!pImage)
        return;
    // 100 rows match the 0 to 100 range of BarFill, so one row stands for one percent.
    pImage->Create(10, 100, 3, kalvex::Image::e8integer, false, kalvex::PixelDescriptor::eRGBA);
    // The image's row 0 is the file's last scan line: the bar grows from the bottom.
    for (unsigned r = 0; r < 100; ++r)
        for (unsigned c = 0; c < 10; ++c)
            pImage->SetColorAt(c, r, int(r) < iFill ? cColor : kalvex::Color::black);
    pImage->Save(BarFileName(sFolder, sName, fLow, fHigh), true, nullptr, 0.0f, 0.0f, false);
}

QString ScriptPlayer::Report(const Run &cRun)
{
    QString sReport = cRun.m_sReport;
    // Leaves the score out when no section took measurable time, which also avoids dividing by
    // zero. The score is cut to a whole number: 12.5 s in total gives 400.
    if (cRun.m_fTotalSeconds != 0.0)
        sReport += QStringLiteral("Overall score: %1\n").arg(qint64(5000.0 / cRun.m_fTotalSeconds));
    const double fAll = double(m_cHost.Nanoseconds() - cRun.m_iStart) * 1e-9;
    sReport += QStringLiteral("Time to do it all = %1\n").arg(ScriptNumber(fAll));
    if (cRun.m_fRenderSeconds > 0.0)
        sReport += QStringLiteral("Time to render = %1\n").arg(ScriptNumber(cRun.m_fRenderSeconds));
    return sReport;
}

QString ScriptPlayer::Confined(const QString &sFolder, const QString &sName, ScriptHost &cHost)
{
    if (sName.isEmpty())
        return sName;
    const QString sBase = QDir::cleanPath(sFolder);
    const QString sJoined = QDir::cleanPath(sBase + QLatin1Char('/') + sName);
    // The slash after the base matters: without it, "../out2/a.png" in the folder "/out" would
    // pass as lying inside. Cleaning the joined path first resolves each "..", so "sub/../a.png"
    // is kept as "/out/a.png".
    if (!QDir::isAbsolutePath(sName) && sJoined.startsWith(sBase + QLatin1Char('/')))
        return sJoined;
    // Drops the directories of the name: with the folder "/out", "../x/a.png" becomes
    // "/out/a.png". Names that differ only in their directories therefore end up as the same file.
    const QString sInside = sBase + QLatin1Char('/') + QFileInfo(sName).fileName();
    cHost.Log(QStringLiteral("Script output %1 is written as %2\n").arg(sName, sInside));
    return sInside;
}

QString ScriptPlayer::OutputName(const QString &sName) const
{
    return Confined(m_sOutputFolder, sName, m_cHost);
}

} // namespace GUI
