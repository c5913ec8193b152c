// kalvex-uvs end to end: a generated sphere (quads with triangle fans at the poles) and a
// cube are laid out; the written OBJ files are read back and checked by the independent
// layout validator. A missing file ends with one line on standard error and exit code 1.
#include "LayoutValidator.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "mesh/XGeometry.h"
#include "scene/SceneTestSupport.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Vertices come zero-based from the callers and no normals or texture coordinates are written, so
// UVs found in a later file come from the command. The stream is declared after the file and so
// destroyed first, which flushes its text while the file is still open.
void WriteObj(const QString &sFile, const std::vector<Vector> &aPositions, const std::vector<std::vector<unsigned>> &aFaces)
{
    QFile cFile(sFile);
    // A failed assertion returns from this helper alone, not from the test that called it.
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream s(&cFile);
    for (const Vector &p : aPositions)
        s << "v " << p.x << ' ' << p.y << ' ' << p.z << '\n';
    for (const auto &f : aFaces)
    {
        s << 'f';
        // OBJ counts vertices from 1, so the face {0, 3, 2, 1} is written as "f 1 4 3 2".
        for (unsigned v : f)
            s << ' ' << v + 1;
        s << '\n';
    }
}

/// Rings of quads between the poles, closed by a fan of triangles at each pole.
void WriteSphere(const QString &sFile, unsigned k, unsigned m)
{
    // Vertex order is the north pole at index 0, then m - 1 rings of k vertices, then the south
    // pole. With k = 24 and m = 12 that is 1 + 11 * 24 + 1 = 266 vertices, the south pole being
    // 265.
    std::vector<Vector> aPositions = {Vector(0, 0, 1)};
    for (unsigned j = 1; j < m; ++j)
        for (unsigned i = 0; i < k; ++i)
        {
            const double phi = M_PI * j / m, theta = 2.0 * M_PI * i / k;
            aPositions.push_back(Vector(float(std::sin(phi) * std::cos(theta)), float(std::sin(phi) * std::sin(theta)),
                                        float(std::cos(phi))));
        }
    aPositions.push_back(Vector(0, 0, -1));
    const unsigned iSouth = unsigned(aPositions.size() - 1);
    std::vector<std::vector<unsigned>> aFaces;
    // Rings count from 1 because index 0 is the pole. The remainder closes each ring: with k = 24,
    // fRing(1, 24) gives 1 again, so the seam shares its vertices instead of doubling them.
    auto fRing = [k](unsigned j, unsigned i) { return 1 + (j - 1) * k + i % k; };
    for (unsigned i = 0; i < k; ++i)
        aFaces.push_back({0, fRing(1, i), fRing(1, i + 1)});
    // A band joins ring j to ring j + 1, so the last j is m - 2: ten bands of 24 quads for m = 12.
    for (unsigned j = 1; j + 1 < m; ++j)
        for (unsigned i = 0; i < k; ++i)
            aFaces.push_back({fRing(j, i), fRing(j + 1, i), fRing(j + 1, i + 1), fRing(j, i + 1)});
    // The ring vertices are taken in the opposite order to the north fan, which keeps these
    // triangles facing outwards like the rest of the sphere.
    for (unsigned i = 0; i < k; ++i)
        aFaces.push_back({iSouth, fRing(m - 1, i + 1), fRing(m - 1, i)});
    WriteObj(sFile, aPositions, aFaces);
}

// Eight corners are shared by six quads, all wound to face outwards, so each edge is run through
// in opposite directions by its two faces.
void WriteCube(const QString &sFile)
{
    WriteObj(sFile,
             {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(0, 0, 1), Vector(1, 0, 1),
              Vector(1, 1, 1), Vector(0, 1, 1)},
             {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

} // namespace

// The steps build on each other: the two-tile run reads the sphere file that the first loop had
// the command write, so a failure there can carry over. The temporary folder must outlive all the
// runs, as it holds their inputs and outputs.
TEST(UVsCommand, OnASphereAndACube)
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    const QString sSphere = cFolder.filePath(QStringLiteral("sphere.obj"));
    const QString sCube = cFolder.filePath(QStringLiteral("cube.obj"));
    WriteSphere(sSphere, 24, 12);
    WriteCube(sCube);
    for (const QString &sInput : {sSphere, sCube})
    {
        const QString sOutput = sInput + QStringLiteral(".uvs.obj");
        const QString sPicture = sInput + QStringLiteral(".png");
        QProcess cCommand;
        cCommand.start(QStringLiteral(KALVEX_UVS),
                       {QStringLiteral("--ptex"), QStringLiteral("--tile-size"), QStringLiteral("1024"), QStringLiteral("--png"),
                        sPicture, sInput, sOutput});
        // The wait also fails when the command cannot be started or takes over two minutes; the
        // test then stops, as there would be no finished output to read.
        ASSERT_TRUE(cCommand.waitForFinished(120000)) << qPrintable(sInput);
        const QString sOut = QString::fromUtf8(cCommand.readAllStandardOutput());
        EXPECT_EQ(cCommand.exitCode(), 0) << qPrintable(QString::fromUtf8(cCommand.readAllStandardError()));
        EXPECT_TRUE(sOut.startsWith(QStringLiteral("UV Tiles: "))) << qPrintable(sOut);
        // A null image means the picture is missing or cannot be decoded.
        EXPECT_FALSE(QImage(sPicture).isNull());

        // The static makes this choice once, so the second input does not create another
        // Preferences object when the kernel had none.
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        SceneFixture cScene;
        Scene::LoadData cData(true, -1, 0);
        try
        {
            ASSERT_TRUE(cScene.m_pScene->Import(sOutput, cData, false, true)) << qPrintable(sOutput);
        }
        catch (Error *pError)
        {
            // The error is thrown as a pointer: its message is read first, then it is discarded.
            // Moving on to the next input keeps a failure on the sphere from hiding the cube's
            // result.
            ADD_FAILURE() << qPrintable(pError->Message());
            pError->Discard();
            continue;
        }
        auto *pGeometry = dynamic_cast<XGeometry *>(cScene.m_pScene->Geometry(0));
        // This has to stop the test rather than just record a failure, since the next line
        // dereferences the pointer.
        ASSERT_NE(pGeometry, nullptr);
        const XSubdivisionLevel &cLevel = *pGeometry->GetLowestLevel();
        ASSERT_TRUE(cLevel.HasTC());
        // The smallest border of tiles of 1024 with the default bleed distance.
        EXPECT_EQ(ValidateLayout(cLevel, 1024, 1, {}), QString()) << qPrintable(sInput);
    }

    // "Create UVs..." with two tiles replaces the UVs the sphere got above.
    {
        const QString sInput = sSphere + QStringLiteral(".uvs.obj");
        const QString sOutput = sSphere + QStringLiteral(".tiles.obj");
        QProcess cCommand;
        cCommand.start(QStringLiteral(KALVEX_UVS), {QStringLiteral("--tiles"), QStringLiteral("2"), sInput, sOutput});
        ASSERT_TRUE(cCommand.waitForFinished(120000));
        EXPECT_EQ(cCommand.exitCode(), 0) << qPrintable(QString::fromUtf8(cCommand.readAllStandardError()));
        EXPECT_EQ(QString::fromUtf8(cCommand.readAllStandardOutput()).trimmed(),
                  QStringLiteral("UVs have been created successfully"));
        SceneFixture cScene;
        Scene::LoadData cData(true, -1, 0);
        try
        {
            ASSERT_TRUE(cScene.m_pScene->Import(sOutput, cData, false, true));
            const XSubdivisionLevel &cLevel = *dynamic_cast<XGeometry *>(cScene.m_pScene->Geometry(0))->GetLowestLevel();
            ASSERT_TRUE(cLevel.HasTC());
            // The tile size is the command's choice: containment in the tiles and no overlap.
            EXPECT_EQ(ValidateLayout(cLevel, 4096, 0, {}), QString());
            // The first tile ends at U = 1, so a layout squeezed into that tile would leave the
            // maximum at 1 or below and fail the check.
            float fHighU = 0.0f;
            for (unsigned t = 0; t < cLevel.TCCount(); ++t)
                fHighU = std::max(fHighU, cLevel.VertexTC(t).u);
            EXPECT_GT(fHighU, 1.0f) << "two tiles side by side";
        }
        catch (Error *pError)
        {
            ADD_FAILURE() << qPrintable(pError->Message());
            pError->Discard();
        }
    }

    QProcess cMissing;
    cMissing.start(QStringLiteral(KALVEX_UVS), {QStringLiteral("--ptex"), cFolder.filePath(QStringLiteral("none.obj")),
                                                cFolder.filePath(QStringLiteral("out.obj"))});
    ASSERT_TRUE(cMissing.waitForFinished(60000));
    EXPECT_EQ(cMissing.exitCode(), 1);
    // Line ends are counted, so a message without one gives 0 and a message of two lines gives 2;
    // both fail.
    EXPECT_EQ(QString::fromUtf8(cMissing.readAllStandardError()).count(QLatin1Char('\n')), 1);
}
