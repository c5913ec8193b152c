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
#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/Utilizer.h"
#include "Bakeworks/VectorDisplacementMap.h"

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

/// A map a person names on the command line and the component class that makes it.
struct MapKind
{
    const char *m_pOption;
    const char *m_pClass;
};
constexpr MapKind s_aMaps[] = {{"normal", "NormalMap"},
                               {"displacement", "DisplacementMap"},
                               {"vector", "VectorDisplacementMap"},
                               {"ao", "AOBakerComponent"}};

struct Options
{
    std::vector<const MapKind *> m_aMaps;
    int m_iSize = 1024;
    QString m_sSpace = QStringLiteral("tangent");
    QString m_sLocator = QStringLiteral("raycast");
    float m_fRayRange = -1.0f; ///< negative: the locator's own
    int m_iAntialiasing = 0;
    bool m_bSmoothTarget = false;
    bool m_bSmoothSource = false;
    QString m_sFormat;
    int m_iThreads = 0;
    QString m_sOut = QStringLiteral(".");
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
    o.m_aMaps.clear();
    for (const QString &sName : sList.split(QLatin1Char(',')))
    {
        const MapKind *pKind = nullptr;
        for (const MapKind &k : s_aMaps)
            if (sName.trimmed() == QLatin1String(k.m_pOption))
                pKind = &k;
        if (!pKind)
        {
            outError = QStringLiteral("unknown map \"%1\" (normal, displacement, vector or ao)").arg(sName);
            return false;
        }
        if (std::find(o.m_aMaps.begin(), o.m_aMaps.end(), pKind) == o.m_aMaps.end())
            o.m_aMaps.push_back(pKind);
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
            o.m_bSmoothTarget = true;
            continue;
        }
        if (s == QLatin1String("--smooth-source"))
        {
            o.m_bSmoothSource = true;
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
            o.m_iSize = v.toInt(&bGood);
            bGood = bGood && o.m_iSize >= 1 && o.m_iSize <= 16384;
        }
        else if (s == QLatin1String("--space"))
        {
            o.m_sSpace = v;
            bGood = v == QLatin1String("tangent") || v == QLatin1String("object") || v == QLatin1String("world");
        }
        else if (s == QLatin1String("--locator"))
        {
            o.m_sLocator = v;
            bGood = v == QLatin1String("raycast") || v == QLatin1String("subdivision");
        }
        else if (s == QLatin1String("--rayrange"))
        {
            o.m_fRayRange = v.toFloat(&bGood);
            bGood = bGood && o.m_fRayRange >= 0.0f && std::isfinite(o.m_fRayRange);
        }
        else if (s == QLatin1String("--aa"))
        {
            o.m_iAntialiasing = v.toInt(&bGood);
            bGood = bGood && o.m_iAntialiasing >= 0 && o.m_iAntialiasing <= 4;
        }
        else if (s == QLatin1String("--threads"))
        {
            if (!test::ParseThreadCount(v, o.m_iThreads, outError))
                return false;
        }
        else if (s == QLatin1String("--format"))
            o.m_sFormat = v;
        else if (s == QLatin1String("--out"))
            o.m_sOut = v;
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
    if (o.m_aMaps.empty())
        o.m_aMaps.push_back(&s_aMaps[0]);
    return true;
}

/// The component's file-type filter: the first offered that begins with the text (case
/// ignored), by default the first TIFF one; raises when none is offered.
QString ChooseFilter(Component &cComponent, const QString &sFormat, const char *pMap)
{
    const QStringList aFilters = cComponent.m_pUtilizer->SupportedExtensions(&cComponent);
    const QString sWanted = sFormat.isEmpty() ? QStringLiteral("TIFF") : sFormat;
    for (const QString &sFilter : aFilters)
        if (sFilter.startsWith(sWanted, Qt::CaseInsensitive))
            return sFilter;
    test::Raise(QStringLiteral("no format \"%1\" for the %2 map; offered: %3")
                    .arg(sWanted, QLatin1String(pMap), aFilters.join(QStringLiteral("; "))));
}

/// The extension a filter text names ("PNG [8 bit, RGB] (*.png)" → "png").
QString FilterExtension(const QString &sFilter)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(sFilter);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("tif");
}

/// The coordinate space value of the component for the option: normal maps count object,
/// tangent, world; vector maps scaled tangent, tangent, object, world.
int SpaceValue(const MapKind &cKind, const QString &sSpace)
{
    const bool bVector = QLatin1String(cKind.m_pOption) == QLatin1String("vector");
    if (sSpace == QLatin1String("object"))
        return bVector ? 2 : 0;
    if (sSpace == QLatin1String("world"))
        return bVector ? 3 : 2;
    return 1;
}

/// Makes the operation, sets it from the options and runs it; raises what went wrong.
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
    SubdivisionLevel *pTarget = pTargetGeometry->GetLevel(0);
    SubdivisionLevel *pSource = pSourceGeometry->GetHighestLevel();
    if (!pTarget || !pSource)
        test::Raise(QStringLiteral("the files hold no mesh"));

    const ClassDesc *pMapperClass = ClassDesc::ByName(QStringLiteral("Mapper"));
    if (!pMapperClass)
        test::Raise(QStringLiteral("the map-extraction plug-in did not register its operation"));
    std::unique_ptr<Mapper> pMapper(dynamic_cast<Mapper *>(pMapperClass->CreateInstances(1)));
    if (!pMapper)
        test::Raise(QStringLiteral("the extraction operation could not be made"));
    pMapper->SetTargetCount(1);
    pMapper->SetTarget(0, pTarget);
    pMapper->SetSourceCount(1);
    pMapper->SetSource(0, pSource);
    pMapper->SetSmoothing(o.m_bSmoothTarget, o.m_bSmoothSource);
    pMapper->SetLocatorType(ClassDesc::ByName(o.m_sLocator == QLatin1String("raycast") ? QStringLiteral("RayCaster")
                                                                                       : QStringLiteral("SubdivisionLocator")));
    if (auto *pCaster = dynamic_cast<RayCaster *>(pMapper->GetLocator()); pCaster && o.m_fRayRange >= 0.0f)
        pCaster->m_fRayRange.SetValue(o.m_fRayRange, 0);
    pMapper->SetMapWidth(o.m_iSize);
    pMapper->SetMapHeight(o.m_iSize);
    auto *pLayout = dynamic_cast<ImageLayout *>(pMapper->Layout());
    if (!pLayout)
        test::Raise(QStringLiteral("the extraction operation has no image layout"));
    pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
    pLayout->m_iAntialiasing.SetValue(o.m_iAntialiasing, Attribute::tfSilent);

    const QDir cOut(o.m_sOut);
    for (int i = 0; i < pMapper->ComponentCount(); ++i)
        pMapper->ComponentByIndex(i)->m_bEnabled.SetValue(false, Attribute::tfSilent);
    QStringList aWritten;
    for (const MapKind *pKind : o.m_aMaps)
    {
        Component *pComponent = pMapper->ComponentByClassName(QLatin1String(pKind->m_pClass));
        if (!pComponent || !pComponent->m_pUtilizer)
            test::Raise(QStringLiteral("no plug-in makes %1 maps").arg(QLatin1String(pKind->m_pOption)));
        pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        if (auto *pVector = dynamic_cast<VectorDisplacementMap *>(pComponent))
            pVector->m_iSpace.SetValue(SpaceValue(*pKind, o.m_sSpace), Attribute::tfSilent);
        if (auto *pNormal = dynamic_cast<NormalMap *>(pComponent))
            pNormal->m_iCoordinateSpace = SpaceValue(*pKind, o.m_sSpace);
        const QString sFilter = ChooseFilter(*pComponent, o.m_sFormat, pKind->m_pOption);
        pComponent->m_pUtilizer->m_sSelectedFilter.SetValue(sFilter, 0);
        const QString sFile = cOut.absoluteFilePath(QStringLiteral("%1.%2").arg(QLatin1String(pKind->m_pOption), FilterExtension(sFilter)));
        pComponent->m_pUtilizer->m_sFileMask.SetValue(sFile, Attribute::tfSilent);
        aWritten.push_back(sFile);
    }

    if (o.m_iThreads > 0)
        omp_set_num_threads(o.m_iThreads);
    if (!pMapper->Execute(false))
        test::Raise(QStringLiteral("no map takes part in the run"));

    const RunTimes &cTimes = pMapper->m_cTimes;
    for (int p = 0; p < int(RunPhase::Count); ++p)
        std::printf("%s: %.3f s\n", RunTimes::Name(RunPhase(p)), cTimes.Seconds(RunPhase(p)));
    std::printf("total: %.3f s\n", cTimes.TotalSeconds());
    const double fLocate = cTimes.Seconds(RunPhase::Locate);
    std::printf("located texels: %llu of %llu\n", static_cast<unsigned long long>(cTimes.m_iLocated.load()),
                static_cast<unsigned long long>(cTimes.m_iQueried.load()));
    std::printf("picks/s: %.0f\n", fLocate > 0.0 ? double(cTimes.m_iQueried.load()) / fLocate : 0.0);
    // A map of several UV tiles is one file per tile, and one scaled into the chosen format
    // carries its gain in the name ("displacement_u1_v2_g0.4.tif").
    for (const QString &sFile : aWritten)
    {
        const QFileInfo cFile(sFile);
        for (const QString &sName : cFile.dir().entryList({cFile.completeBaseName() + QStringLiteral(".") + cFile.suffix(),
                                                           cFile.completeBaseName() + QStringLiteral("_*.") + cFile.suffix()},
                                                          QDir::Files))
            std::printf("wrote %s\n", qPrintable(cFile.dir().filePath(sName)));
    }
}

int Run(const Options &o)
{
    // Before the preferences, which log the folders they make.
    for (const QString &sFile : {o.m_sTarget, o.m_sSource})
        if (!QFileInfo(sFile).isReadable())
            return test::Fail(s_pName, QStringLiteral("cannot read %1").arg(sFile));
    // The run's log goes to a file beside the maps, so that standard error holds only the
    // error line; the last error the run reported becomes that line's reason.
    if (!QDir().mkpath(o.m_sOut))
        return test::Fail(s_pName, QStringLiteral("cannot make the folder %1").arg(o.m_sOut));
    utils::LogFile cLog(QDir(o.m_sOut).absoluteFilePath(QStringLiteral("kalvex-bake.log")), true);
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
