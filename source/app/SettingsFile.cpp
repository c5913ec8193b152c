#include "app/SettingsFile.h"

#include "Error.h"
#include "Preferences.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/SettingsServices.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/XStream.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <functional>

namespace kalvex::detail {
namespace {

// Files older than this are not read at all; from there to s_iFirstReadVersion they have a
// layout nothing reads any more.
constexpr int s_iFirstKnownVersion = 22;
constexpr int s_iFirstReadVersion = 88;
// Counts of the falloff curves and of the points of an obsolete curve record that a file may
// hold; no real file comes near them.
constexpr int s_iMaxCurves = 4096;
constexpr int s_iMaxCurvePoints = 1 << 20;
// The list keeps curves beyond those in the file while it holds no more than this many.
constexpr int s_iKeptCurves = 7;

const char s_aLoadFunction[] = "Kalvex::LoadSettings";

QString Translated(const char *pText)
{
    return QCoreApplication::translate("Kalvex", pText);
}

void Log(const QString &sText)
{
    ApplicationServices::Current().Log(sText);
}

// In these modes a run must not depend on, nor change, the user's settings.
bool SettingsUntouched()
{
    const ApplicationServices &cServices = ApplicationServices::Current();
    return cServices.IsModeOn(RunMode::Benchmark) || cServices.IsModeOn(RunMode::SaveBenchmark) ||
           cServices.IsModeOn(RunMode::SaveTest) || cServices.IsModeOn(RunMode::MapExtraction);
}

// A file this program cannot have written (a version it never wrote, no bytes at all, content
// that does not read) is reported once and moved aside, so that the next save cannot overwrite
// what may still be recovered from it. The stream is closed first.
void KeepDamaged(XStream &cStream, const QString &sFile)
{
    cStream.Close();
    const QString sKept = sFile + QStringLiteral(".damaged");
    QFile::remove(sKept);
    if (!QFile::rename(sFile, sKept))
        Log(QStringLiteral("Cannot keep %1 as %2\n").arg(sFile, sKept));
    (new Error(Translated("settings file %1 is damaged; defaults are used, the damaged file is kept as %1.damaged").arg(sFile),
               Error::ecGeneral, s_aLoadFunction, __FILE__, __LINE__))
        ->Report();
}

// Whether a file that was opened for reading holds a version this program never wrote.
bool HasImpossibleVersion(XStream &cStream, const QString &sFile)
{
    const QFileInfo cInfo(sFile);
    return (cInfo.exists() && cInfo.size() == 0) || (cStream.IsValid() && cStream.Version() <= 0);
}

// Takes an error of reading a file: running out of memory is reported as it is; anything
// else leaves the file's error in the log and keeps the file aside as damaged.
void TakeReadError(Error *pError, XStream &cStream, const QString &sFile)
{
    if (pError->Code() == Error::ecOutOfMemory)
    {
        pError->Report();
        return;
    }
    Log(pError->Message() + QLatin1Char('\n'));
    pError->Discard();
    KeepDamaged(cStream, sFile);
}

int32_t ReadCheckedInt(Stream &cStream)
{
    cStream.RequireBytes(4);
    return cStream.ReadInt();
}

// The preferences as they were before a load, so that a damaged file leaves nothing of
// itself behind: the body written to memory (a full or missing temporary folder must not
// cost the rollback) and the number of registered variables (a load creates those nobody
// registered).
class BodySnapshot
{
public:
    explicit BodySnapshot(Preferences &cPreferences)
        : m_cPreferences(cPreferences), m_iVariables(cPreferences.m_aRegisteredVariables.ItemCount())
    {
        try
        {
            m_cPreferences.Serialize(m_cStream);
            m_bTaken = m_cStream.Close();
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
    }

    void Restore()
    {
        Store<Attribute *> &aVariables = m_cPreferences.m_aRegisteredVariables;
        while (aVariables.ItemCount() > m_iVariables)
        {
            delete aVariables[aVariables.ItemCount() - 1];
            aVariables.SetItemCount(aVariables.ItemCount() - 1);
        }
        if (!m_bTaken)
            return;
        m_cStream.Reopen(false);
        try
        {
            m_cPreferences.Serialize(m_cStream);
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
    }

private:
    Preferences &m_cPreferences;
    unsigned m_iVariables;
    MemoryStream m_cStream;
    bool m_bTaken = false;
};

// The curves a load reads go to a staged list that replaces the shared one only when the
// whole list was read; any other way out leaves the list as it was.
class CurveLoad
{
public:
    explicit CurveLoad(SettingsServices &cHooks) : m_cHooks(cHooks) { m_cHooks.BeginCurveLoad(); }
    ~CurveLoad() { m_cHooks.EndCurveLoad(m_bApply); }
    CurveLoad(const CurveLoad &) = delete;
    CurveLoad &operator=(const CurveLoad &) = delete;
    void Apply() { m_bApply = true; }

private:
    SettingsServices &m_cHooks;
    bool m_bApply = false;
};

void ReadCurves(Stream &cStream, int iVersion)
{
    SettingsServices &cHooks = SettingsServices::Current();
    const int32_t iCurves = ReadCheckedInt(cStream);
    if (iCurves < 0 || iCurves > s_iMaxCurves)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iCurves) * 4);
    if (iVersion < 135)
    {
        // Obsolete records: a point count, then points of six or seven 4-byte values.
        for (int32_t i = 0; i < iCurves; ++i)
        {
            const int32_t iPoints = ReadCheckedInt(cStream);
            if (iVersion >= 118 && (iPoints < 0 || iPoints > s_iMaxCurvePoints))
                cStream.ReportCorruption();
            const uint64_t iBytes = iVersion < 118 ? uint64_t(8 * 6 * 4) : uint64_t(iPoints) * 7 * 4;
            cStream.RequireBytes(iBytes);
            cStream.SetCurrentPosition(cStream.CurrentPosition() + iBytes);
        }
        return;
    }
    CurveLoad cLoad(cHooks);
    while (cHooks.CurveCount() < iCurves)
    {
        const int iBefore = cHooks.CurveCount();
        cHooks.AppendCurve();
        if (cHooks.CurveCount() <= iBefore)
        {
            Log(QStringLiteral("%1: no falloff curves can be made; the stored curves are skipped\n").arg(QLatin1String(s_aLoadFunction)));
            return;
        }
    }
    for (int32_t i = 0; i < iCurves; ++i)
        if (!cHooks.SerializeCurve(cStream, i))
        {
            Log(QStringLiteral("%1: falloff curve records cannot be read; they are skipped\n").arg(QLatin1String(s_aLoadFunction)));
            return;
        }
    if (iCurves > s_iKeptCurves)
        while (cHooks.CurveCount() > iCurves)
        {
            const int iBefore = cHooks.CurveCount();
            cHooks.RemoveLastCurve();
            if (cHooks.CurveCount() >= iBefore)
                break;
        }
    cLoad.Apply();
}

// Everything after the stream's header; stops with a log line at records that only classes
// not present could read, since their length is unknown.
void ReadEntries(Preferences &cPreferences, Stream &cStream, WindowPlacement &cPlacement)
{
    SettingsServices &cHooks = SettingsServices::Current();
    const int iVersion = cStream.Version();
    cPreferences.Serialize(cStream);

    const int32_t iBrushes = ReadCheckedInt(cStream);
    if (iBrushes < 0 || iBrushes > SettingsFile::s_iMaxBrushes)
        throw new Error(QStringLiteral("%1: %2").arg(QLatin1String(s_aLoadFunction), Translated("Corrupt settings file")),
                        Error::ecGeneral, s_aLoadFunction, __FILE__, __LINE__);
    bool bBrushesRead = true;
    for (int32_t i = 0; i < iBrushes && bBrushesRead; ++i)
        bBrushesRead = cHooks.ReadBrush(cStream);
    if (ApplicationServices::Current().IsModeOn(RunMode::SoftBrush))
        cHooks.CreateSoftBrushes();
    if (!bBrushesRead)
    {
        Log(QStringLiteral("%1: brush records cannot be read; the rest of the file is skipped\n").arg(QLatin1String(s_aLoadFunction)));
        return;
    }
    ReadCheckedInt(cStream);

    if (iVersion < 300)
    {
        bool bMaterialRead = true;
        try
        {
            bMaterialRead = cHooks.ReadObsoleteMaterial(cStream);
        }
        catch (Error *pError)
        {
            // A damaged record of a material nobody uses any more does not stop the load.
            pError->Discard();
        }
        if (!bMaterialRead)
        {
            Log(QStringLiteral("%1: no class reads the material record of version %2; the rest of the file is skipped\n")
                    .arg(QLatin1String(s_aLoadFunction))
                    .arg(iVersion));
            return;
        }
    }

    cStream.RequireBytes(1 + 4 * 4);
    cStream >> cPlacement.m_bMaximized;
    cPlacement.m_iX = cStream.ReadInt();
    cPlacement.m_iY = cStream.ReadInt();
    cPlacement.m_iWidth = cStream.ReadInt();
    cPlacement.m_iHeight = cStream.ReadInt();

    if (!cHooks.SerializeViewPort(cStream))
    {
        Log(QStringLiteral("%1: the viewport record cannot be read; the rest of the file is skipped\n").arg(QLatin1String(s_aLoadFunction)));
        return;
    }
    if ((iVersion >= 98 && iVersion < 120) || iVersion >= 130)
        ReadCurves(cStream, iVersion);
}

void ReadSettings(Preferences &cPreferences, WindowPlacement &cPlacement)
{
    const QString sFile = cPreferences.settingspath.Value() + QStringLiteral("/settings.sav");
    XStream cStream;
    try
    {
        cStream.Open(sFile, false);
    }
    catch (Error *pError)
    {
        TakeReadError(pError, cStream, sFile);
        return;
    }
    if (HasImpossibleVersion(cStream, sFile))
    {
        KeepDamaged(cStream, sFile);
        return;
    }
    if (!cStream.IsValid() || cStream.Version() < s_iFirstKnownVersion)
        return;
    if (cStream.Version() < s_iFirstReadVersion)
    {
        Log(QStringLiteral("%1: %2 has the obsolete version %3 and is not read\n")
                .arg(QLatin1String(s_aLoadFunction), sFile)
                .arg(cStream.Version()));
        return;
    }

    BodySnapshot cSnapshot(cPreferences);
    const WindowPlacement cBefore = cPlacement;
    // The brush records wait in a staged list until the whole file was read.
    SettingsServices &cHooks = SettingsServices::Current();
    cHooks.BeginBrushLoad();
    try
    {
        ReadEntries(cPreferences, cStream, cPlacement);
        // A body read whole must end where the container's own record of it begins.
        cStream.RequireContentsTableFrom(cStream.CurrentPosition());
        cHooks.CommitBrushLoad();
    }
    catch (Error *pError)
    {
        cHooks.DiscardBrushLoad();
        cSnapshot.Restore();
        cPlacement = cBefore;
        TakeReadError(pError, cStream, sFile);
    }
}

// Writes one file through a temporary sibling; the previous file stays when anything fails.
void WriteFile(const QString &sFile, const std::function<void(Stream &)> &fWrite)
{
    XStream cStream;
    cStream.m_bSafeSave = true;
    try
    {
        cStream.Open(sFile, true);
        if (!cStream.IsValid())
        {
            Log(QStringLiteral("Cannot write %1\n").arg(sFile));
            return;
        }
        fWrite(cStream);
        if (!cStream.Close() || cStream.m_bError)
            Log(QStringLiteral("Cannot write %1\n").arg(sFile));
    }
    catch (Error *pError)
    {
        // Closing now drops the temporary and keeps the previous file.
        cStream.SetError(true);
        pError->Report();
    }
}

} // namespace

void SettingsFile::Load(Preferences &cPreferences)
{
    if (SettingsUntouched())
        return;
    SettingsServices &cHooks = SettingsServices::Current();
    WindowPlacement cPlacement = cHooks.Placement();
    cPlacement.m_bMaximized = true;
    ReadSettings(cPreferences, cPlacement);
    cHooks.ApplyPlacement(cPlacement);

    // The settings folder as the body left it: one stored in the file applies here.
    const QString sBrushes = cPreferences.settingspath.Value() + QStringLiteral("/brushes.sav");
    XStream cStream;
    try
    {
        cStream.Open(sBrushes, false);
        if (HasImpossibleVersion(cStream, sBrushes))
            KeepDamaged(cStream, sBrushes);
        else if (cStream.IsValid())
        {
            cHooks.SerializeBrushConfigurations(cStream);
            // A file of this version ends in the stream's contents table: reading into it (or
            // beyond) means the file was cut short. States skipped on purpose (a brush class
            // that is not loaded) set the stream's error flag and are no damage.
            if (!cStream.m_bError && cStream.Version() == Stream::s_iCurrentVersion && cStream.RemainingBytes() < sizeof(int32_t))
                KeepDamaged(cStream, sBrushes);
        }
    }
    catch (Error *pError)
    {
        TakeReadError(pError, cStream, sBrushes);
    }
}

void SettingsFile::Save(Preferences &cPreferences)
{
    if (SettingsUntouched())
        return;
    SettingsServices &cHooks = SettingsServices::Current();
    const QString sFolder = cPreferences.settingspath.Value();

    WriteFile(sFolder + QStringLiteral("/settings.sav"), [&](Stream &cStream) {
        cPreferences.Serialize(cStream);
        const int32_t iBrushes = cHooks.BrushCount();
        cStream << iBrushes;
        for (int32_t i = 0; i < iBrushes; ++i)
            cHooks.WriteBrush(cStream, i);
        cStream << int32_t(0);
        const WindowPlacement cPlacement = cHooks.Placement();
        cStream << cPlacement.m_bMaximized << int32_t(cPlacement.m_iX) << int32_t(cPlacement.m_iY)
                << int32_t(cPlacement.m_iWidth) << int32_t(cPlacement.m_iHeight);
        // Always a record: every load reads one.
        cHooks.SerializeViewPort(cStream);
        const int32_t iCurves = cHooks.CurveCount();
        cStream << iCurves;
        for (int32_t i = 0; i < iCurves; ++i)
            cHooks.SerializeCurve(cStream, i);
    });

    WriteFile(sFolder + QStringLiteral("/recent.sav"), [&](Stream &cStream) {
        const QStringList aFiles = cHooks.RecentFiles();
        cStream << int32_t(aFiles.size());
        for (const QString &sFile : aFiles)
            cStream << sFile;
    });

    WriteFile(sFolder + QStringLiteral("/brushes.sav"), [&](Stream &cStream) { cHooks.SerializeBrushConfigurations(cStream); });

    if (ApplicationServices::Current().IsModeOn(RunMode::Test))
    {
        QSaveFile cStyle(sFolder + QStringLiteral("/default.style"));
        if (cStyle.open(QIODevice::WriteOnly | QIODevice::Text))
        {
            cStyle.write(cHooks.StyleSheet().toUtf8());
            if (!cStyle.commit())
                Log(QStringLiteral("Cannot write %1\n").arg(cStyle.fileName()));
        }
    }
}

} // namespace kalvex::detail
