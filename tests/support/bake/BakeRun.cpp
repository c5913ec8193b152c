/*
 * Turns a set of bake settings and two mesh levels into map files and timing figures. Bake makes a
 * mapper through the class registry and gives it the levels, the locator and the layout. It then
 * switches on one component per requested map, each with its own file filter and output path,
 * before a single Execute call does the work. The timings and counters are read from the mapper
 * afterwards, and the written files are found by listing the output folder. The map table ties an
 * option name to a component class, and the option name also becomes the base of the file name.
 */
#include "BakeRun.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/Utilizer.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "ClassDesc.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/HeadlessCommand.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <omp.h>

#include <cstdio>
#include <memory>

namespace kalvex::test {

namespace {

/// The component's file-type filter: the first offered that begins with the text (case
/// ignored), by default the first TIFF one; raises when none is offered.
QString ChooseFilter(Component &cComponent, const QString &sFormat, const char *pMap)
{
    // The offered order decides between several matches: "png" takes the first filter whose text
    // starts with PNG, whatever bit depth it names.
    const QStringList aFilters = cComponent.m_pUtilizer->SupportedExtensions(&cComponent);
    const QString sWanted = sFormat.isEmpty() ? QStringLiteral("TIFF") : sFormat;
    for (const QString &sFilter : aFilters)
        if (sFilter.startsWith(sWanted, Qt::CaseInsensitive))
            return sFilter;
    Raise(QStringLiteral("no format \"%1\" for the %2 map; offered: %3")
                    .arg(sWanted, QLatin1String(pMap), aFilters.join(QStringLiteral("; "))));
}

/// The extension a filter text names ("PNG [8 bit, RGB] (*.png)" → "png").
QString FilterExtension(const QString &sFilter)
{
    // Only the first pattern in the brackets counts, so "(*.tif *.tiff)" gives "tif". A filter
    // without such a pattern falls back to "tif".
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
    // Tangent is 1 in both numberings, so it needs no case of its own. Text that is neither object
    // nor world ends here too.
    return 1;
}

} // namespace

const std::vector<MapKind> &BakeMaps()
{
    // The table lives until the program ends, so the pointers BakeMap hands out stay valid and can
    // be compared to spot a map named twice. The normal map must stay first, because Bake takes
    // the front entry as its default.
    static const std::vector<MapKind> s_aMaps = {{"normal", "NormalMap"},
                                                 {"displacement", "DisplacementMap"},
                                                 {"vector", "VectorDisplacementMap"},
                                                 {"ao", "AOBakerComponent"}};
    return s_aMaps;
}

const MapKind *BakeMap(const QString &sOption)
{
    // The match is exact, case included.
    for (const MapKind &k : BakeMaps())
        if (sOption == QLatin1String(k.m_pOption))
            return &k;
    return nullptr;
}

BakeFigures Bake(const BakeSettings &o, SubdivisionLevel *pTarget, SubdivisionLevel *pSource)
{
    if (!pTarget || !pSource)
        Raise(QStringLiteral("the files hold no mesh"));
    const ClassDesc *pMapperClass = ClassDesc::ByName(QStringLiteral("Mapper"));
    if (!pMapperClass)
        Raise(QStringLiteral("the map-extraction plug-in did not register its operation"));
    // The mapper is owned here and freed on return, so everything the caller needs is copied into
    // the figures first.
    std::unique_ptr<Mapper> pMapper(dynamic_cast<Mapper *>(pMapperClass->CreateInstances(1)));
    if (!pMapper)
        Raise(QStringLiteral("the extraction operation could not be made"));
    pMapper->SetTargetCount(1);
    pMapper->SetTarget(0, pTarget);
    pMapper->SetSourceCount(1);
    pMapper->SetSource(0, pSource);
    pMapper->SetSmoothing(o.m_bSmoothTarget, o.m_bSmoothSource);
    pMapper->SetLocatorType(ClassDesc::ByName(o.m_sLocator == QLatin1String("raycast") ? QStringLiteral("RayCaster")
                                                                                       : QStringLiteral("SubdivisionLocator")));
    // The range belongs to the locator, so the locator type has to be set before this. With the
    // subdivision locator the cast gives null and the range is ignored.
    if (auto *pCaster = dynamic_cast<RayCaster *>(pMapper->GetLocator()); pCaster && o.m_fRayRange >= 0.0f)
        pCaster->m_fRayRange.SetValue(o.m_fRayRange, 0);
    pMapper->SetMapWidth(o.m_iSize);
    pMapper->SetMapHeight(o.m_iSize);
    auto *pLayout = dynamic_cast<ImageLayout *>(pMapper->Layout());
    if (!pLayout)
        Raise(QStringLiteral("the extraction operation has no image layout"));
    pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
    pLayout->m_iAntialiasing.SetValue(o.m_iAntialiasing, Attribute::tfSilent);

    const QDir cOut(o.m_sOut);
    // Every component starts switched off, so that only the requested maps take part in the run.
    for (int i = 0; i < pMapper->ComponentCount(); ++i)
        pMapper->ComponentByIndex(i)->m_bEnabled.SetValue(false, Attribute::tfSilent);
    std::vector<const MapKind *> aMaps = o.m_aMaps;
    if (aMaps.empty())
        aMaps.push_back(&BakeMaps().front());
    QStringList aFiles;
    for (const MapKind *pKind : aMaps)
    {
        Component *pComponent = pMapper->ComponentByClassName(QLatin1String(pKind->m_pClass));
        if (!pComponent || !pComponent->m_pUtilizer)
            Raise(QStringLiteral("no plug-in makes %1 maps").arg(QLatin1String(pKind->m_pOption)));
        pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        if (auto *pVector = dynamic_cast<VectorDisplacementMap *>(pComponent))
            pVector->m_iSpace.SetValue(SpaceValue(*pKind, o.m_sSpace), Attribute::tfSilent);
        if (auto *pNormal = dynamic_cast<NormalMap *>(pComponent))
            pNormal->m_iCoordinateSpace = SpaceValue(*pKind, o.m_sSpace);
        // An identifier the component does not have is skipped, so one list can serve several
        // maps. The texts come after the space setting and win if they name the same attribute.
        for (const auto &[sID, sText] : o.m_aComponentTexts)
            if (Attribute *pAttribute = pComponent->AttributeByID(sID))
                pAttribute->SetFromString(sText, Attribute::tfSilent);
        const QString sFilter = ChooseFilter(*pComponent, o.m_sFormat, pKind->m_pOption);
        pComponent->m_pUtilizer->m_sSelectedFilter.SetValue(sFilter, 0);
        // With the option "normal" and the filter "PNG [8 bit, RGB] (*.png)" this gives
        // "normal.png" in the output folder, as an absolute path.
        const QString sFile = cOut.absoluteFilePath(QStringLiteral("%1.%2").arg(QLatin1String(pKind->m_pOption), FilterExtension(sFilter)));
        pComponent->m_pUtilizer->m_sFileMask.SetValue(sFile, Attribute::tfSilent);
        aFiles.push_back(sFile);
    }

    // Must come before Execute, and the count stays in force for later parallel regions started
    // from this thread.
    if (o.m_iThreads > 0)
        omp_set_num_threads(o.m_iThreads);
    if (!pMapper->Execute(false))
        Raise(QStringLiteral("no map takes part in the run"));

    BakeFigures cFigures;
    const RunTimes &cTimes = pMapper->m_cTimes;
    // The figures hold seven phases, so RunPhase::Count must not exceed that unless the array
    // grows with it.
    for (int p = 0; p < int(RunPhase::Count); ++p)
        cFigures.m_aSeconds[size_t(p)] = cTimes.Seconds(RunPhase(p));
    cFigures.m_fTotal = cTimes.TotalSeconds();
    cFigures.m_iLocated = cTimes.m_iLocated.load();
    cFigures.m_iQueried = cTimes.m_iQueried.load();
    // A map of several UV tiles is one file per tile, and one scaled into the chosen format
    // carries its gain in the name ("displacement_u1_v2_g0.4.tif").
    for (const QString &sFile : aFiles)
    {
        // For "displacement.tif" the two patterns are "displacement.tif" and "displacement_*.tif".
        const QFileInfo cFile(sFile);
        for (const QString &sName : cFile.dir().entryList({cFile.completeBaseName() + QStringLiteral(".") + cFile.suffix(),
                                                           cFile.completeBaseName() + QStringLiteral("_*.") + cFile.suffix()},
                                                          QDir::Files))
            cFigures.m_aWritten.push_back(cFile.dir().filePath(sName));
    }
    return cFigures;
}

void PrintBakeFigures(const BakeFigures &cFigures)
{
    for (int p = 0; p < int(RunPhase::Count); ++p)
        std::printf("%s: %.3f s\n", RunTimes::Name(RunPhase(p)), cFigures.m_aSeconds[size_t(p)]);
    std::printf("total: %.3f s\n", cFigures.m_fTotal);
    const double fLocate = cFigures.m_aSeconds[size_t(RunPhase::Locate)];
    std::printf("located texels: %llu of %llu\n", cFigures.m_iLocated, cFigures.m_iQueried);
    // The rate counts queried texels, not only the located ones: 1,000,000 queries in 2 s print
    // 500000. A locate time of zero prints 0 instead of dividing by it.
    std::printf("picks/s: %.0f\n", fLocate > 0.0 ? double(cFigures.m_iQueried) / fLocate : 0.0);
}

} // namespace kalvex::test
