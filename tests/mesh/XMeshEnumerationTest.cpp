#include "FaceEnumerator.h"
#include "MeshChange.h"
#include "VertexEnumerator.h"
#include "support/TestMeshes.h"
#include "objectmodel/StreamHooks.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Records the faces tested and operated; accepts what the function accepts (all by default).
class RecordingFaces : public FaceEnumerator
{
public:
    void Operator(Mesh *, unsigned iFace) override
    {
        m_aOperated.push_back(iFace);
        if (m_fOnOperate)
            m_fOnOperate(iFace);
    }
    bool Tester(Mesh *, unsigned iFace) override
    {
        m_aTested.push_back(iFace);
        return m_fAccept ? m_fAccept(iFace) : true;
    }

    std::function<bool(unsigned)> m_fAccept;
    std::function<void(unsigned)> m_fOnOperate;
    std::vector<unsigned> m_aOperated;
    std::vector<unsigned> m_aTested;
};

/// Records (vertex, face) of every Operator call and counts the tests.
class RecordingVertices : public VertexEnumerator
{
public:
    void Operator(Mesh *, unsigned iVertex, unsigned iFace) override { m_aOperated.emplace_back(iVertex, iFace); }
    bool Tester(Mesh *, unsigned iVertex, unsigned iFace) override
    {
        ++m_iTests;
        return m_fAccept ? m_fAccept(iVertex, iFace) : true;
    }

    std::function<bool(unsigned, unsigned)> m_fAccept;
    std::vector<std::pair<unsigned, unsigned>> m_aOperated;
    int m_iTests = 0;
};

using Faces = std::vector<unsigned>;

/// A strip of four quads whose halves mirror each other: 0 ↔ 3 and 1 ↔ 2, faces 2 and 3 on
/// the marked half. Corner 0 of each face corresponds to corner 1 of its mirror face.
std::unique_ptr<XMesh> MirroredStrip()
{
    auto pMesh = MakeXMesh(Grid(4, 1));
    const unsigned aMirror[4] = {3, 2, 1, 0};
    pMesh->m_aSymmetry.SetItemCount(4);
    for (unsigned f = 0; f < 4; ++f)
        pMesh->m_aSymmetry[f] = (f >= 2 ? 0x80000000u : 0u) | (aMirror[f] * 4 + 0);
    return pMesh;
}

} // namespace

TEST(XMeshEnumeration, FacesDepthFirstOncePerFace)
{
    auto pMesh = MakeXMesh(Grid(3, 3));
    const unsigned iID = pMesh->CollectionID();
    RecordingFaces cFaces;
    pMesh->EnumerateFaces(4, &cFaces, false);
    // Sides 0 to 3 of a grid quad face down, right, up and left.
    EXPECT_EQ(cFaces.m_aOperated, (Faces{4, 1, 2, 5, 8, 7, 6, 3, 0}));
    EXPECT_EQ(pMesh->CollectionID(), iID + 1);
    for (unsigned f = 0; f < 9; ++f)
        EXPECT_EQ(pMesh->FaceID(f), iID) << f;
}

TEST(XMeshEnumeration, RefusedFacesStayUnmarkedAndAreTestedAgain)
{
    auto pMesh = MakeXMesh(Grid(3, 3));
    RecordingFaces cFaces;
    int iTestsOfFaceOne = 0;
    cFaces.m_fAccept = [&](unsigned f) { return f != 1 || ++iTestsOfFaceOne > 1; };
    pMesh->EnumerateFaces(4, &cFaces, false);
    // Refused from face 4, face 1 is entered later from face 2.
    EXPECT_EQ(cFaces.m_aOperated, (Faces{4, 5, 2, 1, 0, 3, 6, 7, 8}));
    EXPECT_EQ(iTestsOfFaceOne, 2);

    // A region: only the left column and the start face.
    RecordingFaces cColumn;
    cColumn.m_fAccept = [](unsigned f) { return f % 3 == 0 || f == 4; };
    pMesh->EnumerateFaces(4, &cColumn, false);
    EXPECT_EQ(std::set<unsigned>(cColumn.m_aOperated.begin(), cColumn.m_aOperated.end()), (std::set<unsigned>{0, 3, 4, 6}));
    EXPECT_EQ(cColumn.m_aOperated.size(), 4u);
}

TEST(XMeshEnumeration, StartFaceRefusedOrOutOfRange)
{
    auto pMesh = MakeXMesh(Grid(3, 3));
    const unsigned iID = pMesh->CollectionID();
    RecordingFaces cRefuse;
    cRefuse.m_fAccept = [](unsigned) { return false; };
    pMesh->EnumerateFaces(4, &cRefuse, false);
    EXPECT_TRUE(cRefuse.m_aOperated.empty());
    EXPECT_EQ(cRefuse.m_aTested, Faces{4});
    EXPECT_NE(pMesh->FaceID(4), iID);
    EXPECT_EQ(pMesh->CollectionID(), iID + 1);
    pMesh->EnumerateNearestFaces(4, &cRefuse);
    EXPECT_EQ(pMesh->CollectionID(), iID + 2);

    RecordingFaces cAll;
    pMesh->EnumerateFaces(9, &cAll, false);
    pMesh->EnumerateNearestFaces(9, &cAll);
    pMesh->EnumerateFaces(0xFFFFFFFFu, &cAll, true);
    EXPECT_TRUE(cAll.m_aTested.empty());
    EXPECT_EQ(pMesh->CollectionID(), iID + 2);
}

TEST(XMeshEnumeration, NearestFacesBreadthFirstInSideOrder)
{
    auto pMesh = MakeXMesh(Grid(3, 3));
    RecordingFaces cFaces;
    pMesh->EnumerateNearestFaces(4, &cFaces);
    // The centre, its edge neighbours (down, right, up, left), then the corners.
    EXPECT_EQ(cFaces.m_aOperated, (Faces{4, 1, 5, 7, 3, 2, 0, 8, 6}));
}

TEST(XMeshEnumeration, MirrorModeOperatesTheMirrorFacesOfOneHalf)
{
    struct Case
    {
        const char *m_pName;
        bool m_bMirror;
        std::function<void(XMesh &)> m_fTable;
        Faces m_aOperated;
    };
    const Case aCases[] = {
        {"mirror", true, [](XMesh &) {}, {0, 3, 1, 2}},
        {"no mirror asked", false, [](XMesh &) {}, {0, 1, 2, 3}},
        {"table shorter than the faces", true, [](XMesh &m) { m.m_aSymmetry.SetItemCount(3); }, {0, 1, 2, 3}},
        {"no table", true, [](XMesh &m) { m.m_aSymmetry.SetItemCount(0); }, {0, 1, 2, 3}},
        // A mirror face outside the mesh gets no Operator call.
        {"mirror face out of range", true, [](XMesh &m) { m.m_aSymmetry[1] = 99 * 4; }, {0, 3, 1}},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        auto pMesh = MirroredStrip();
        cCase.m_fTable(*pMesh);
        RecordingFaces cFaces;
        pMesh->EnumerateFaces(0, &cFaces, cCase.m_bMirror);
        EXPECT_EQ(cFaces.m_aOperated, cCase.m_aOperated);
    }
}

TEST(XMeshEnumeration, OutOfMemoryFlagStopsTheWalkWithAMessage)
{
    ServiceFixture cServices;
    auto pMesh = MakeXMesh(Grid(3, 3));
    const unsigned iID = pMesh->CollectionID();
    detail::InterfaceServices::Current().SetMouseButtonHeld(true);
    RecordingFaces cFaces;
    // A parallel undo recording fails while the start face is handled.
    cFaces.m_fOnOperate = [](unsigned) { XMesh::s_bRestoreOutOfMemory = true; };
    pMesh->EnumerateFaces(4, &cFaces, false);
    XMesh::s_bRestoreOutOfMemory = false;

    EXPECT_EQ(cFaces.m_aOperated, (Faces{4, 1}));
    EXPECT_EQ(pMesh->CollectionID(), iID + 1);
    ASSERT_EQ(cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    const auto &cBox = cServices.m_cApplication.m_aMessageBoxes[0];
    EXPECT_EQ(cBox.m_eType, Kernel::mtCritical);
    EXPECT_EQ(cBox.m_sTitle, detail::HookedApplicationTitle());
    EXPECT_EQ(cBox.m_sText, QStringLiteral("The application has run out of memory and the operation is interrupted!"));
    EXPECT_FALSE(detail::InterfaceServices::Current().IsMouseButtonHeld());
    EXPECT_TRUE(cServices.m_cApplication.m_aLog.contains(QStringLiteral("Out of memory in CollectFaces\n")));
}

TEST(XMeshEnumeration, NestedFaceEnumerationIsRefused)
{
    auto pMesh = MakeXMesh(Grid(3, 3));
    auto pOther = MakeXMesh(Grid(1, 1));
    RecordingFaces cInner;
    RecordingFaces cOuter;
    cOuter.m_fOnOperate = [&](unsigned) { pOther->EnumerateNearestFaces(0, &cInner); };
    try
    {
        pMesh->EnumerateFaces(4, &cOuter, false);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        pError->Discard();
    }
    EXPECT_TRUE(cInner.m_aTested.empty());
    // The work list is free again afterwards.
    RecordingFaces cAgain;
    pMesh->EnumerateFaces(4, &cAgain, false);
    EXPECT_EQ(cAgain.m_aOperated.size(), 9u);
}

TEST(XMeshEnumeration, AMeshWithoutFaceIdentifiersIsRefusedUntouched)
{
    const QString sRefused = QStringLiteral("The faces of the mesh cannot be walked: it holds no face identifiers");
    auto pMesh = MakeXMesh(Grid(3, 3));
    pMesh->RemoveFaceComponent(Topology::compFaceID);
    const unsigned iID = pMesh->CollectionID();
    RecordingFaces cFaces;
    ExpectError([&] { pMesh->EnumerateFaces(4, &cFaces, false); }, sRefused, "XMesh::EnumerateFaces");
    ExpectError([&] { pMesh->EnumerateNearestFaces(4, &cFaces); }, sRefused, "XMesh::EnumerateNearestFaces");
    RecordingVertices cVertices;
    ExpectError([&] { pMesh->EnumerateVertices(4, &cVertices); }, sRefused, "XMesh::EnumerateFaces");
    EXPECT_TRUE(cFaces.m_aTested.empty());
    EXPECT_EQ(cVertices.m_iTests, 0);
    EXPECT_EQ(pMesh->CollectionID(), iID);
    // Given back, the identifiers let the walks run again.
    pMesh->AddFaceComponent(Topology::compFaceID);
    pMesh->EnumerateFaces(4, &cFaces, false);
    EXPECT_EQ(cFaces.m_aOperated.size(), 9u);
}

TEST(XMeshEnumeration, VerticesOperatedOnceAtTheirFirstMeeting)
{
    auto pMesh = MakeXMesh(Grid(2, 2));
    const unsigned iID = pMesh->CollectionID();
    RecordingVertices cAll;
    pMesh->EnumerateVertices(0, &cAll);
    ASSERT_EQ(cAll.m_aOperated.size(), 9u);
    std::set<unsigned> aSeen;
    for (const auto &[v, f] : cAll.m_aOperated)
        EXPECT_TRUE(aSeen.insert(v).second) << v;
    // Face 0 is met first: its corners are operated with it.
    EXPECT_EQ(cAll.m_aOperated[0], std::make_pair(0u, 0u));
    EXPECT_EQ(cAll.m_aOperated[1], std::make_pair(1u, 0u));
    // Every corner of every face is tested: 4 faces × 4 corners.
    EXPECT_EQ(cAll.m_iTests, 16);
    EXPECT_EQ(pMesh->CollectionID(), iID + 1);

    // A strip of three quads: f0 = (0, 1, 5, 4), f1 = (1, 2, 6, 5), f2 = (2, 3, 7, 6).
    auto pStrip = MakeXMesh(Grid(3, 1));
    RecordingVertices cSome;
    cSome.m_fAccept = [](unsigned v, unsigned f) {
        if (v == 1)
            return f != 0;
        return v != 2 && v != 5 && v != 6;
    };
    pStrip->EnumerateVertices(0, &cSome);
    // Vertex 1, refused through face 0, is never operated; yet through face 1 it counts as
    // accepted, so the walk crosses face 1 (none of whose other corners is accepted) to face 2.
    EXPECT_EQ(cSome.m_aOperated, (std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {4, 0}, {3, 2}, {7, 2}}));
}

TEST(XMeshEnumeration, VertexMarksFollowTheCollectionIDAndTheOpenChange)
{
    auto pMesh = MakeXMesh(Grid(2, 1));
    pMesh->MarkVertex(3);
    EXPECT_TRUE(pMesh->IsVertexMarked(3));
    EXPECT_FALSE(pMesh->IsVertexMarked(2));
    const unsigned iID = pMesh->CollectionID();
    pMesh->ClearVertexMarks();
    EXPECT_EQ(pMesh->CollectionID(), iID + 1);
    EXPECT_FALSE(pMesh->IsVertexMarked(3));

    pMesh->MarkVertex(3);
    RecordingFaces cFaces;
    pMesh->EnumerateFaces(0, &cFaces, false);
    EXPECT_FALSE(pMesh->IsVertexMarked(3));

    // While a change is open the mark goes into the record, and the stroke word keeps the link.
    pMesh->SetVertexStrokeID(4, 77);
    std::unique_ptr<MeshChange> pChange(pMesh->StartChange());
    pChange->Add(4, 1);
    pMesh->MarkVertex(4);
    EXPECT_TRUE(pMesh->IsVertexMarked(4));
    EXPECT_EQ(pMesh->VertexStrokeID(4), 0u);
    EXPECT_EQ(pChange->Record(0).m_iStrokeID, pMesh->CollectionID());
    pChange->Finish(false, false);
    EXPECT_EQ(pMesh->VertexStrokeID(4), pMesh->CollectionID());
}

TEST(XMeshEnumeration, CollectionIDRestartsInsteadOfWrapping)
{
    auto pMesh = MakeXMesh(Grid(2, 1));
    pMesh->m_iCollectionID = 0xFFFFFFFFu;
    pMesh->MarkVertex(2);
    RecordingFaces cFaces;
    pMesh->EnumerateFaces(0, &cFaces, false);
    EXPECT_EQ(cFaces.m_aOperated, (Faces{0, 1}));
    // Every mark is cleared, so none can match the IDs that follow.
    EXPECT_EQ(pMesh->CollectionID(), 1u);
    EXPECT_EQ(pMesh->FaceID(0), 0u);
    EXPECT_EQ(pMesh->FaceID(1), 0u);
    EXPECT_EQ(pMesh->VertexStrokeID(2), 0u);
    EXPECT_FALSE(pMesh->IsVertexMarked(2));
}
