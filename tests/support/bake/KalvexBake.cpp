// kalvex-bake: bakes maps from a high resolution source onto a low resolution target, without
// a display.
//   kalvex-bake [--maps normal,displacement,vector,ao] [--size N] [--space tangent|object|world]
//               [--locator raycast|subdivision] [--rayrange F] [--aa K] [--smooth-target]
//               [--smooth-source] [--format TEXT] [--threads N] [--out DIR] [--plugins DIR]
//               target.obj source.obj
// Loads both files into a default scene and the map-extraction, mesh-service and picking
// plug-ins through the plug-in loader (from DIR, else the folder beside the program, else the
// build's), makes an extraction operation through the class registry, sets it from the
// options and runs it. Prints the seconds of each phase, the located texels and the locations
// located per second, writes "<map>.<ext>" per map (with "_g<gain>" before the extension when
// scaled into the format) and the run's log "kalvex-bake.log" into the output folder (default
// ".") and exits 0. A missing file, a bad option or a failed run gives one line on standard error and
// exit code 1; options are checked before any file is read.
#include "BakeRun.h"

#include "ClassDesc.h"
#include "Error.h"
#include "LogFile.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/HeadlessCommand.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

const char *const s_pName = "kalvex-bake";

using test::MapKind;

struct Options
{
    test::BakeSettings m_cBake;
    QString m_sPlugins;
    QString m_sTarget;
    QString m_sSource;
};

const char *const s_pUsage =
    "usage: kalvex-bake [--maps normal,displacement,vector,ao] [--size N] [--space tangent|object|world] "
    "[--locator raycast|subdivision] [--rayrange F] [--aa K] [--smooth-target] [--smooth-source] [--format TEXT] "
    "[--threads N] [--out DIR] [--plugins DIR] target.obj source.obj";

bool ParseMaps(const QString &sList, Options &o, QString &outError)
{
    o.m_cBake.m_aMaps.clear();
    for (const QString &sName : sList.split(QLatin1Char(',')))
    {
        const MapKind *pKind = test::BakeMap(sName.trimmed());
        if (!pKind)
        {
            outError = QStringLiteral("unknown map \"%1\" (normal, displacement, vector or ao)").arg(sName);
            return false;
        }
        if (std::find(o.m_cBake.m_aMaps.begin(), o.m_cBake.m_aMaps.end(), pKind) == o.m_cBake.m_aMaps.end())
            o.m_cBake.m_aMaps.push_back(pKind);
    }
    return true;
}

bool ParseOptions(const QStringList &aArguments, Options &o, QString &outError)
{
    static const QStringList aValued = {"--maps",     "--size", "--space", "--locator", "--rayrange", "--aa",
                                        "--format",   "--threads", "--out", "--plugins"};
    QStringList aFiles;
    for (int i = 1; i < aArguments.size(); ++i)
    {
        const QString &s = aArguments[i];
        if (s == QLatin1String("--smooth-target"))
        {
            o.m_cBake.m_bSmoothTarget = true;
            continue;
        }
        if (s == QLatin1String("--smooth-source"))
        {
            o.m_cBake.m_bSmoothSource = true;
            continue;
        }
        if (!s.startsWith(QLatin1String("--")))
        {
            aFiles.push_back(s);
            continue;
        }
        if (!aValued.contains(s))
        {
            outError = QStringLiteral("unknown option %1").arg(s);
            return false;
        }
        if (i + 1 >= aArguments.size())
        {
            outError = QStringLiteral("%1 needs a value").arg(s);
            return false;
        }
        const QString v = aArguments[++i];
        bool bGood = true;
        if (s == QLatin1String("--maps"))
        {
            if (!ParseMaps(v, o, outError))
                return false;
        }
        else if (s == QLatin1String("--size"))
        {
            o.m_cBake.m_iSize = v.toInt(&bGood);
            bGood = bGood && o.m_cBake.m_iSize >= 1 && o.m_cBake.m_iSize <= 16384;
        }
        else if (s == QLatin1String("--space"))
        {
            o.m_cBake.m_sSpace = v;
            bGood = v == QLatin1String("tangent") || v == QLatin1String("object") || v == QLatin1String("world");
        }
        else if (s == QLatin1String("--locator"))
        {
            o.m_cBake.m_sLocator = v;
            bGood = v == QLatin1String("raycast") || v == QLatin1String("subdivision");
        }
        else if (s == QLatin1String("--rayrange"))
        {
            o.m_cBake.m_fRayRange = v.toFloat(&bGood);
            bGood = bGood && o.m_cBake.m_fRayRange >= 0.0f && std::isfinite(o.m_cBake.m_fRayRange);
        }
        else if (s == QLatin1String("--aa"))
        {
            o.m_cBake.m_iAntialiasing = v.toInt(&bGood);
            bGood = bGood && o.m_cBake.m_iAntialiasing >= 0 && o.m_cBake.m_iAntialiasing <= 4;
        }
        else if (s == QLatin1String("--threads"))
        {
            if (!test::ParseThreadCount(v, o.m_cBake.m_iThreads, outError))
                return false;
        }
        else if (s == QLatin1String("--format"))
            o.m_cBake.m_sFormat = v;
        else if (s == QLatin1String("--out"))
            o.m_cBake.m_sOut = v;
        else
            o.m_sPlugins = v;
        if (!bGood || v.isEmpty())
        {
            outError = QStringLiteral("bad value \"%1\" for %2").arg(v, s);
            return false;
        }
    }
    if (aFiles.size() != 2)
    {
        outError = QString::fromLatin1(s_pUsage);
        return false;
    }
    o.m_sTarget = aFiles[0];
    o.m_sSource = aFiles[1];
    return true;
}

/// Imports both files and bakes the options' maps; raises what went wrong.
void Bake(const Options &o, test::HeadlessCommand &cCommand)
{
    XGeometry *pTargetGeometry = cCommand.ImportScene(o.m_sTarget);
    const unsigned iFirstSource = unsigned(cCommand.Scene()->GeometryCount());
    cCommand.ImportScene(o.m_sSource);
    auto *pSourceGeometry = iFirstSource < unsigned(cCommand.Scene()->GeometryCount())
                                ? dynamic_cast<XGeometry *>(cCommand.Scene()->Geometry(iFirstSource))
                                : nullptr;
    if (!pSourceGeometry)
        test::Raise(QStringLiteral("%1 holds no mesh").arg(o.m_sSource));
    const test::BakeFigures cFigures = test::Bake(o.m_cBake, pTargetGeometry->GetLevel(0), pSourceGeometry->GetHighestLevel());
    test::PrintBakeFigures(cFigures);
    for (const QString &sFile : cFigures.m_aWritten)
        std::printf("wrote %s\n", qPrintable(sFile));
}

int Run(const Options &o)
{
    // Before the preferences, which log the folders they make.
    for (const QString &sFile : {o.m_sTarget, o.m_sSource})
        if (!QFileInfo(sFile).isReadable())
            return test::Fail(s_pName, QStringLiteral("cannot read %1").arg(sFile));
    // The run's log goes to a file beside the maps, so that standard error holds only the
    // error line; the last error the run reported becomes that line's reason.
    if (!QDir().mkpath(o.m_cBake.m_sOut))
        return test::Fail(s_pName, QStringLiteral("cannot make the folder %1").arg(o.m_cBake.m_sOut));
    utils::LogFile cLog(QDir(o.m_cBake.m_sOut).absoluteFilePath(QStringLiteral("kalvex-bake.log")), true);
    QString sReason;
    QObject::connect(&cLog, &utils::LogFile::logged, [&sReason](const QString &sLine) {
        static const QRegularExpression cMessage(QStringLiteral("^\\s*message: (.*)$"), QRegularExpression::MultilineOption);
        if (const QRegularExpressionMatch m = cMessage.match(sLine); m.hasMatch())
            sReason = m.captured(1).trimmed();
    });
    test::HeadlessCommand cCommand(s_pName);
    // The picking plug-in is not required: without it ray casting fails with its own message.
    const QStringList aRequired = {QStringLiteral("Bakeworks"), QStringLiteral("MeshRenderer")};
    const QString sPlugins = o.m_sPlugins.isEmpty() ? cCommand.LoadPlugins(QStringLiteral(KALVEX_PLUGIN_DIR), aRequired)
                                                    : cCommand.LoadPluginsFromFolder(QFileInfo(o.m_sPlugins).absoluteFilePath(), aRequired);
    if (!sPlugins.isEmpty())
        return cCommand.Fail(sPlugins);
    try
    {
        Bake(o, cCommand);
    }
    catch (Error *pError)
    {
        const QString sMessage = pError->Message();
        const int iResult = cCommand.Fail(sReason.isEmpty() || sReason == sMessage ? sMessage
                                                                                   : QStringLiteral("%1 %2").arg(sMessage, sReason));
        pError->Discard();
        return iResult;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    Options o;
    QString sError;
    if (!ParseOptions(QCoreApplication::arguments(), o, sError))
        return test::Fail(s_pName, sError);
    return Run(o);
}
