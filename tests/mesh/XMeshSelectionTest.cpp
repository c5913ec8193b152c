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
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
            EXPECT_EQ(cMesh.FaceState(f), cReference.FaceState(f)) << "face " << f;
        for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
            EXPECT_EQ(cMesh.VertexData(v).m_iState, cReference.VertexData(v).m_iState) << "vertex " << v;
        EXPECT_EQ(cMesh.SelectedFaceCount(), cReference.SelectedFaceCount());
        EXPECT_EQ(cAtOnce.m_cRenderer.m_aCalls, cOneByOne.m_cRenderer.m_aCalls);
        ASSERT_EQ(cServices.m_cInterface.m_aSelects.size(), aReferenceSelects.size());
        for (size_t i = 0; i < aReferenceSelects.size(); ++i)
        {
            EXPECT_EQ(cServices.m_cInterface.m_aSelects[i].m_bSelect, aReferenceSelects[i].m_bSelect);
            EXPECT_EQ(cServices.m_cInterface.m_aSelects[i].m_bMakeActive, aReferenceSelects[i].m_bMakeActive);
        }
    }
}
