// The symmetry walk of a level and the re-fanning of mirrored polygons, checked against the
// shape: on meshes that are symmetric in shape too, every partner and corner the table names
// must be the geometric mirror image.
#include "SymmetryFixtures.h"

#include "MeshSelector.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The selection service of the tests: records each selection and each deletion.
class RecordingSelector : public MeshSelector
{
    KALVEX_DECLARE_CLASS(RecordingSelector)

public:
    struct Call
    {
        Mesh *m_pMesh;
        bool m_bSelect;
        std::vector<unsigned> m_aFaces;
        bool m_bKeep;
    };
    // Counted so that a test can tell that the selector it never holds itself was destroyed.
    ~RecordingSelector() override { ++s_iDeleted; }
    void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep) override
    {
        // The faces are copied because the store belongs to the caller and the record is read
        // after the call has returned.
        s_aCalls.push_back({pMesh, bSelect, std::vector<unsigned>(aFaces.begin(), aFaces.end()), bKeep});
    }

    // Static because the records must outlive the instance, which is gone by the time a test
    // looks. They also outlive a test case, so they have to be reset before each use.
    static std::vector<Call> s_aCalls;
    static int s_iDeleted;
};

std::vector<RecordingSelector::Call> RecordingSelector::s_aCalls;
int RecordingSelector::s_iDeleted = 0;

/// Every corner of every face lies at the mirror image of its partner's corresponding corner.
void ExpectMirroredCorners(const XSubdivisionLevel &cLevel, unsigned iAxis)
{
    const unsigned s = cLevel.SideCount();
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        // An entry packs partner face × side count + offset, with bit 31 as a separate mark. On a
        // quad level 22 means face 5 with offset 2.
        const uint32_t iEntry = cLevel.m_aSymmetryTable[f] & 0x7FFFFFFFu;
        const unsigned g = iEntry / s, h = iEntry % s;
        // Must come before the corner lookups: an entry of all ones would decode to a face far
        // outside the level.
        ASSERT_LT(g, cLevel.FaceCount()) << "face " << f;
        for (unsigned c = 0; c < s; ++c)
        {
            // A reflection reverses the winding, so the partner's corners run backwards. With h =
            // 2 on quads, corners 0, 1, 2, 3 meet 3, 2, 1, 0. The added 5 and 3 keep the unsigned
            // difference above zero for the largest c.
            const unsigned iMirrorCorner = s == 4 ? (h + 5 - c) % 4 : (h + 3 - c) % 3;
            const Vector &p = s == 4 ? cLevel.QuadVertexPosition(f, c) : cLevel.TriangleVertexPosition(f, c);
            const Vector &q = s == 4 ? cLevel.QuadVertexPosition(g, iMirrorCorner) : cLevel.TriangleVertexPosition(g, iMirrorCorner);
            EXPECT_TRUE(Near(q, Reflect(p, iAxis))) << "face " << f << " corner " << c;
        }
    }
}

/// The face whose centroid lies farthest from the face's: on the far side of a cube.
unsigned FarthestFace(const XSubdivisionLevel &cLevel, unsigned f)
{
    unsigned iBest = f;
    float fBest = 0.0f;
    for (unsigned g = 0; g < cLevel.FaceCount(); ++g)
    {
        // Squared lengths order the same way as lengths, so no root is needed. The strict
        // comparison below keeps the lowest index on a tie, and f itself if no other face is
        // farther away.
        const float fDistance = (FaceCentroid(cLevel, g) - FaceCentroid(cLevel, f)).LengthSquare();
        if (fDistance > fBest)
        {
            fBest = fDistance;
            iBest = g;
        }
    }
    return iBest;
}

} // namespace

// The tests never create a RecordingSelector. This descriptor ties the class to MeshSelector and
// supplies CreateInstances, and the recorded calls show that InitSymmetry gets to it.
ClassDesc RecordingSelector::s_cMyClass(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "RecordingSelector",
                                        "Recording Selector", &RecordingSelector::CreateInstances, 1000, 0);

TEST(XSubdivisionLevelSymmetry, CubeLevelOnePairsEveryFaceAcrossEachPlane)
{
    for (unsigned iAxis = 0; iAxis < 3; ++iAxis)
    {
        SCOPED_TRACE(iAxis);
        SymmetryGeometry cGeometry;
        // Two levels are built because the cube's own 6 faces straddle the mirror planes. Level 1
        // has 6 × 4 = 24 faces, which fall wholly on one side or the other.
        cGeometry.Build(CentredCube(), 2);
        XSubdivisionLevel *pLevel = cGeometry.Level(1);
        const auto [a, b] = SeedsAcross(*pLevel, iAxis);
        RecordingApplication &cApp = cGeometry.m_cServices.m_cApplication;
        // Cleared after Build, so that the counts below belong to the walk alone.
        cApp.m_iProgressStarts = cApp.m_iProgressEnds = 0;
        // The kernel is shared between tests, so only the change in this value means anything: one
        // step up for a successful walk, none for a failed one.
        const int iGate = Kernel()->m_eSymmetryChanged.Value();

        ASSERT_TRUE(pLevel->InitSymmetry(a, b));

        EXPECT_EQ(Kernel()->m_eSymmetryChanged.Value(), iGate + 1);
        EXPECT_EQ(cApp.m_sProgressText, QStringLiteral("initializing symmetry..."));
        EXPECT_EQ(cApp.m_iProgressTotal, 24);
        EXPECT_EQ(cApp.m_iProgressValue, 24); // 12 pairs × 2
        EXPECT_EQ(cApp.m_iProgressStarts, 1);
        EXPECT_EQ(cApp.m_iProgressEnds, 1);
        Vector cExpected;
        // The axis is the positive unit vector, although the first seed lies on the negative side.
        cExpected[iAxis] = 1.0f;
        EXPECT_EQ(pLevel->m_vSymmetryAxis, cExpected);

        ASSERT_EQ(pLevel->m_aSymmetryTable.ItemCount(), 24u);
        unsigned iMarked = 0;
        for (unsigned f = 0; f < 24; ++f)
        {
            const uint32_t iEntry = pLevel->m_aSymmetryTable[f];
            // All ones would decode to face 0x1FFFFFFF, and the lookups of the partner's entry
            // below would run far past the 24 entries.
            ASSERT_NE(iEntry, 0xFFFFFFFFu);
            const unsigned g = (iEntry & 0x7FFFFFFFu) / 4;
            EXPECT_EQ(g, GeometricPartner(*pLevel, f, iAxis)) << "face " << f;
            EXPECT_EQ((pLevel->m_aSymmetryTable[g] & 0x7FFFFFFFu) / 4, f);
            // Bit 31 needs no masking here because 2^31 is a multiple of 4. It would with
            // triangles, as 2^31 mod 3 is 2.
            EXPECT_EQ(iEntry % 4, pLevel->m_aSymmetryTable[g] % 4) << "both faces of a pair carry one offset";
            const bool bMarked = (iEntry & 0x80000000u) != 0;
            EXPECT_EQ(bMarked, FaceCentroid(*pLevel, f)[iAxis] < 0.0f) << "bit 31 on the first seed's side";
            iMarked += bMarked ? 1 : 0;
        }
        EXPECT_EQ(iMarked, 12u);
        ExpectMirroredCorners(*pLevel, iAxis);
    }
}

TEST(XSubdivisionLevelSymmetry, FailedWalksLeaveTheTableEmpty)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iLevel;
        // True where the walk fails at a particular face, which it then selects to show the user;
        // the other cases must not touch the selection.
        bool m_bBreaksAtAFace;
    };
    const Case aCases[] = {
        {"seeds not adjacent", CentredCube(), 1, false},
        {"two separate cubes", TwoCubes(), 1, false},
        {"face count below the planned count", CentredCube(), 1, false},
        {"faces straddling the axis", CentredCube(), 0, true},
        {"seed beyond the faces", CentredCube(), 1, false},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        SymmetryGeometry cGeometry;
        cGeometry.Build(c.m_cMesh, c.m_iLevel + 1);
        XSubdivisionLevel *pLevel = cGeometry.Level(c.m_iLevel);
        // The default seeds are neighbours: a quad adjacency value is face × 4 + side, so dividing
        // by 4 gives the face across side 0. The straddling case keeps them, and the others spoil
        // one thing each.
        unsigned a = 0, b = pLevel->QuadAdjacency(0, 0) / 4;
        const std::string sName = c.m_pName;
        if (sName == "seeds not adjacent")
            b = FarthestFace(*pLevel, 0);
        else if (sName == "two separate cubes")
            std::tie(a, b) = SeedsAcross(*pLevel, 1);
        else if (sName == "face count below the planned count")
            ++pLevel->m_iRecordedFaceCount;
        else if (sName == "seed beyond the faces")
            b = pLevel->FaceCount();
        RecordingSelector::s_aCalls.clear();
        RecordingSelector::s_iDeleted = 0;
        const int iGate = Kernel()->m_eSymmetryChanged.Value();

        EXPECT_FALSE(pLevel->InitSymmetry(a, b));

        EXPECT_EQ(pLevel->m_aSymmetryTable.ItemCount(), 0u);
        EXPECT_EQ(Kernel()->m_eSymmetryChanged.Value(), iGate);
        EXPECT_EQ(RecordingSelector::s_aCalls.size(), c.m_bBreaksAtAFace ? 1u : 0u);
        // The selector is made for the one report and deleted again, so calls and deletions match.
        EXPECT_EQ(RecordingSelector::s_iDeleted, c.m_bBreaksAtAFace ? 1 : 0);
        if (!RecordingSelector::s_aCalls.empty())
        {
            const RecordingSelector::Call &cCall = RecordingSelector::s_aCalls[0];
            // The selector recorded a Mesh pointer, so the level is converted to that base before
            // the addresses are compared.
            EXPECT_EQ(cCall.m_pMesh, static_cast<Mesh *>(pLevel));
            EXPECT_TRUE(cCall.m_bSelect);
            ASSERT_EQ(cCall.m_aFaces.size(), 1u);
            EXPECT_LT(cCall.m_aFaces[0], pLevel->FaceCount());
            EXPECT_FALSE(cCall.m_bKeep);
        }
    }
}

TEST(XSubdivisionLevelSymmetry, PentagonFansAreRefannedToMirrorEachOther)
{
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pLevel = cGeometry.Build(TwoPentagons(), 1);
    // A pentagon is stored as a fan of 3 triangles: faces 0 to 2 are the left one, 3 to 5 the
    // right one.
    ASSERT_EQ(pLevel->FaceCount(), 6u);
    // Face 0 is (0, 1, 2) and face 3 is (1, 0, 7): both have the shared edge as side 2.
    ASSERT_TRUE(pLevel->InitSymmetry(0, 3));

    // The right fan now starts at vertex 0, the mirror of the left fan's start: n = 5 and
    // q = r = 0 give k = (10 − 0 − 0 − 1) mod 5 = 4.
    const unsigned aExpected[3][3] = {{0, 7, 6}, {0, 6, 5}, {0, 5, 1}};
    // The fan is rewritten within its own slots, faces 3 to 5. The shared edge 0-1 was side 2 of
    // face 3 and is now side 1 of face 5, since side k lies opposite corner k.
    for (unsigned t = 0; t < 3; ++t)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(pLevel->TriangleIndex(3 + t, k), aExpected[t][k]) << "triangle " << 3 + t;
    EXPECT_EQ(pLevel->m_vSymmetryAxis, Vector(1.0f, 0.0f, 0.0f));
    ExpectMirroredCorners(*pLevel, 0);
    // The rewritten fan is linked both ways with what surrounds it.
    const PlainMesh cNow = [&] {
        PlainMesh m;
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            m.m_aFaces.push_back({pLevel->TriangleIndex(f, 0), pLevel->TriangleIndex(f, 1), pLevel->TriangleIndex(f, 2)});
        return m;
    }();
    // Adjacency is worked out afresh from the corner indices, so a stale link shows up on either
    // side. Face 0, for one, must now name face 5 across the shared edge and no longer face 3.
    const std::vector<uint32_t> aAdjacency = BruteForceAdjacency(cNow.m_aFaces, 3, true);
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_EQ(pLevel->TriangleAdjacency(f, k), aAdjacency[3 * f + k]) << "face " << f << " side " << k;
}

TEST(XSubdivisionLevelSymmetry, RefanningLeavesOtherPairsAlone)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iFace, m_iSide, m_iMirrorFace, m_iMirrorSide;
    };
    // Quads have no fan to turn, and 5 corners cannot be matched one to one with 6. In the last
    // case side 1 of face 0 (0, 1, 2) joins vertices 0 and 2, a cut inside the pentagon and not
    // part of its outline.
    const Case aCases[] = {
        {"quad level", CentredCube(), 0, 0, 2, 0},
        {"different corner counts", PentagonAndHexagon(), 0, 2, 3, 2},
        {"a diagonal side", TwoPentagons(), 0, 1, 3, 2},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        SymmetryGeometry cGeometry;
        XSubdivisionLevel *pLevel = cGeometry.Build(c.m_cMesh, 1);
        // Corner indices are compared, not positions, because refanning changes which vertices a
        // triangle names and moves none of them.
        std::vector<uint32_t> aBefore;
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            for (unsigned k = 0; k < pLevel->SideCount(); ++k)
                aBefore.push_back(pLevel->SideCount() == 4 ? pLevel->QuadIndex(f, k) : pLevel->TriangleIndex(f, k));
        // The call may update the mirror face and side, so it gets copies. Where nothing is
        // refanned, both must come back as they went in.
        unsigned iMirrorFace = c.m_iMirrorFace, iMirrorSide = c.m_iMirrorSide;

        pLevel->RefanMirrorPolygon(c.m_iFace, c.m_iSide, iMirrorFace, iMirrorSide);

        std::vector<uint32_t> aAfter;
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            for (unsigned k = 0; k < pLevel->SideCount(); ++k)
                aAfter.push_back(pLevel->SideCount() == 4 ? pLevel->QuadIndex(f, k) : pLevel->TriangleIndex(f, k));
        EXPECT_EQ(aAfter, aBefore);
        EXPECT_EQ(iMirrorFace, c.m_iMirrorFace);
        EXPECT_EQ(iMirrorSide, c.m_iMirrorSide);
    }
}
