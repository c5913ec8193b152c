// The binary level file reader over files the level export and the level file's writer make.
#include "ObjImportSupport.h"
#include "SceneTestSupport.h"

#include "Error.h"
#include "scene/BioImporter.h"
#include "subdivision/LevelFileBin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A quad level of 2 × 1 faces with one coordinate per vertex, through the level export; then a
/// triangle level of one pentagon, whose references continue after the first level's 6.
void WriteTwoLevels(const QString &sFile)
{
    // The grid has 6 vertices and 2 faces. The coordinates set below are eighths and quarters,
    // which floats hold exactly, so the reading test can compare them with EXPECT_EQ.
    std::unique_ptr<XSubdivisionLevel> pQuads = MakeLevel(Grid(2, 1));
    pQuads->SetTCCount(6);
    for (unsigned v = 0; v < 6; ++v)
        pQuads->VertexTC(v) = TC(float(v) / 8, float(v) / 4);
    for (unsigned f = 0; f < 2; ++f)
        for (unsigned k = 0; k < 4; ++k)
            pQuads->SetQuadTCI(f, k, pQuads->QuadIndex(f, k));
    // The last argument is the level count stored in the file, so exactly two levels have to
    // follow.
    LevelFileBin cFile(sFile, true, 2);
    uint32_t iVertexBase = 0, iTCBase = 0;
    pQuads->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
    // Type 0 is a triangle level, with 3 faces, 5 vertices and no coordinates. The face count is
    // the pentagon's 5 − 2 = 3 triangles, although a single face record is written.
    cFile.WriteGroup(QStringLiteral("Pentagon"), 0, 0, 3, 5, 0);
    for (int v = 0; v < 5; ++v)
        cFile.WriteVertex(Vector(float(v), 1, 0));
    Store<int> aPentagon;
    // References are one-based and run on through the file: the quads use 1 to 6, so 7 to 11 are
    // this level's vertices 0 to 4.
    for (int v : {7, 8, 9, 10, 11})
        aPentagon.Add(v);
    cFile.WriteFace(aPentagon, nullptr);
    EXPECT_TRUE(cFile.Close());
}

/// One quad level of 4 vertices and one face with the given references (and coordinates).
void WriteOneQuad(const QString &sFile, const std::vector<int> &aVertices, const std::vector<int> &aTCs)
{
    LevelFileBin cFile(sFile, true, 1);
    // Type 1 is a quad level. The group always announces one face and four vertices, and four
    // coordinates when aTCs is not empty, whatever the lists hold; a damaged face therefore
    // disagrees with a group that is itself consistent.
    cFile.WriteGroup(QStringLiteral("Quad"), 0, 1, 1, 4, aTCs.empty() ? 0 : 4);
    for (int v = 0; v < 4; ++v)
        cFile.WriteVertex(Vector(float(v), 0, 0));
    for (int t = 0; t < (aTCs.empty() ? 0 : 4); ++t)
        cFile.WriteTC(TC(0, 0));
    Store<int> aV, aT;
    for (int v : aVertices)
        aV.Add(v);
    for (int t : aTCs)
        aT.Add(t);
    // The references go out as given, bad ones included, and Close still succeeds, so finding the
    // damage is left to the reader. A null second list writes a face without coordinates.
    cFile.WriteFace(aV, aTCs.empty() ? nullptr : &aT);
    EXPECT_TRUE(cFile.Close());
}

} // namespace

TEST(BioImporter, ReadsTheLevelsBackWithTheirReferencesTakenToEachLevel)
{
    SceneFixture cFixture;
    const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("levels.bio"));
    WriteTwoLevels(sFile);
    // Option 0 keeps the faces' coordinate references and option 1 leaves them unassigned. The
    // coordinates themselves are read either way, so TCCount is 6 in both rounds.
    for (int32_t iOption : {0, 1})
    {
        SCOPED_TRACE(iOption);
        ProgressRecorder cProgress;
        BioImporter cImporter(sFile);
        // ImportedLevels takes charge of the levels Import returns and releases them at the end of
        // its scope; the tests below rely on this when they count the levels still alive.
        const ImportedLevels aLevels(cImporter.Import(iOption));
        ASSERT_EQ(aLevels.size(), 2);

        const XSubdivisionLevel &cQuads = aLevels[0];
        ASSERT_EQ(cQuads.Type(), Topology::typeQuad);
        EXPECT_EQ(cQuads.FaceCount(), 2u);
        EXPECT_EQ(cQuads.VertexCount(), 6u);
        // Counts polygons as a user would see them. For quads it equals the face count; for the
        // pentagon below it is 3 triangles less 2 fake ones, so 1.
        EXPECT_EQ(cQuads.m_iGenericFaceCount, 2u);
        EXPECT_EQ(cQuads.m_iRecordedFaceCount, 2u);
        EXPECT_EQ(cQuads.m_iRecordedVertexCount, 6u);
        const std::unique_ptr<XSubdivisionLevel> pSource = MakeLevel(Grid(2, 1));
        EXPECT_EQ(FaceCorners(cQuads), FaceCorners(*pSource));
        for (unsigned v = 0; v < 6; ++v)
            EXPECT_EQ(cQuads.VertexPosition(v), pSource->VertexPosition(v)) << v;
        ASSERT_EQ(cQuads.TCCount(), 6u);
        EXPECT_EQ(cQuads.VertexTC(5).u, 5.0f / 8);
        // 5 / 4 lies above 1, so this also shows that coordinates outside the unit square come
        // through unclamped.
        EXPECT_EQ(cQuads.VertexTC(5).v, 5.0f / 4);
        for (unsigned f = 0; f < 2; ++f)
        {
            EXPECT_FALSE(cQuads.IsFaceSelected(f));
            EXPECT_EQ(cQuads.FaceID(f), 0u);
            for (unsigned k = 0; k < 4; ++k)
                EXPECT_EQ(cQuads.QuadTCI(f, k), iOption == 0 ? cQuads.QuadIndex(f, k) : XSubdivisionLevel::s_iUnassignedTC);
        }

        // The pentagon: one plain and two fake triangles, the polygon count lowered by two.
        const XSubdivisionLevel &cPentagon = aLevels[1];
        ASSERT_EQ(cPentagon.Type(), Topology::typeTriangle);
        // The fan starts at the record's first corner. File references 7 to 11 have become 0 to 4:
        // less 1 for the one-based numbering and less the 6 vertices of the level before.
        EXPECT_EQ(FaceCorners(cPentagon), (std::vector<std::vector<unsigned>>{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}));
        EXPECT_EQ((std::vector<bool>{cPentagon.IsFakeTriangle(0), cPentagon.IsFakeTriangle(1), cPentagon.IsFakeTriangle(2)}),
                  (std::vector<bool>{false, true, true}));
        EXPECT_EQ(cPentagon.m_iGenericFaceCount, 1u);
        EXPECT_EQ(cPentagon.VertexPosition(4), Vector(4, 1, 0));

        // The totals match the counts in each group: 2 faces + 6 vertices + 6 coordinates = 14,
        // then 3 + 5 + 0 = 8. The pentagon counts as its 3 triangles here, not as one record.
        EXPECT_EQ(cProgress.m_aRuns, (QStringList{QStringLiteral("loading object... 14 1"), QStringLiteral("loading object... 8 1")}));
        EXPECT_EQ(cProgress.m_iEnds, 2);
    }
}

TEST(BioImporter, AFaceThatDoesNotFitItsLevelIsCorruptionAndLeavesNoLevel)
{
    struct Case
    {
        const char *m_pWhat;
        std::vector<int> m_aVertices;
        std::vector<int> m_aTCs;
    };
    // Each case breaks one rule of a level with four vertices: a face needs four corners, vertex
    // references run from 1 to 4, and a face with coordinates needs one per corner within the same
    // range. An empty second list means no coordinates at all.
    const Case aCases[] = {
        {"three corners in a quad level", {1, 2, 3}, {}},
        {"vertex reference 0", {0, 1, 2, 3}, {}},
        {"vertex reference past the level", {1, 2, 3, 5}, {}},
        {"coordinate reference past the level", {1, 2, 3, 4}, {1, 2, 3, 5}},
        {"fewer coordinates than corners", {1, 2, 3, 4}, {1, 2, 3}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        SceneFixture cFixture;
        const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("damaged.bio"));
        WriteTwoLevels(sFile); // a sound file first: the damaged one replaces it
        WriteOneQuad(sFile, c.m_aVertices, c.m_aTCs);
        // Taken before the import, so the comparison after the handler shows that the level under
        // construction when the error struck was freed as well.
        const int iAlive = LevelsAlive();
        BioImporter cImporter(sFile);
        try
        {
            const ImportedLevels aLevels(cImporter.Import(0));
            ADD_FAILURE() << "imported " << aLevels.size() << " levels";
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
            // Errors are thrown by pointer, so the handler has to release the object itself, after
            // its last use of the message.
            pError->Discard();
        }
        EXPECT_EQ(LevelsAlive(), iAlive);
    }

    // A sound face of the same file reads, and a file without levels gives none.
    SceneFixture cFixture;
    const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("sound.bio"));
    // The reversed corners come back as 3, 2, 1, 0, so the order in the file is kept. A coordinate
    // reference of −1 is valid and means unassigned, unlike the out-of-range 5 above.
    WriteOneQuad(sFile, {4, 3, 2, 1}, {-1, -1, -1, -1});
    {
        const ImportedLevels aLevels(BioImporter(sFile).Import(0));
        ASSERT_EQ(aLevels.size(), 1);
        EXPECT_EQ(FaceCorners(aLevels[0]), (std::vector<std::vector<unsigned>>{{3, 2, 1, 0}}));
        EXPECT_EQ(aLevels[0].QuadTCI(0, 2), XSubdivisionLevel::s_iUnassignedTC);
    }
    {
        // Opening the same path for writing replaces the quad with a file of zero levels, which is
        // a valid file and gives an empty list, not an error.
        LevelFileBin cEmpty(sFile, true, 0);
        EXPECT_TRUE(cEmpty.Close());
    }
    EXPECT_EQ(BioImporter(sFile).Import(0).size(), 0);
}

TEST(BioImporter, CountsTypesAndPositionsThatDisagreeWithTheFacesAreCorruption)
{
    // One level as it is written: the type and face count go into the group as they stand and may
    // contradict the faces, while the vertex count is taken from m_aPositions and is always right.
    struct Level
    {
        int32_t m_iType;
        int32_t m_iFaceCount;
        std::vector<Vector> m_aPositions;
        std::vector<std::vector<int>> m_aFaces;
    };
    const std::vector<Vector> aSquare{Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
    const std::vector<Vector> aPentagon{Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0.5f, 2, 0), Vector(0, 1, 0)};
    std::vector<Vector> aHeptagon;
    // The step of 0.8976 is a seventh of a full turn in radians, which spreads the seven points
    // evenly round the unit circle.
    for (int i = 0; i < 7; ++i)
        aHeptagon.push_back(Vector(std::cos(float(i) * 0.8976f), std::sin(float(i) * 0.8976f), 0));
    const float fNaN = std::numeric_limits<float>::quiet_NaN(), fInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char *m_pWhat;
        // Held apart from m_aLevels.size() so that a file can announce fewer levels than it
        // contains.
        int32_t m_iLevelCount;
        std::vector<Level> m_aLevels;
        bool m_bSound;
    };
    // A type 0 count may be either the triangles or the records. The pentagon's 3 is sound, but 2
    // is neither its 3 triangles nor its 1 record. The three n-gons pass with 9 or 3 and fail with
    // 4. The two odd face types show both ways on one square: a count of 1 is its record, a count
    // of 2 its triangles. Quad levels have no such choice. References in a second level go on from
    // the first, so they start at 5 after a square and at 8 after a heptagon.
    const Case aCases[] = {
        {"sound quads", 1, {{1, 2, aSquare, {{1, 2, 3, 4}, {4, 3, 2, 1}}}}, true},
        {"sound polygon", 1, {{0, 3, aPentagon, {{1, 2, 3, 4, 5}}}}, true},
        {"a quad count one short", 1, {{1, 1, aSquare, {{1, 2, 3, 4}, {4, 3, 2, 1}}}}, false},
        {"a triangle count one short inside a polygon", 1, {{0, 2, aPentagon, {{1, 2, 3, 4, 5}}}}, false},
        {"a triangle count one short before a face", 1, {{0, 1, aSquare, {{1, 2, 3}, {1, 3, 4}}}}, false},
        {"a quad count one short before the next level", 2,
         {{1, 1, aSquare, {{1, 2, 3, 4}, {4, 3, 2, 1}}}, {1, 1, aSquare, {{5, 6, 7, 8}}}}, false},
        {"a level count one short", 1, {{1, 1, aSquare, {{1, 2, 3, 4}}}, {1, 1, aSquare, {{5, 6, 7, 8}}}}, false},
        {"five corners in a quad level", 1, {{1, 1, aSquare, {{1, 2, 3, 4, 1}}}}, false},
        // Any face type but quads is triangles: a square record is a fan of two.
        {"an unknown face type", 1, {{2, 1, aSquare, {{1, 2, 3, 4}}}}, true},
        {"a negative face type", 1, {{-1, 2, aSquare, {{1, 2, 3, 4}}}}, true},
        // Polygon levels counted by their triangles or by their records: 7 − 2 = 5 triangles
        // for a heptagon; two hexagons and a triangle give 4 + 4 + 1 = 9.
        {"a heptagon counted by its triangles", 1, {{0, 5, aHeptagon, {{1, 2, 3, 4, 5, 6, 7}}}}, true},
        {"a heptagon counted as one face", 1, {{0, 1, aHeptagon, {{1, 2, 3, 4, 5, 6, 7}}}}, true},
        {"n-gons counted by their triangles", 2,
         {{0, 9, aHeptagon, {{1, 2, 3, 4, 5, 6}, {1, 3, 4, 5, 6, 7}, {1, 2, 7}}}, {1, 1, aSquare, {{8, 9, 10, 11}}}}, true},
        {"n-gons counted by their records", 2,
         {{0, 3, aHeptagon, {{1, 2, 3, 4, 5, 6}, {1, 3, 4, 5, 6, 7}, {1, 2, 7}}}, {1, 1, aSquare, {{8, 9, 10, 11}}}}, true},
        {"n-gons counted by neither", 1, {{0, 4, aHeptagon, {{1, 2, 3, 4, 5, 6}, {1, 3, 4, 5, 6, 7}, {1, 2, 7}}}}, false},
        {"a polygon of two corners", 1, {{0, 1, aSquare, {{1, 2}}}}, false},
        {"a NaN position", 1, {{1, 1, {Vector(0, 0, 0), Vector(fNaN, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)}, {{1, 2, 3, 4}}}}, false},
        {"an infinite position", 1, {{1, 1, {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, -fInfinity), Vector(0, 1, 0)}, {{1, 2, 3, 4}}}}, false},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        SceneFixture cFixture;
        const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("counts.bio"));
        {
            // The inner scope destroys the writer before the importer opens the same file.
            LevelFileBin cFile(sFile, true, c.m_iLevelCount);
            for (const Level &cLevel : c.m_aLevels)
            {
                cFile.WriteGroup(QStringLiteral("Level"), 0, cLevel.m_iType, cLevel.m_iFaceCount, int32_t(cLevel.m_aPositions.size()), 0);
                for (const Vector &p : cLevel.m_aPositions)
                    cFile.WriteVertex(p);
                for (const std::vector<int> &aFace : cLevel.m_aFaces)
                {
                    Store<int> aCorners;
                    for (int v : aFace)
                        aCorners.Add(v);
                    cFile.WriteFace(aCorners, nullptr);
                }
            }
            ASSERT_TRUE(cFile.Close());
        }
        const int iAlive = LevelsAlive();
        try
        {
            const ImportedLevels aLevels(BioImporter(sFile).Import(0));
            // Reaching this line means the import succeeded, which is a failure for an unsound
            // case; the handler below makes the opposite check for the sound ones.
            EXPECT_TRUE(c.m_bSound) << "imported " << aLevels.size() << " levels";
            ASSERT_EQ(aLevels.size(), qsizetype(c.m_aLevels.size()));
            // Each record's fan of triangles, all of them, one polygon each.
            for (qsizetype l = 0; l < aLevels.size(); ++l)
            {
                uint32_t iTriangles = 0;
                // A record of n corners gives n − 2 triangles, so the n-gon level gives 4 + 4 + 1
                // = 9. The sum is worked out from the records, so the same result is required
                // whichever way the group counted them.
                for (const std::vector<int> &aFace : c.m_aLevels[size_t(l)].m_aFaces)
                    iTriangles += uint32_t(aFace.size()) - 2;
                const bool bQuads = c.m_aLevels[size_t(l)].m_iType == 1;
                EXPECT_EQ(aLevels[l].FaceCount(), bQuads ? uint32_t(c.m_aLevels[size_t(l)].m_aFaces.size()) : iTriangles);
                // One polygon per record in either kind of level: the heptagon has 5 triangles but
                // counts as 1, even when its group said 5.
                EXPECT_EQ(aLevels[l].m_iGenericFaceCount, uint32_t(c.m_aLevels[size_t(l)].m_aFaces.size()));
            }
        }
        catch (Error *pError)
        {
            EXPECT_FALSE(c.m_bSound);
            // The message must name the file and go on to a position; the position itself is left
            // unchecked.
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file %1 at ").arg(sFile)))
                << pError->Message().toStdString();
            pError->Discard();
        }
        // The imported levels went out of scope with the try block, so the count has to be back
        // where it started after success and failure alike.
        EXPECT_EQ(LevelsAlive(), iAlive);
    }
}
