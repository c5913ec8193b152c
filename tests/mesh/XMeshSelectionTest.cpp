#include "support/TestMeshes.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Records every vertex notification as (kind, vertex, face): 'p' position, 's' state.
class SelectionRecordingRenderer : public MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned iFace) override { m_aCalls.emplace_back('p', iVertex, iFace); }
    void OnVertexStateChange(unsigned iVertex, unsigned iFace) override { m_aCalls.emplace_back('s', iVertex, iFace); }

    std::vector<std::tuple<char, unsigned, unsigned>> m_aCalls;
};

using Calls = std::vector<std::tuple<char, unsigned, unsigned>>;

/// A mesh with one recording renderer.
struct RenderedMesh
{
    explicit RenderedMesh(std::unique_ptr<XMesh> pMesh) : m_pMesh(std::move(pMesh)) { m_pMesh->m_aRenderers.Add(&m_cRenderer); }
    ~RenderedMesh() { m_pMesh->m_aRenderers.SetItemCount(0); }

    SelectionRecordingRenderer m_cRenderer;
    std::unique_ptr<XMesh> m_pMesh;
};

std::vector<bool> SelectedVertices(const XMesh &cMesh)
{
    std::vector<bool> aSelected;
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        aSelected.push_back(cMesh.VertexData(v).IsSelected());
    return aSelected;
}

using SelectCalls = std::vector<RecordingInterface::SelectCall>;

/// The mesh changed in one call ended as the reference changed face by face: face and vertex
/// states, the selected count, the renderer notices and the interface's select calls.
void ExpectLikeTheReference(const Mesh &cMesh, const XMesh &cReference, const Calls &aCalls, const Calls &aReferenceCalls,
                            const SelectCalls &aSelects, const SelectCalls &aReferenceSelects)
{
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        ASSERT_EQ(cMesh.FaceState(f), cReference.FaceState(f)) << "face " << f;
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        ASSERT_EQ(cMesh.VertexData(v).m_iState, cReference.VertexData(v).m_iState) << "vertex " << v;
    EXPECT_EQ(cMesh.SelectedFaceCount(), cReference.SelectedFaceCount());
    EXPECT_EQ(aCalls, aReferenceCalls);
    ASSERT_EQ(aSelects.size(), aReferenceSelects.size());
    for (size_t i = 0; i < aReferenceSelects.size(); ++i)
    {
        EXPECT_EQ(aSelects[i].m_bSelect, aReferenceSelects[i].m_bSelect);
        EXPECT_EQ(aSelects[i].m_bMakeActive, aReferenceSelects[i].m_bMakeActive);
    }
}
} // namespace

TEST(XMeshSelection, SelectingTheWholeMeshListsItsGeometry)
{
    ServiceFixture cServices;
    RenderedMesh cCube(MakeXMesh(Cube()));
    XMesh &cMesh = *cCube.m_pMesh;
    const int iVersion = cMesh.MeshVersion();
    for (unsigned f = 0; f < 5; ++f)
        cMesh.SetFaceSelected(f, true, true, false);
    EXPECT_EQ(cMesh.SelectedFaceCount(), 5u);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelects.empty());
    // Every corner of face 4 (0, 4, 6, 2) became selected and was announced.
    EXPECT_TRUE(cMesh.VertexData(6).IsSelected());
    const Calls aLast(cCube.m_cRenderer.m_aCalls.end() - 4, cCube.m_cRenderer.m_aCalls.end());
    EXPECT_EQ(aLast, (Calls{{'s', 0, 4}, {'s', 4, 4}, {'s', 6, 4}, {'s', 2, 4}}));

    // The last unselected face: the interface adds the owner (a plain mesh has none).
    cMesh.SetFaceSelected(5, true, true, false);
    EXPECT_EQ(cMesh.SelectedFaceCount(), 6u);
    ASSERT_EQ(cServices.m_cInterface.m_aSelects.size(), 1u);
    EXPECT_EQ(cServices.m_cInterface.m_aSelects[0].m_pGeometry, nullptr);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelects[0].m_bSelect);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelects[0].m_bMakeActive);
    // Selection notifications do not count as edits.
    EXPECT_EQ(cMesh.MeshVersion(), iVersion);

    // Selecting a selected face changes nothing and calls nobody.
    const size_t iCalls = cCube.m_cRenderer.m_aCalls.size();
    cMesh.SetFaceSelected(5, true, true, true);
    EXPECT_EQ(cMesh.SelectedFaceCount(), 6u);
    EXPECT_EQ(cServices.m_cInterface.m_aSelects.size(), 1u);
    EXPECT_EQ(cCube.m_cRenderer.m_aCalls.size(), iCalls);

    // The count never passes the face count, even after a state byte was written directly.
    cMesh.FaceState(5) &= ~Topology::stateSelected;
    cMesh.SetFaceSelected(5, true, false, false);
    EXPECT_EQ(cMesh.SelectedFaceCount(), 6u);
    EXPECT_EQ(cCube.m_cRenderer.m_aCalls.size(), iCalls);
}

TEST(XMeshSelection, DeselectingTheLastFaceRemovesTheGeometry)
{
    ServiceFixture cServices;
    auto pMesh = MakeXMesh(Cube());
    pMesh->SetFaceSelected(2, true, false, false);
    EXPECT_EQ(pMesh->SelectedFaceCount(), 1u);
    EXPECT_FALSE(pMesh->VertexData(0).IsSelected());
    pMesh->SetFaceSelected(2, false, false, false);
    EXPECT_EQ(pMesh->SelectedFaceCount(), 0u);
    EXPECT_FALSE(pMesh->IsFaceSelected(2));
    // Without an owner the interface empties its whole list.
    ASSERT_EQ(cServices.m_cInterface.m_aSelects.size(), 1u);
    EXPECT_EQ(cServices.m_cInterface.m_aSelects[0].m_pGeometry, nullptr);
    EXPECT_FALSE(cServices.m_cInterface.m_aSelects[0].m_bSelect);

    // The count never drops below 0.
    pMesh->FaceState(3) |= Topology::stateSelected;
    pMesh->SetFaceSelected(3, false, false, false);
    EXPECT_EQ(pMesh->SelectedFaceCount(), 0u);
}

TEST(XMeshSelection, DeselectedFaceKeepsVerticesOfSelectedNeighbours)
{
    // Two quads sharing the edge of vertices 1 and 4: f0 = (0, 1, 4, 3), f1 = (1, 2, 5, 4).
    ServiceFixture cServices;
    for (bool bForce : {false, true})
    {
        SCOPED_TRACE(bForce ? "force" : "keep shared");
        RenderedMesh cGrid(MakeXMesh(Grid(2, 1)));
        XMesh &cMesh = *cGrid.m_pMesh;
        cMesh.SetFaceSelected(0, true, true, false);
        cMesh.SetFaceSelected(1, true, true, false);
        EXPECT_EQ(SelectedVertices(cMesh), std::vector<bool>(6, true));
        cGrid.m_cRenderer.m_aCalls.clear();

        cMesh.SetFaceSelected(0, false, true, bForce);
        const bool bShared = !bForce;
        EXPECT_EQ(SelectedVertices(cMesh), (std::vector<bool>{false, bShared, true, false, bShared, true}));
        EXPECT_EQ(cGrid.m_cRenderer.m_aCalls, (Calls{{'s', 0, 0}, {'s', 1, 0}, {'s', 4, 0}, {'s', 3, 0}}));
        EXPECT_EQ(cMesh.SelectedFaceCount(), 1u);
    }
}

TEST(XMeshSelection, VertexNotificationsAndTheMeshVersion)
{
    RenderedMesh cGrid(MakeXMesh(Grid(1, 1)));
    XMesh &cMesh = *cGrid.m_pMesh;
    const int iVersion = cMesh.MeshVersion();

    // Mask byte = value × 255, truncated.
    cMesh.SetVertexMaskQuiet(1, 0, 0.5f);
    EXPECT_EQ(cMesh.VertexData(1).m_iState >> 8, 127);
    cMesh.SetVertexMaskQuiet(2, 0, 1.0f);
    EXPECT_EQ(cMesh.VertexData(2).m_iState >> 8, 255);
    EXPECT_EQ(cMesh.MeshVersion(), iVersion);
    cMesh.SetVertexMask(3, 0, 0.5f);
    EXPECT_EQ(cMesh.VertexData(3).m_iState >> 8, 127);
    EXPECT_EQ(cMesh.MeshVersion(), iVersion + 1);

    cMesh.SetVertexPositionAndNotify(2, 0, Vector(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(cMesh.VertexPosition(2), Vector(3.0f, 4.0f, 5.0f));
    cMesh.NotifyVertexPositionChange(0, 0);
    EXPECT_EQ(cMesh.MeshVersion(), iVersion + 3);
    EXPECT_EQ(cGrid.m_cRenderer.m_aCalls, (Calls{{'s', 1, 0}, {'s', 2, 0}, {'s', 3, 0}, {'p', 2, 0}, {'p', 0, 0}}));
}

TEST(XMeshSelection, SelectingAllVisibleFacesAtOnceMatchesSelectingThemOneByOne)
{
    // One mesh goes through SetFaceSelected face by face, its twin through the one pass; both
    // must end alike and say the same to the interface and the renderers. Faces 1 and 6 are
    // hidden, 2 and 3 selected beforehand; "count at the top" starts with a count that already
    // claims every face, as a state byte written directly leaves it.
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        bool m_bSelect;
        bool m_bCountAtTop;
    };
    const Case aCases[] = {
        {"select quads", Grid(4, 2), true, false},
        {"deselect quads", Grid(4, 2), false, false},
        {"select triangles", TriangleFan(8), true, false},
        {"deselect triangles", TriangleFan(8), false, false},
        {"count at the top", Grid(4, 2), true, true},
    };
    ServiceFixture cServices;
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        RenderedMesh cOneByOne(MakeXMesh(c.m_cMesh)), cAtOnce(MakeXMesh(c.m_cMesh));
        for (XMesh *pMesh : {cOneByOne.m_pMesh.get(), cAtOnce.m_pMesh.get()})
        {
            pMesh->SetFaceVisible(1, false);
            pMesh->SetFaceVisible(6, false);
            pMesh->SetFaceSelected(2, true, true, true);
            pMesh->SetFaceSelected(3, true, true, true);
            if (c.m_bCountAtTop)
                pMesh->m_iSelectedFaceCount = pMesh->FaceCount();
        }
        cOneByOne.m_cRenderer.m_aCalls.clear();
        cAtOnce.m_cRenderer.m_aCalls.clear();
        cServices.m_cInterface.m_aSelects.clear();

        std::vector<unsigned> aExpected;
        XMesh &cReference = *cOneByOne.m_pMesh;
        for (unsigned f = 0; f < cReference.FaceCount(); ++f)
            if (cReference.IsFaceVisible(f) && cReference.IsFaceSelected(f) != c.m_bSelect)
            {
                cReference.SetFaceSelected(f, c.m_bSelect, true, true);
                aExpected.push_back(f);
            }
        const auto aReferenceSelects = cServices.m_cInterface.m_aSelects;
        cServices.m_cInterface.m_aSelects.clear();

        XMesh &cMesh = *cAtOnce.m_pMesh;
        QVector<FaceRun> aRuns;
        cMesh.SetVisibleFacesSelected(c.m_bSelect, aRuns);
        std::vector<unsigned> aChanged;
        for (const FaceRun &cRun : aRuns)
        {
            // Runs are as long as they can be: the next one never continues this one.
            EXPECT_FALSE(!aChanged.empty() && aChanged.back() + 1 == cRun.m_iFirst);
            for (uint32_t i = 0; i < cRun.m_iCount; ++i)
                aChanged.push_back(cRun.m_iFirst + i);
        }
        EXPECT_EQ(aChanged, aExpected);
        ExpectLikeTheReference(cMesh, cReference, cAtOnce.m_cRenderer.m_aCalls, cOneByOne.m_cRenderer.m_aCalls,
                               cServices.m_cInterface.m_aSelects, aReferenceSelects);
    }
}

TEST(XMeshSelection, SelectingListedFacesAtOnceMatchesSelectingThemOneByOne)
{
    // One mesh goes through SetFaceSelected(f, b, true, false) for each listed face, its twin
    // through the list call; both must end alike (faces, vertex flags, count) and say the
    // same to the interface and the renderers. Lists may repeat faces, name hidden or
    // unchanged faces and faces beyond the count (skipped).
    //
    // The bowtie: quads 0 = (0, 1, 2, 3) and 1 = (1, 4, 5, 2) share the edge 1–2; quad
    // 2 = (2, 6, 7, 8) meets them only in vertex 2, so a walk around vertex 2 sees either
    // quads 0 and 1 or quad 2 alone, and the last deselected face decides its flag.
    PlainMesh cBowtie;
    for (int i = 0; i < 9; ++i)
        cBowtie.m_aPositions.push_back(Vector(float(i % 3), float(i / 3), 0.0f));
    cBowtie.m_aFaces = {{0, 1, 2, 3}, {1, 4, 5, 2}, {2, 6, 7, 8}};

    // A grid long enough for the parallel pass: every face but each third, from the end.
    const PlainMesh cLarge = Grid(96, 96);
    std::vector<unsigned> aAllLarge, aLargeList;
    for (unsigned f = 0; f < 96 * 96; ++f)
        aAllLarge.push_back(f);
    for (unsigned f = 96 * 96; f-- > 0;)
        if (f % 3 != 0)
            aLargeList.push_back(f);

    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        std::vector<unsigned> m_aSelected; ///< selected beforehand
        std::vector<unsigned> m_aHidden;
        bool m_bSelect;
        std::vector<unsigned> m_aList;
    };
    const Case aCases[] = {
        {"select quads", Grid(4, 2), {2, 3}, {1, 6}, true, {5, 0, 1, 2, 5, 7, 99}},
        {"select the last faces", Grid(4, 2), {0, 1, 2, 3, 5, 6}, {}, true, {7, 4}},
        {"deselect quads", Grid(4, 2), {0, 1, 2, 3, 5, 6}, {1}, false, {6, 2, 1, 2, 4, 99}},
        {"deselect the last faces", Grid(4, 2), {2, 3}, {}, false, {3, 2}},
        {"deselect triangles", TriangleFan(8), {0, 1, 2, 3, 4, 5, 6, 7}, {}, false, {0, 3, 4, 7}},
        {"bowtie, shared vertex last in the lone quad", cBowtie, {0, 1, 2}, {}, false, {0, 2}},
        {"bowtie, shared vertex last beside a selected quad", cBowtie, {0, 1, 2}, {}, false, {2, 0}},
        {"deselect in parallel", cLarge, aAllLarge, {5, 6}, false, aLargeList},
        {"select a long list", cLarge, {}, {5, 6}, true, aLargeList},
    };
    ServiceFixture cServices;
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        RenderedMesh cOneByOne(MakeXMesh(c.m_cMesh)), cAtOnce(MakeXMesh(c.m_cMesh));
        for (XMesh *pMesh : {cOneByOne.m_pMesh.get(), cAtOnce.m_pMesh.get()})
        {
            for (unsigned f : c.m_aSelected)
                pMesh->SetFaceSelected(f, true, true, false);
            for (unsigned f : c.m_aHidden)
                pMesh->SetFaceVisible(f, false);
        }
        cOneByOne.m_cRenderer.m_aCalls.clear();
        cAtOnce.m_cRenderer.m_aCalls.clear();
        cServices.m_cInterface.m_aSelects.clear();

        XMesh &cReference = *cOneByOne.m_pMesh;
        Store<unsigned int> aFaces;
        for (unsigned f : c.m_aList)
        {
            aFaces.Add(f);
            if (f < cReference.FaceCount())
                cReference.SetFaceSelected(f, c.m_bSelect, true, false);
        }
        const auto aReferenceSelects = cServices.m_cInterface.m_aSelects;
        cServices.m_cInterface.m_aSelects.clear();

        // Through the public call, as a selector holding a plain mesh makes it.
        Mesh &cMesh = *cAtOnce.m_pMesh;
        cMesh.SetFacesSelected(aFaces, c.m_bSelect);
        ExpectLikeTheReference(cMesh, cReference, cAtOnce.m_cRenderer.m_aCalls, cOneByOne.m_cRenderer.m_aCalls,
                               cServices.m_cInterface.m_aSelects, aReferenceSelects);
    }
    // The bowtie's shared vertex: cleared when the lone quad was deselected last, kept while
    // quad 1 stays selected when quad 0 was last (the table compares both with the reference;
    // this pins what the reference does).
    for (bool bLoneLast : {true, false})
    {
        auto pMesh = MakeXMesh(cBowtie);
        for (unsigned f = 0; f < 3; ++f)
            pMesh->SetFaceSelected(f, true, true, false);
        Store<unsigned int> aFaces;
        aFaces.Add(bLoneLast ? 0u : 2u);
        aFaces.Add(bLoneLast ? 2u : 0u);
        pMesh->SetFacesSelected(aFaces, false);
        EXPECT_EQ(pMesh->VertexData(2).IsSelected(), !bLoneLast);
    }
}
