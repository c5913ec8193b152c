// The OBJ reader over the independent model files of Debian's assimp-testmodels package and
// over small files written here, one rule each.
#include "ObjImportSupport.h"
#include "SceneTestSupport.h"

#include "FileEventNotifier.h"
#include "scene/ObjImporter.h"
#include "scene/ObjNumbers.h"
#include "scene/SelectionSet.h"

#include "support/LogCapture.h"
#include "support/MemoryLimit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The trailing slash is needed: file names are appended to this text directly, with no separator
// between them.
const QString s_sModels = QStringLiteral("/usr/share/assimp/models/");

// Each test, and each round of a table loop, builds its own fixture, so the scene's geometry
// count, its selection sets and the captured log start afresh and no case sees what the one before
// it left.
struct ObjFixture : SceneFixture
{
    // Returns the full path in the fixture's temporary folder. Opening for writing truncates, so a
    // second call with the same name replaces the text. The file object is destroyed on return,
    // which flushes and closes the file before an importer opens it.
    QString Write(const QByteArray &aText, const QString &sName = QStringLiteral("mesh.obj"))
    {
        const QString sFile = m_cTemp.filePath(sName);
        QFile cFile(sFile);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aText);
        return sFile;
    }
    // The importer is a temporary that is gone when this returns. Tests that ask it afterwards for
    // its failure or its skipped lines therefore build a named importer themselves. The result
    // takes over the levels; it cannot be copied, so it is constructed directly in the caller's
    // variable.
    ImportedLevels ImportFile(const QString &sFile) { return ImportedLevels(ObjImporter(sFile).Import(0)); }
    ImportedLevels Import(const QByteArray &aText) { return ImportFile(Write(aText)); }

    /// Set name → (mesh name, faces) of every entry.
    QMap<QString, std::vector<std::pair<QString, std::vector<unsigned>>>> Sets() const
    {
        // Sets that share a name are merged under one key, and a set without mesh entries gets no
        // key, so the size of the map is the number of distinct names that hold something.
        QMap<QString, std::vector<std::pair<QString, std::vector<unsigned>>>> aSets;
        // The scene has no count to ask here: the index runs up until SelectionSet returns null.
        for (int i = 0; kalvex::SelectionSet *pSet = m_pScene->SelectionSet(i); ++i)
            for (const auto &pInfo : pSet->MeshInfos())
                aSets[pSet->Name()].emplace_back(pInfo->m_pMesh->Node::Name(),
                                                 std::vector<unsigned>(pInfo->m_aFaces.begin(), pInfo->m_aFaces.end()));
        return aSets;
    }

    // As a member of the derived struct it is constructed after the base's scene and destroyed
    // before it.
    LogCapture m_cLog;
};

// Copies the positions in index order, so that one EXPECT_EQ compares count, order and values
// together.
std::vector<Vector> Positions(const XSubdivisionLevel &cLevel)
{
    std::vector<Vector> aPositions;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        aPositions.push_back(cLevel.VertexPosition(v));
    return aPositions;
}

using Corners = std::vector<std::vector<unsigned>>;

} // namespace

// Totals over all levels are checked for every file; the branches below add what is particular to
// one file. An ASSERT that fails leaves the whole test, so the cases after it do not run.
TEST(ObjImporter, ReadsThePackagesModelFiles)
{
    struct Case
    {
        const char *m_pFile;
        int m_iLevels;
        // Holds for each level of the file: a single level of the other type fails the case.
        bool m_bQuads;
        // Vertices and faces are sums over the file's levels, not the numbers of one level.
        unsigned m_iVertices;
        unsigned m_iFaces;
        // Distinct set names, since Sets() is keyed by name.
        int m_iSets;
    };
    const Case aCases[] = {
        {"OBJ/regr01.obj", 55, false, 2108, 2710, 55},
        {"OBJ/spider.obj", 1, false, 762, 1368, 19},
        {"OBJ/number_formats.obj", 1, false, 3, 1, 0},
        {"OBJ/box_without_lineending.obj", 1, true, 8, 6, 0},
        {"invalid/malformed.obj", 1, true, 8, 6, 0},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pFile);
        const QString sFile = s_sModels + QLatin1String(c.m_pFile);
        // Checked before the import so that an absent package shows up as such and not as a wrong
        // level count.
        ASSERT_TRUE(QFile::exists(sFile)) << "scripts/setup installs assimp-testmodels";
        ObjFixture cFixture;
        const ImportedLevels aLevels = cFixture.ImportFile(sFile);
        ASSERT_EQ(aLevels.size(), c.m_iLevels);
        unsigned iVertices = 0, iFaces = 0;
        for (const XSubdivisionLevel *pLevel : aLevels.m_aLevels)
        {
            EXPECT_EQ(pLevel->Type() == Topology::typeQuad, c.m_bQuads);
            iVertices += pLevel->VertexCount();
            iFaces += pLevel->FaceCount();
        }
        EXPECT_EQ(iVertices, c.m_iVertices);
        EXPECT_EQ(iFaces, c.m_iFaces);
        const auto aSets = cFixture.Sets();
        EXPECT_EQ(aSets.size(), c.m_iSets);

        const QString sName = QLatin1String(c.m_pFile);
        if (sName.endsWith(QLatin1String("regr01.obj")))
        {
            EXPECT_EQ(aLevels[0].Node::Name(), QStringLiteral("Base"));
            EXPECT_EQ(aLevels[0].VertexCount(), 72u);
            EXPECT_EQ(aLevels[0].FaceCount(), 48u);
            // Index 54 is the last of the 55 levels, so both ends of the list are pinned to their
            // names and sizes.
            EXPECT_EQ(aLevels[54].Node::Name(), QStringLiteral("Window-05"));
            EXPECT_EQ(aLevels[54].VertexCount(), 24u);
            EXPECT_EQ(aLevels[54].FaceCount(), 12u);
            // One set per group, holding every face of its own level.
            for (const XSubdivisionLevel *pLevel : aLevels.m_aLevels)
            {
                // value() gives an empty list for an unknown name, so a missing set fails the size
                // check below instead of reading past the end.
                const auto aEntries = aSets.value(pLevel->Node::Name() + QStringLiteral("Set"));
                ASSERT_EQ(aEntries.size(), 1u) << pLevel->Node::Name().toStdString();
                EXPECT_EQ(aEntries[0].first, pLevel->Node::Name());
                EXPECT_EQ(aEntries[0].second.size(), pLevel->FaceCount());
            }
        }
        else if (sName.endsWith(QLatin1String("spider.obj")))
        {
            EXPECT_EQ(aLevels[0].Node::Name(), QStringLiteral("HLeib01"));
            // at() throws when the set is missing, which the test framework reports as a failure
            // of this test.
            EXPECT_EQ(aSets.value(QStringLiteral("HLeib01Set")).at(0).second.size(), 80u);
            EXPECT_EQ(aSets.value(QStringLiteral("AugeSet")).at(0).second.size(), 38u);
            // The sizes of the 19 sets must add up to the 1368 faces of the level; a group whose
            // faces got lost would lower the sum.
            size_t iInSets = 0;
            for (const auto &aEntries : aSets)
                for (const auto &cEntry : aEntries)
                    iInSets += cEntry.second.size();
            EXPECT_EQ(iInSets, 1368u);
        }
        else if (sName.endsWith(QLatin1String("number_formats.obj")))
        {
            EXPECT_EQ(Positions(aLevels[0]), (std::vector<Vector>{Vector(0, 0, 0), Vector(1, 2, 3), Vector(-1, -2, -3)}));
        }
        else if (sName.endsWith(QLatin1String("malformed.obj")))
        {
            // The file has 8 vertices. Indices 12 and 0 name none of them and are replaced, which
            // makes the count of 2; −1 is a valid way to name the last vertex and is not counted.
            const QString sLog = cFixture.m_cLog.Text();
            EXPECT_TRUE(sLog.contains(QStringLiteral("\tInvalid vertex index (12) in face 0, using 1\n"))) << sLog.toStdString();
            EXPECT_TRUE(sLog.contains(QStringLiteral("\tInvalid vertex index (0) in face 5, using 1\n")));
            EXPECT_TRUE(sLog.contains(QStringLiteral("\tInvalid indices replaced: 2\n")));
            // The vertices keep their lines' order: "f 4 12 2 1", "f -1 7 6 2", "f 0 7 8 5".
            const Corners aFaces = FaceCorners(aLevels[0]);
            // File indices start at 1 and level indices at 0: "4 12 2 1" becomes 3, then 0 for the
            // replaced 12, then 1 and 0. In face 2 the −1 becomes 8 − 1 = 7.
            EXPECT_EQ(aFaces[0], (std::vector<unsigned>{3, 0, 1, 0}));
            EXPECT_EQ(aFaces[2], (std::vector<unsigned>{7, 6, 5, 1}));
            EXPECT_EQ(aFaces[5], (std::vector<unsigned>{0, 6, 7, 4}));
        }
    }
}

// strtof is the reference for well-formed numbers, compared exactly and without a tolerance. The
// texts include more digits than a 64-bit integer holds, a value below the smallest normal float
// (1e-40) and one above the largest (3.4e39).
TEST(ObjImporter, ReadsNumbersInEveryWrittenForm)
{
    const char *aTexts[] = {"1.5e2", "1.5E2", ".5", "-.5", "+1", "2.", "1e+2", "1e-2", "-0", "123456.789",
                            "0.1234567890123456789012", "1234567890123456789012.5", "1e-40", "3.4e39"};
    for (const char *pText : aTexts)
    {
        const char *p = pText;
        // The reader moves the cursor it is given, so each text needs a fresh pointer. Since −0
        // equals 0 in this comparison, the sign of a zero is not checked.
        EXPECT_EQ(detail::ReadObjFloat(p), std::strtof(pText, nullptr)) << pText;
        EXPECT_EQ(*p, 0) << pText; // the whole text was the number
    }
    // No number, or a number that stops early: the cursor shows where.
    struct Stop
    {
        const char *m_pText;
        float m_fValue;
        // Characters the cursor moved. An exponent letter without digits is left unread ("2e"
        // takes 1), while a lone sign is consumed although no number follows it.
        int m_iTaken;
    };
    // These expectations are written out because strtof would differ: it accepts "inf" and "nan",
    // whereas this reader takes nothing from them and returns 0.
    for (const Stop &c : {Stop{"inf", 0.0f, 0}, Stop{"nan", 0.0f, 0}, Stop{"3.1+e2", 3.1f, 3}, Stop{"2e", 2.0f, 1},
                          Stop{"-", 0.0f, 1}, Stop{"1,5", 1.0f, 1}})
    {
        const char *p = c.m_pText;
        EXPECT_EQ(detail::ReadObjFloat(p), c.m_fValue) << c.m_pText;
        EXPECT_EQ(p - c.m_pText, c.m_iTaken) << c.m_pText;
    }
}

// The four face lines name the same corners in the forms v/vt/vn, v//vn, v and v/vt, so the vertex
// indices must agree and just the coordinate indices differ. The text uses carriage return and
// line feed, which must not end up in the last corner of a line.
TEST(ObjImporter, TakesEveryCornerFormAndCountsCoordinatesBack)
{
    ObjFixture cFixture;
    const ImportedLevels aLevels = cFixture.Import("v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\n"
                                                   "vt 0 0\r\nvt 1 0\r\nvt 1 1\r\nvt 0 1\r\nvn 0 0 1\r\n"
                                                   "f 1/1/1 2/2/1 3/3/1 4/4/1\r\n"
                                                   "f 1//1 2//1 3//1 4//1\r\n"
                                                   "f 1 2 3 4\r\n"
                                                   "f 1/-1 2/-2 3/-3 4/-4\r\n");
    ASSERT_EQ(aLevels.size(), 1);
    const XSubdivisionLevel &cLevel = aLevels[0];
    ASSERT_EQ(cLevel.Type(), Topology::typeQuad);
    EXPECT_EQ(FaceCorners(cLevel), Corners(4, std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(Positions(cLevel), (std::vector<Vector>{Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)}));
    ASSERT_EQ(cLevel.TCCount(), 4u);
    // The third "vt" line is 1 1 and the fourth is 0 1, so these two values show that the
    // coordinates kept their order.
    EXPECT_EQ(cLevel.VertexTC(2).u, 1.0f);
    EXPECT_EQ(cLevel.VertexTC(3).v, 1.0f);
    // A missing coordinate counts as −1, the last "vt" line read.
    const unsigned aExpected[4][4] = {{0, 1, 2, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}, {3, 2, 1, 0}};
    // With four "vt" lines an index of −1 means 4 − 1 = 3. That fills rows 1 and 2, which name no
    // coordinate, and the last row counts back from 3 to 0.
    for (unsigned f = 0; f < 4; ++f)
        for (unsigned k = 0; k < 4; ++k)
            EXPECT_EQ(cLevel.QuadTCI(f, k), aExpected[f][k]) << f << " " << k;
    // A coordinate that is left out is normal input and must not be logged as an invalid index.
    EXPECT_FALSE(cFixture.m_cLog.Text().contains(QLatin1String("Invalid")));
}

TEST(ObjImporter, VertexLinesAfterFacesStartTheNextMeshNamedAfterTheScenesCount)
{
    // A group line without a name names nothing.
    const QByteArray aTwoSections = "g \nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
                                    "v 5 0 0\nv 6 0 0\nv 5 1 0\nf 4 5 6\n";
    // The number in a name is the scene's geometry count plus the level's place in the import, and
    // 0 is not written: with no geometry "mesh" and "mesh1", with two of them 2 + 0 and 2 + 1.
    for (int iGeometries : {0, 2})
    {
        ObjFixture cFixture;
        for (int i = 0; i < iGeometries; ++i)
            cFixture.AddGeometry(Grid(1, 1));
        const ImportedLevels aLevels = cFixture.Import(aTwoSections);
        ASSERT_EQ(aLevels.size(), 2);
        const QStringList aNames = iGeometries == 0 ? QStringList{"mesh", "mesh1"} : QStringList{"mesh2", "mesh3"};
        EXPECT_EQ(aLevels[0].Node::Name(), aNames[0]);
        EXPECT_EQ(aLevels[1].Node::Name(), aNames[1]);
        // The file counts vertices through all meshes, so the second face says 4 5 6; in its own
        // level these become 0 1 2.
        EXPECT_EQ(FaceCorners(aLevels[1]), Corners({{0, 1, 2}}));
        EXPECT_EQ(aLevels[1].VertexPosition(0), Vector(5, 0, 0));
    }
}

// A polygon of n corners gives n − 2 triangles, all starting at its first corner: 1 2 3 4 becomes
// 0 1 2 and 0 2 3. The mark for a fake triangle is what keeps the link to the polygon, being false
// on the first triangle of each fan and true on the rest.
TEST(ObjImporter, PolygonsBecomeFansOfTrianglesInATriangleLevel)
{
    ObjFixture cFixture;
    // One face of 3 corners makes the block a triangle level: 2 + 1 + 4 triangles of 3 lines.
    const ImportedLevels aLevels = cFixture.Import("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\nv 1 2 0\n"
                                                   "f 1 2 3 4\nf 1 2 3\nf 1 2 3 4 5 6\n");
    ASSERT_EQ(aLevels.size(), 1);
    const XSubdivisionLevel &cLevel = aLevels[0];
    ASSERT_EQ(cLevel.Type(), Topology::typeTriangle);
    EXPECT_EQ(FaceCorners(cLevel), Corners({{0, 1, 2}, {0, 2, 3}, {0, 1, 2}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}));
    std::vector<bool> aFake;
    // The flags are checked on every triangle, the added ones of a fan included, because each must
    // start visible, active, mapped and unselected.
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        aFake.push_back(cLevel.IsFakeTriangle(f));
        EXPECT_TRUE(cLevel.IsFaceVisible(f) && cLevel.IsFaceActive(f) && cLevel.IsFaceMapped(f)) << f;
        EXPECT_FALSE(cLevel.IsFaceSelected(f)) << f;
        EXPECT_EQ(cLevel.FaceID(f), 0u) << f;
    }
    EXPECT_EQ(aFake, (std::vector<bool>{false, true, false, false, true, true, true}));
    EXPECT_EQ(cLevel.m_iGenericFaceCount, 3u); // the polygon count: one per face line
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        EXPECT_EQ(cLevel.VertexStrokeID(v), 0u) << v;
}

// Vertices 1, 4 and 6 are used by no face and are dropped; 2, 3, 5 and 7 move up to 0, 1, 2 and 3.
// The first face names 7 first, so numbering by first use would give a different result than the
// file order expected here.
TEST(ObjImporter, QuadLevelsKeepOnlyTheUsedVerticesInFileOrder)
{
    ObjFixture cFixture;
    const ImportedLevels aLevels = cFixture.Import("v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\nv 6 0 0\n"
                                                   "f 7 5 3 2\nf 2 3 5 7\n");
    ASSERT_EQ(aLevels.size(), 1);
    const XSubdivisionLevel &cLevel = aLevels[0];
    ASSERT_EQ(cLevel.Type(), Topology::typeQuad);
    EXPECT_EQ(Positions(cLevel), (std::vector<Vector>{Vector(1, 0, 0), Vector(2, 0, 0), Vector(4, 0, 0), Vector(6, 0, 0)}));
    EXPECT_EQ(FaceCorners(cLevel), Corners({{3, 2, 1, 0}, {0, 1, 2, 3}}));
    EXPECT_EQ(cLevel.m_iGenericFaceCount, 2u);
    EXPECT_FALSE(cLevel.IsFaceSelected(0));
    EXPECT_TRUE(cLevel.IsFaceVisible(1) && cLevel.IsFaceActive(1) && cLevel.IsFaceMapped(1));
}

TEST(ObjImporter, NamedGroupsBecomeSelectionSets)
{
    const QByteArray aQuads = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    struct Case
    {
        QByteArray m_aText;
        // Set name to face indices; an empty map means the import must make no set.
        QMap<QString, std::vector<unsigned>> m_aSets;
    };
    // In the fan case the triangles are numbered 0 to 4: head has 0 and its fake 1, body has 2, 3
    // and the fake 4, which leaves {0} and {2, 3}. The cut to 63 characters comes before "Set" is
    // appended. A single named group makes no set, and neither do "default" and "defaultBody".
    const Case aCases[] = {
        {"g head\n" + aQuads + "f 1 2 3 4\nf 4 3 2 1\ng body\nf 1 2 3 4\n",
         {{"headSet", {0, 1}}, {"bodySet", {2}}}},
        // Triangle fans: the first triangle of each face line.
        {"g head\n" + aQuads + "f 1 2 3 4\ng body\nf 1 2 3\nf 1 2 3 4\n", {{"headSet", {0}}, {"bodySet", {2, 3}}}},
        // Names keep 63 characters.
        {"g " + QByteArray(70, 'a') + "\n" + aQuads + "f 1 2 3 4\ng b\nf 1 2 3 4\n",
         {{QString(63, 'a') + "Set", {0}}, {"bSet", {1}}}},
        {"g head\n" + aQuads + "f 1 2 3 4\n", {}},
        {"g default\n" + aQuads + "f 1 2 3 4\ng defaultBody\nf 1 2 3 4\n", {}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_aText.toStdString());
        ObjFixture cFixture;
        const ImportedLevels aLevels = cFixture.Import(c.m_aText);
        ASSERT_EQ(aLevels.size(), 1);
        QMap<QString, std::vector<unsigned>> aSets;
        // Iterating a QMap yields its values alone; the std::map gives name and entries together.
        // It is returned by value, so it lives through the loop although the map from Sets() is
        // already gone.
        for (const auto &[sSet, aEntries] : cFixture.Sets().toStdMap())
        {
            ASSERT_EQ(aEntries.size(), 1u);
            EXPECT_EQ(aEntries[0].first, aLevels[0].Node::Name());
            // The level takes a group's name too, so the limit on length has to hold for it as
            // well.
            EXPECT_LE(aLevels[0].Node::Name().size(), 63);
            aSets[sSet] = aEntries[0].second;
        }
        EXPECT_EQ(aSets, c.m_aSets);
    }
}

// Every case must still give exactly one level. What was mended is seen in the faces and, where
// the importer reports it, in the log.
TEST(ObjImporter, MendsWhatOtherProgramsWrite)
{
    struct Case
    {
        const char *m_pWhat;
        QByteArray m_aText;
        Corners m_aFaces;
        // Left empty where positions are not part of the case; they are then not compared. The
        // same goes for an empty log text below.
        std::vector<Vector> m_aPositions;
        QString m_sLogged;
    };
    const QByteArray aTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // For "1 9 3" the 9 is replaced by vertex 1, so vertex 2 stays unused and is dropped: 1
    // becomes 0, 9 becomes 0 and 3 becomes 1. Points after the last face open a second mesh, which
    // is logged and gives no level.
    const Case aCases[] = {
        {"final line without a line end", aTriangle + "f 1 2 3", {{0, 1, 2}}, {}, {}},
        {"lines longer than the buffer", "# " + QByteArray(70000, 'x') + "\n" + aTriangle + "f 1 2" + QByteArray(70000, ' ') + " 3\n",
         {{0, 1, 2}}, {}, {}},
        {"tabs after the line's kind", "v\t0\t0\t0\nv\t1 0 0\nv 0\t1\t0\nf\t1\t2\t3\n", {{0, 1, 2}},
         {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {}},
        {"negative vertex indices", aTriangle + "f -1 -3 -2\n", {{2, 0, 1}}, {}, {}},
        {"an index past the vertices in a triangle block", aTriangle + "f 1 9 3\n", {{0, 0, 1}}, {},
         QStringLiteral("\tInvalid vertex index (9) in face 0, using 1\n\tInvalid indices replaced: 1\n")},
        {"points after the last face", aTriangle + "f 1 2 3\nv 5 5 5\nv 6 6 6\n", {{0, 1, 2}}, {},
         QStringLiteral("\tMesh 1 (mesh1) has no faces, no object created\n")},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        ObjFixture cFixture;
        const ImportedLevels aLevels = cFixture.Import(c.m_aText);
        ASSERT_EQ(aLevels.size(), 1);
        EXPECT_EQ(FaceCorners(aLevels[0]), c.m_aFaces);
        if (!c.m_aPositions.empty())
        {
            EXPECT_EQ(Positions(aLevels[0]), c.m_aPositions);
        }
        if (!c.m_sLogged.isEmpty())
        {
            EXPECT_TRUE(cFixture.m_cLog.Text().contains(c.m_sLogged)) << cFixture.m_cLog.Text().toStdString();
        }
    }

    // Text of 16-bit characters and binary files are refused with one line.
    for (bool bPackaged : {true, false})
    {
        ObjFixture cFixture;
        // The zero byte is appended as a single character: inside the string literal it would end
        // the text, and the file would be written without it.
        const QString sFile = bPackaged ? s_sModels + QStringLiteral("OBJ/box_UTF16BE.obj")
                                        : cFixture.Write(QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + '\0' + "f 1 2 3\n");
        EXPECT_EQ(cFixture.ImportFile(sFile).size(), 0);
        // The whole log is compared, so the refusal must come before the line that announces the
        // scan.
        EXPECT_EQ(cFixture.m_cLog.Text(), QStringLiteral("File <%1> is not text of 8-bit characters, nothing imported\n").arg(sFile));
    }
}

// A face line with a word that is no corner is left out whole and named by its line; the
// rest of the file imports, and the count of faces left out is kept for the caller.
TEST(ObjImporter, AFaceWithAWordThatIsNoIndexIsSkippedAndNamedByItsLine)
{
    const QByteArray aSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    struct Case
    {
        const char *m_pWhat;
        QByteArray m_aFaces; ///< after the square's four vertex lines
        Corners m_aImported;
        std::vector<int64_t> m_aSkippedLines;
    };
    // A comment sign ends the corners even when it touches the last number, as in "4#", whereas a
    // letter there ("3x") makes the whole line invalid.
    const Case aCases[] = {
        {"a word among the corners", "f 1 2 3 4\nf 1 2 x 4\n", {{0, 1, 2, 3}}, {6}},
        {"a word after three corners", "f 1 2 3\nf 1 2 3 x\n", {{0, 1, 2}}, {6}},
        {"a coordinate that is a word", "f 1 2 3\nf 1/x 2 3\n", {{0, 1, 2}}, {6}},
        {"a number run into a word", "f 1 2 3x\nf 1 3 4\n", {{0, 1, 2}}, {5}}, // vertex 2 unused: 1 3 4 are 0 1 2
        {"a comment after the corners", "f 1 2 3 # kept\nf 1 3 4#\n", {{0, 1, 2}, {0, 2, 3}}, {}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        ObjFixture cFixture;
        // Named, because the skipped lines are asked for after the import.
        ObjImporter cImporter(cFixture.Write(aSquare + c.m_aFaces));
        const ImportedLevels aLevels(cImporter.Import(0));
        ASSERT_EQ(aLevels.size(), 1);
        EXPECT_EQ(FaceCorners(aLevels[0]), c.m_aImported);
        EXPECT_EQ(cImporter.SkippedFaceCount(), c.m_aSkippedLines.size());
        EXPECT_EQ(cImporter.SkippedFaceLines(), c.m_aSkippedLines);
        for (int64_t iLine : c.m_aSkippedLines)
            EXPECT_TRUE(cFixture.m_cLog.Text().contains(QStringLiteral("Line %1 of ").arg(iLine))) << cFixture.m_cLog.Text().toStdString();
    }
}

TEST(ObjImporter, FacesNameTheVerticesTheFileNamesAcrossMeshes)
{
    // Every case imports a triangle or quad mesh and then, where it has one, a second mesh
    // whose level is checked: its faces, and its positions (own vertices first, then copies of
    // earlier meshes' vertices in the order the faces first use them).
    struct Case
    {
        const char *m_pWhat;
        QByteArray m_aText;
        // The last level is the one compared, so this number also selects it.
        int m_iLevels;
        Corners m_aFaces;
        std::vector<Vector> m_aPositions;
        QString m_sLogged;
    };
    const QByteArray aTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::vector<Vector> aTrianglePositions{Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    // In "f 3 4 2" vertex 4 is the mesh's own and gets 0; then 3 and 2 are copied in order of use
    // as 1 and 2, giving 1 0 2. Negative indices count from the last vertex read so far in the
    // file: with four read, −3 is vertex 2, which belongs to the mesh before. A face sees no
    // vertex that follows it, so the first "1 2 4" has its 4 replaced and the second does not.
    const Case aCases[] = {
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + aTriangle + "f 1 2 3\n", 1, {{0, 1, 2}}, aTrianglePositions, {}},
        {"negative indices in the second mesh", aTriangle + "f -3 -2 -1\nv 5 0 0\nv 6 0 0\nv 5 1 0\nf -1 -3 -2\n", 2,
         {{2, 0, 1}}, {Vector(5, 0, 0), Vector(6, 0, 0), Vector(5, 1, 0)}, {}},
        {"a face using vertices of the mesh before", aTriangle + "f 1 2 3\nv 5 0 0\nf 3 4 2\n", 2, {{1, 0, 2}},
         {Vector(5, 0, 0), Vector(0, 1, 0), Vector(1, 0, 0)}, {}},
        {"negative indices reaching into the mesh before", aTriangle + "f 1 2 3\nv 5 0 0\nf -1 -3 -2\n", 2, {{0, 1, 2}},
         {Vector(5, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}, {}},
        {"quads sharing an edge with the mesh before",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nv 2 0 0\nv 2 1 0\nf 2 5 6 3\nf 3 6 5 2\n", 2,
         {{2, 0, 1, 3}, {3, 1, 0, 2}}, {Vector(2, 0, 0), Vector(2, 1, 0), Vector(1, 0, 0), Vector(1, 1, 0)}, {}},
        {"lines continued after a backslash", "v 0 0 \\\n0\nv 1 0 0\nv 0 1 0\nf 1 2 \\\r\n3\n", 1, {{0, 1, 2}},
         aTrianglePositions, {}},
        {"a vertex defined after the face", aTriangle + "f 1 2 4\nv 9 9 9\nf 1 2 4\n", 2, {{1, 2, 0}},
         {Vector(9, 9, 9), Vector(0, 0, 0), Vector(1, 0, 0)},
         QStringLiteral("\tInvalid vertex index (4) in face 0, using 1\n")},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        ObjFixture cFixture;
        const ImportedLevels aLevels = cFixture.Import(c.m_aText);
        ASSERT_EQ(aLevels.size(), c.m_iLevels);
        const XSubdivisionLevel &cLevel = aLevels[c.m_iLevels - 1];
        EXPECT_EQ(FaceCorners(cLevel), c.m_aFaces);
        EXPECT_EQ(Positions(cLevel), c.m_aPositions);
        // A case without an expected message must not replace any index, which would otherwise go
        // unnoticed if the replacement happened to be the right vertex.
        if (c.m_sLogged.isEmpty())
        {
            EXPECT_FALSE(cFixture.m_cLog.Text().contains(QLatin1String("Invalid"))) << cFixture.m_cLog.Text().toStdString();
        }
        else
        {
            EXPECT_TRUE(cFixture.m_cLog.Text().contains(c.m_sLogged)) << cFixture.m_cLog.Text().toStdString();
        }
    }
}

// The reason and the line are kept in the importer after Import returns, and an empty result is
// not by itself a failure: a file of points alone gives no level and Failure::None.
TEST(ObjImporter, SaysWhyAnImportMadeNothing)
{
    using Failure = ObjImporter::Failure;
    struct Case
    {
        const char *m_pWhat;
        QByteArray m_aText;
        Failure m_eFailure;
        int64_t m_iLine;
        int m_iLevels;
    };
    // A foreign line is a failure when the import gives no level; the last case has the same kind
    // of line but yields a mesh, and so reports none.
    const Case aCases[] = {
        {"no byte", "", Failure::Empty, 0, 0},
        {"blanks and line ends", " \n\r\n\t\n", Failure::Empty, 0, 0},
        {"plain text", "hello world\nthis is text\n", Failure::NotObj, 1, 0},
        {"text after statements", "# made by hand\r\n\r\nv 0 0 0\r\nfour score\r\n", Failure::NotObj, 4, 0},
        {"a word that begins like a face", "o thing\nfoo 1 2 3\n", Failure::NotObj, 2, 0},
        {"binary bytes", QByteArray("v 0 0 0\n") + '\0' + "f 1 1 1\n", Failure::NotObj, 1, 0},
        {"points only", "v 0 0 0\nv 1 0 0\n", Failure::None, 0, 0},
        {"a foreign line in a mesh that imports", "v 0 0 0\nv 1 0 0\nv 0 1 0\nnonsense\nf 1 2 3\n", Failure::None, 0, 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        ObjFixture cFixture;
        ObjImporter cImporter(cFixture.Write(c.m_aText));
        const ImportedLevels aLevels(cImporter.Import(0));
        EXPECT_EQ(aLevels.size(), c.m_iLevels);
        EXPECT_EQ(cImporter.LastFailure(), c.m_eFailure);
        EXPECT_EQ(cImporter.FailureLine(), c.m_iLine);
    }
    ObjFixture cFixture;
    // The path lies in the temporary folder of a new fixture, where nothing was written under this
    // name.
    ObjImporter cMissing(cFixture.m_cTemp.filePath(QStringLiteral("missing.obj")));
    EXPECT_EQ(cMissing.Import(0).size(), 0);
    EXPECT_EQ(cMissing.LastFailure(), Failure::NotOpened);
}

TEST(ObjImporter, LogsAndProgressOfAnImport)
{
    ObjFixture cFixture;
    // Must exist before the import, since it installs the progress hooks the import calls;
    // destroyed before the fixture, it puts the old ones back.
    ProgressRecorder cProgress;
    const QByteArray aText = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1 2 3 4\n"
                             "v 0 0 1\nv 1 0 1\nv 1 1 1\nvn 0 0 1\nf 5 6 7\nf 7 6 5\n";
    const ImportedLevels aLevels = cFixture.Import(aText);
    ASSERT_EQ(aLevels.size(), 2);
    // The ranges are half open and run through the file: mesh 0 has vertices 0 to 3, mesh 1 has 4
    // to 6. "tc 1-1" is an empty range, as the second mesh has no "vt" line.
    EXPECT_EQ(cFixture.m_cLog.Text(), QStringLiteral("Scanning file\n"
                                                     "\tScan completed. Mesh count: 2\n"
                                                     "\t\tMesh 0 (1 quads): position 0-4, tc 0-1, normal 0-1\n"
                                                     "\t\tMesh 1 (2 triangles): position 4-7, tc 1-1, normal 1-2\n"
                                                     " Creating objects\n"
                                                     " Import completed\n"));
    const int iSize = aText.size();
    // Both runs use the size of the file in bytes as their total, and differ in the step, 1 for
    // the scan and 2 for the import.
    EXPECT_EQ(cProgress.m_aRuns, (QStringList{QStringLiteral("scanning file... %1 1").arg(iSize),
                                              QStringLiteral("importing from file... %1 2").arg(iSize)}));
    EXPECT_EQ(cProgress.m_iEnds, 2);
}

namespace {

// Hears the kernel's file events and may hand another name back.
class FileEvents : public virtual Node
{
public:
    FileEvents() : m_cEvent(this, QStringLiteral("file")) { m_cEvent.Connect(Kernel()->m_pFileEvent); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Changes of other attributes and other kinds of event arrive here too and are left alone.
        if (&cAttribute != &m_cEvent || eType != etValueChanged)
            return;
        FileEventNotifier *pNotifier = m_cEvent.Value();
        // The event's value can be null, and then there is no notifier to read.
        if (!pNotifier)
            return;
        // Recorded before the name is replaced, so the list holds the name as it was asked for.
        // The type is stored as its enum number, which the expected texts rely on.
        m_aHeard << QStringLiteral("%1 %2").arg(int(pNotifier->m_eType)).arg(pNotifier->m_sFileName);
        if (pNotifier->m_eType == FileEventNotifier::ftReadOpen && !m_sReplacement.isEmpty())
            pNotifier->m_sFileName = m_sReplacement;
    }

    AttributePointer<FileEventNotifier> m_cEvent;
    QStringList m_aHeard;
    QString m_sReplacement;
};

} // namespace

TEST(ObjImporter, OpensTheNameTheFileEventReturns)
{
    ObjFixture cFixture;
    const QString sReal = cFixture.Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    {
        // The listener lives in this block alone. Were it still connected below, it would hand
        // back the real file for the missing one and that import would succeed.
        FileEvents cEvents;
        cEvents.m_sReplacement = sReal;
        const ImportedLevels aLevels = cFixture.ImportFile(QStringLiteral("asked.obj"));
        EXPECT_EQ(aLevels.size(), 1);
        // The second event already carries the replaced name, which shows that the importer kept
        // it after opening.
        EXPECT_EQ(cEvents.m_aHeard, (QStringList{QStringLiteral("2 asked.obj"), QStringLiteral("3 ") + sReal}));
    }
    // Cleared because the comparison below is with the whole log, and the first import has written
    // to it.
    cFixture.m_cLog.Clear();
    const QString sMissing = cFixture.m_cTemp.filePath(QStringLiteral("missing.obj"));
    EXPECT_EQ(cFixture.ImportFile(sMissing).size(), 0);
    // The form of arg with two texts fills both places at once, so a percent sign in the path is
    // not taken for a place marker. The folder is cut to 512 characters.
    EXPECT_EQ(cFixture.m_cLog.Text(),
              QStringLiteral("Object not found <%1>, Current Folder <%2> ").arg(sMissing, QDir::currentPath().left(512)));
}

// Two ways to stop an import halfway, by cancelling and by running out of memory. In both the
// count of living levels must return to what it was, and for the cancelled ones no selection set
// may remain either.
TEST(ObjImporter, EscapeOrARefusedLevelLeavesNothingBehind)
{
    const QByteArray aText = "g head\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\ng body\nf 4 3 2 1\n";
    // The recorder's destructor clears the cancel request at the end of each round; left set, it
    // would reach into the imports that follow.
    for (int iRun : {1, 2})
    {
        SCOPED_TRACE(iRun == 1 ? "scan" : "fill");
        ObjFixture cFixture;
        // Taken after the fixture is built, so that levels belonging to its scene are not mistaken
        // for leftovers of the import.
        const int iAlive = LevelsAlive();
        ProgressRecorder cProgress;
        cProgress.m_iCancelInRun = iRun;
        EXPECT_EQ(cFixture.Import(aText).size(), 0);
        EXPECT_EQ(LevelsAlive(), iAlive);
        EXPECT_EQ(cFixture.m_pScene->SelectionSet(0), nullptr);
        // A cancelled scan must not start the second run, while the run that was cancelled still
        // has to report its end.
        EXPECT_EQ(cProgress.m_aRuns.size(), iRun);
        EXPECT_EQ(cProgress.m_iEnds, iRun);
    }

    // 1000 quads: the reader's own lists fit under the limit, the level's vertices do not.
    QByteArray aOneBlock;
    for (int q = 0; q < 1000; ++q)
        aOneBlock += "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    // Each quad has four vertices of its own: quad 0 names 1 to 4, quad 999 names 3997 to 4000, so
    // none of the 4000 can be dropped or shared.
    for (int q = 0; q < 1000; ++q)
        aOneBlock += "f " + QByteArray::number(4 * q + 1) + " " + QByteArray::number(4 * q + 2) + " " +
                     QByteArray::number(4 * q + 3) + " " + QByteArray::number(4 * q + 4) + "\n";
    ObjFixture cFixture;
    const QString sFile = cFixture.Write(aOneBlock);
    // The same file imports without the limit, so the failure below is due to memory. The returned
    // levels are deleted at the end of this statement, before the count is taken.
    EXPECT_EQ(cFixture.ImportFile(sFile).size(), 1);
    const int iAlive = LevelsAlive();
    cFixture.m_cLog.Clear();
    {
        // The amount has to lie between the needs of the reader's lists and those of the level; a
        // change to either, or to the number of quads, may move the refusal to another step and
        // break the log check. The block ends the limit before the log is examined.
        const MemoryLimitAbove cLimit(120 * 1024);
        EXPECT_EQ(cFixture.ImportFile(sFile).size(), 0);
    }
    // Refused while the level was made: the registry lists the blocks, and no import completed.
    EXPECT_TRUE(cFixture.m_cLog.Text().contains(QLatin1String(" Creating objects\n==== Memory Blocks Begin")));
    EXPECT_FALSE(cFixture.m_cLog.Text().contains(QLatin1String("Import completed")));
    EXPECT_EQ(LevelsAlive(), iAlive);
}
