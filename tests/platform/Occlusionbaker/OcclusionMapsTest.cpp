// Occlusion maps baked through the whole run, as kalvex-bake runs it: a target's level 0 against
// the same surface subdivided, the source being the geometry's finest level. A convex sphere
// must come out white at every source level; a plane with a deep slot dark only in the slot.
#include "support/HeadlessCommand.h"
#include "support/bake/BakeRun.h"
#include "support/bake/CubeSphereObj.h"

#include "Error.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// One headless command for the program: the plug-ins load once per process. It is never
/// destroyed: at exit the framework's own statics may already be gone.
HeadlessCommand &Command()
{
    static int s_iArguments = 1;
    static char s_aName[] = "test_OcclusionMaps";
    static char *s_aArguments[] = {s_aName, nullptr};
    static auto *s_pApplication = new QCoreApplication(s_iArguments, s_aArguments);
    static auto *s_pCommand = new HeadlessCommand("test_OcclusionMaps");
    static const QString s_sLoaded = s_pCommand->LoadPlugins(
        QStringLiteral(KALVEX_PLUGIN_DIR), {QStringLiteral("Bakeworks"), QStringLiteral("MeshRenderer"),
                                            QStringLiteral("Rayforest"), QStringLiteral("Occlusionbaker")});
    EXPECT_NE(s_pApplication, nullptr);
    EXPECT_EQ(s_sLoaded, QString());
    return *s_pCommand;
}

/// A plane over [0, 1]² of n × n quads, UV = (x, y), with the vertices of 0.4 < x < 0.6 sunk by
/// the depth: a trench along y, at a depth of 0.4 half as wide as it is deep.
QByteArray SlotObj(int n, float fDepth)
{
    QByteArray s;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
        {
            const float x = float(i) / float(n), y = float(j) / float(n);
            const float z = x > 0.4f && x < 0.6f ? -fDepth : 0.0f;
            s += "v " + QByteArray::number(x) + " " + QByteArray::number(y) + " " + QByteArray::number(z) + "\n";
            s += "vt " + QByteArray::number(x) + " " + QByteArray::number(y) + "\n";
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            s += QStringLiteral("f %1/%1 %2/%2 %3/%3 %4/%4\n").arg(a).arg(b).arg(c).arg(d).toLatin1();
        }
    return s;
}

struct OcclusionBake
{
    /// Imports the OBJ text as target and again as source, the source subdivided iLevels times,
    /// and bakes the occlusion map of the size; empty on failure.
    QImage Bake(const QByteArray &sObj, int iLevels, int iSize, float fRayRange = -1.0f)
    {
        const QString sFile = m_cFolder.filePath(QStringLiteral("mesh.obj"));
        QFile cFile(sFile);
        if (!cFile.open(QIODevice::WriteOnly) || cFile.write(sObj) != sObj.size())
            return {};
        cFile.close();
        HeadlessCommand &cCommand = Command();
        try
        {
            // A fresh scene each time: the previous bake's meshes go with it.
            XGeometry *pTarget = cCommand.ImportScene(sFile);
            const unsigned iFirstSource = cCommand.Scene()->GeometryCount();
            cCommand.ImportScene(sFile);
            auto *pSource = dynamic_cast<XGeometry *>(cCommand.Scene()->Geometry(iFirstSource));
            if (!pSource)
                return {};
            for (int i = 0; i < iLevels; ++i)
                EXPECT_TRUE(pSource->GetHighestLevel()->MapNextLevel(true));
            pSource->GetHighestLevel()->RecalculateNormals(true);
            EXPECT_EQ(int(pSource->LevelCount()), iLevels + 1);

            BakeSettings cSettings;
            cSettings.m_aMaps = {BakeMap(QStringLiteral("ao"))};
            cSettings.m_iSize = iSize;
            cSettings.m_sFormat = QStringLiteral("PNG");
            cSettings.m_fRayRange = fRayRange;
            cSettings.m_sOut = m_cFolder.path();
            cSettings.m_iThreads = m_iThreads;
            m_cFigures = test::Bake(cSettings, pTarget->GetLevel(0), pSource->GetHighestLevel());
            // The next import starts from an empty scene again.
            while (cCommand.Scene()->GeometryCount() > 0)
                cCommand.Scene()->RemoveGeometry(cCommand.Scene()->Geometry(0));
        }
        catch (Error *pError)
        {
            ADD_FAILURE() << pError->Message().toStdString();
            pError->Discard();
            return {};
        }
        return QImage(m_cFolder.filePath(QStringLiteral("ao.png"))).convertToFormat(QImage::Format_Grayscale8);
    }

    QTemporaryDir m_cFolder;
    BakeFigures m_cFigures;
    int m_iThreads = 0; ///< 0: the run's own count
};

} // namespace

TEST(OcclusionMaps, AConvexSphereIsWhiteFromEverySourceLevel)
{
    for (int iLevel = 0; iLevel <= 3; ++iLevel)
    {
        OcclusionBake cBake;
        const QImage cMap = cBake.Bake(CubeSphereObj(8, 0.0), iLevel, 128);
        ASSERT_FALSE(cMap.isNull()) << "level " << iLevel;
        EXPECT_EQ(cBake.m_cFigures.m_iLocated, cBake.m_cFigures.m_iQueried) << "level " << iLevel;
        double dSum = 0.0;
        int iLow = 255;
        for (int y = 0; y < cMap.height(); ++y)
            for (int x = 0; x < cMap.width(); ++x)
            {
                const int v = qGray(cMap.pixel(x, y));
                dSum += v;
                iLow = std::min(iLow, v);
            }
        const double dMean = dSum / (cMap.width() * cMap.height());
        std::printf("source level %d: mean %.1f, darkest %d\n", iLevel, dMean, iLow);
        EXPECT_GT(dMean, 240.0) << "level " << iLevel;
        EXPECT_GE(iLow, 128) << "level " << iLevel;
    }
}

TEST(OcclusionMaps, ADeepSlotIsDarkOnlyInside)
{
    OcclusionBake cBake;
    const QImage cMap = cBake.Bake(SlotObj(40, 0.4f), 2, 128, 0.3f);
    ASSERT_FALSE(cMap.isNull());
    // Texel x covers u = (x + 0.5) / 128; image rows run down from v = 1.
    int iOutsideLow = 255, iFloorHigh = 0;
    for (int y = 24; y < 104; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float u = (float(x) + 0.5f) / 128.0f;
            const int v = qGray(cMap.pixel(x, y));
            if (u < 0.36f || u > 0.64f)
                iOutsideLow = std::min(iOutsideLow, v);
            else if (u > 0.45f && u < 0.55f)
                iFloorHigh = std::max(iFloorHigh, v);
        }
    std::printf("slot: darkest outside %d, lightest on the floor %d\n", iOutsideLow, iFloorHigh);
    EXPECT_GE(iOutsideLow, 240) << "the plane sees all the sky";
    EXPECT_LT(iFloorHigh, 128) << "the walls hide most of it from the floor";
}

TEST(OcclusionMaps, ASlotBakesItsStoredMapOnOneAndOnEightThreads)
{
    // data/slot-occlusion.png holds this map as an earlier build of the program baked it (with
    // KALVEX_WRITE_TEST_REFERENCES set, the test writes it again). The same rays go out from the
    // same points: only rays that graze an edge may come out otherwise.
    QImage aMaps[2];
    for (const int iThreads : {1, 8})
    {
        OcclusionBake cBake;
        cBake.m_iThreads = iThreads;
        aMaps[iThreads == 8] = cBake.Bake(SlotObj(24, 0.4f), 1, 96);
        ASSERT_FALSE(aMaps[iThreads == 8].isNull()) << iThreads << " threads";
    }
    EXPECT_TRUE(aMaps[0] == aMaps[1]) << "one and eight threads give the same map";

    const QString sReference = QStringLiteral(KALVEX_OCCLUSION_TEST_DATA "/slot-occlusion.png");
    if (std::getenv("KALVEX_WRITE_TEST_REFERENCES"))
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(KALVEX_OCCLUSION_TEST_DATA)));
        ASSERT_TRUE(aMaps[0].save(sReference, "PNG"));
        GTEST_SKIP() << "reference written to " << sReference.toStdString();
    }
    const QImage cReference = QImage(sReference).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(cReference.isNull()) << sReference.toStdString();
    ASSERT_EQ(cReference.size(), aMaps[0].size());
    // One ray of 64 more or less moves a texel by 4 grey levels.
    long iSum = 0, iOff = 0;
    int iLargest = 0, iDark = 0;
    for (int y = 0; y < cReference.height(); ++y)
        for (int x = 0; x < cReference.width(); ++x)
        {
            const int r = qGray(cReference.pixel(x, y)), d = std::abs(qGray(aMaps[0].pixel(x, y)) - r);
            iSum += d;
            iOff += d > 8 ? 1 : 0;
            iLargest = std::max(iLargest, d);
            iDark += r < 128 ? 1 : 0;
        }
    const long iTexels = long(cReference.width()) * cReference.height();
    std::printf("slot map against its reference: mean difference %.3f, largest %d, %ld texels off by more than 2 rays, "
                "%d dark texels\n", double(iSum) / double(iTexels), iLargest, iOff, iDark);
    EXPECT_GT(iDark, iTexels / 20) << "the slot's floor is dark";
    EXPECT_LE(iSum * 4, iTexels) << "at most a quarter grey level on average";
    EXPECT_LE(iOff * 200, iTexels) << "at most 0.5 % of the texels off by more than two rays";
}
