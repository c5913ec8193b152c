// The concrete mesh: construction, registration, renderer lookup, whole-mesh selection,
// copying, bounding boxes, the freeze and mask state with its notifications, and the
// external vertex index table.
#include "Error.h"
#include "MeshSelector.h"
#include "foundation/MemoryAccount.h"
#include "objectmodel/MeshRendererChoice.h"
#include "mesh/XMesh.h"

#include "MeshTestSupport.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <string_view>

#include <memory>
#include <string>
#include <vector>

using namespace kalvex;
using kalvex::test::ExpectError;
using kalvex::test::ServiceFixture;

namespace {

/// What the recording renderers were told, in call order, across all of them.
std::vector<std::string> s_aRendererCalls;

/// A renderer that records its set-up and notifications and reports the modes it was given.
class RecordingRenderer : public MeshRenderer
{
    // The descriptor that goes with this is defined below, outside the unnamed namespace, as
    // s_cMyClass.
    KALVEX_DECLARE_CLASS(RecordingRenderer)

public:
    void SetMesh(Mesh *pMesh) override
    {
        // Borrowed pointer; the tests only compare its address.
        m_pMesh = pMesh;
        s_aRendererCalls.push_back("SetMesh");
    }
    void SetWireFrameMode(bool bOn) override
    {
        m_bWireFrame = bOn;
        // emplace_back is needed because a string_view converts to std::string only explicitly,
        // which push_back would not do.
        s_aRendererCalls.emplace_back(bOn ? std::string_view("SetWireFrameMode(true)") : std::string_view("SetWireFrameMode(false)"));
    }
    bool WireFrameMode() const override { return m_bWireFrame; }
    void SetColorMode(bool bOn) override
    {
        // The colour mode is only logged; no member keeps it.
        s_aRendererCalls.emplace_back(bOn ? std::string_view("SetColorMode(true)") : std::string_view("SetColorMode(false)"));
    }
    void SetLODLevel(float fLevel) override
    {
        m_fLevel = fLevel;
        // std::to_string writes six decimals, so level 2 is logged as "SetLODLevel(2.000000)"; the
        // expected text is built with the same function.
        s_aRendererCalls.push_back("SetLODLevel(" + std::to_string(fLevel) + ")");
    }
    float LODLevel() const override { return m_fLevel; }
    // State changes go to a list of this renderer's own, apart from the shared call log, so that
    // tests can compare vertex and face as numbers.
    void OnVertexStateChange(unsigned iVertex, unsigned iFace) override { m_aStateChanges.push_back({iVertex, iFace}); }

    Mesh *m_pMesh = nullptr;
    bool m_bWireFrame = false;
    // Level 0 is what a renderer reports until SetLODLevel is called, and a surface renderer at
    // level 0 serves requests for other levels too.
    float m_fLevel = 0.0f;
    std::vector<std::pair<unsigned, unsigned>> m_aStateChanges;
};

/// A selector that records each request; counts its destruction.
class RecordingSelector : public MeshSelector
{
public:
    // One request as it was received. The face list is a copy, so it can be read after the
    // caller's store is gone.
    struct Call
    {
        Mesh *m_pMesh;
        bool m_bSelect;
        std::vector<unsigned> m_aFaces;
        bool m_bKeep;
    };
    ~RecordingSelector() override { ++s_iDeleted; }
    void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep) override
    {
        s_aCalls.push_back({pMesh, bSelect, std::vector<unsigned>(aFaces.begin(), aFaces.end()), bKeep});
    }

    // Static, because the mesh creates and deletes the selector within SetSelected and the test
    // never holds the object. The list carries over between tests, so a test clears it first.
    static inline std::vector<Call> s_aCalls;
    static inline int s_iDeleted = 0;
};

/// Makes the recording selector the preferred one, above whatever the process registered.
void PreferRecordingSelector()
{
    // Kept across calls, so the class is registered again only if another one has become preferred
    // since.
    static const ClassDesc *s_pClass = nullptr;
    if (PreferredDescendant(MeshSelector::StaticClass()) == s_pClass)
        return;
    // The highest version is expected to win, so one more than the present winner's is enough:
    // above version 3 this registers 4.
    const int iVersion = PreferredDescendant(MeshSelector::StaticClass())->Version() + 1;
    // The descriptor is not deleted here and stays registered for the tests that follow. Its
    // factory ignores the requested count and makes a single selector.
    s_pClass = new ClassDesc(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "RecordingSelector",
                             "Recording Selector", [](unsigned) -> Node * { return new RecordingSelector; }, iVersion, 0);
}

/// A quad mesh with one quad per group of four vertices 4f..4f+3, positions (f + k, 1, 2).
void FillQuads(XMesh &cMesh, unsigned iFaces)
{
    // The counts come first, as the index and position setters write into items that must exist.
    // No two faces share a vertex: face 1, corner 3 is vertex 7 at (4, 1, 2).
    cMesh.SetVertexCount(4 * iFaces);
    cMesh.SetFaceCount(iFaces);
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            cMesh.SetQuadIndex(f, k, 4 * f + k);
            cMesh.SetVertexPosition(4 * f + k, Vector(float(f + k), 1.0f, 2.0f));
        }
}

} // namespace

// The -1 stands where PreferRecordingSelector passes its version. The renderer test does not rely
// on it and names this class through SetMeshRendererClass.
ClassDesc RecordingRenderer::s_cMyClass(MeshRenderer::StaticClass(), MeshRenderer::StaticClass(), "RecordingRenderer",
                                        "Recording Renderer", &RecordingRenderer::CreateInstances, -1, 0);

TEST(XMesh, NewMeshIsAnEmptyQuadMeshRegisteredAsXMesh)
{
    // Declared before the mesh here and in the other tests, so that it is destroyed after it: the
    // mesh's destructor still calls on the scene, dialogs and layer panels.
    ServiceFixture cServices;
    XMesh cMesh;
    EXPECT_EQ(cMesh.Type(), Topology::typeQuad);
    EXPECT_EQ(cMesh.FaceCount(), 0u);
    EXPECT_EQ(cMesh.VertexCount(), 0u);
    EXPECT_EQ(cMesh.CollectionID(), 1u);
    EXPECT_EQ(cMesh.MeshVersion(), 0);
    EXPECT_EQ(cMesh.SelectedFaceCount(), 0u);
    EXPECT_EQ(cMesh.FrozenVertexCount(), 0u);
    EXPECT_EQ(cMesh.PtexcanvasStatus(), 0u);
    EXPECT_FALSE(cMesh.HasTShape());
    EXPECT_FALSE(cMesh.IsNSided());
    EXPECT_FALSE(cMesh.IsLocked());
    // With no faces, 0 selected of 0 does not count as a selected mesh.
    EXPECT_FALSE(cMesh.IsSelected());
    EXPECT_EQ(cMesh.Geometry(), nullptr);
    EXPECT_EQ(cMesh.OwningGeometry(), nullptr);
    EXPECT_EQ(cMesh.ActiveLayer(), nullptr);
    EXPECT_FLOAT_EQ(cMesh.m_fExpandedTCParameter, -1.0f);
    EXPECT_EQ(cMesh.m_aRestoreBuffer.ItemCount(), 0u);
    // Room for 250 entries is reserved up front although the buffer holds none.
    EXPECT_EQ(cMesh.m_aRestoreBuffer.Capacity(), 250u);
    EXPECT_TRUE(cMesh.m_cBoundingBox.IsEmpty());

    // Block names and emptiness of the stores, in member order.
    const struct
    {
        // The stores have different item types, so the table reaches them through their common
        // base Block and takes each count from the typed store.
        const Block *m_pStore;
        uint32_t m_iCount;
        const char *m_pName;
    } aStores[] = {
        {&cMesh.m_aSymmetry, cMesh.m_aSymmetry.ItemCount(), "mesh symmetry"},
        {&cMesh.m_aExpandedTCs, cMesh.m_aExpandedTCs.ItemCount(), "mesh expanded TCs"},
        {&cMesh.m_aRenderers, cMesh.m_aRenderers.ItemCount(), "mesh renderers"},
        {&cMesh.m_aUnsmoothedTCs, cMesh.m_aUnsmoothedTCs.ItemCount(), "mesh unsmoothed TCs"},
        {&cMesh.m_aGenericFaces, cMesh.m_aGenericFaces.ItemCount(), "mesh faces"},
        {&cMesh.m_aFaceIndexTable, cMesh.m_aFaceIndexTable.ItemCount(), "mesh face index table"},
        {&cMesh.m_aRestoreBuffer, cMesh.m_aRestoreBuffer.ItemCount(), "mesh restore buffer"},
        {&cMesh.m_aRestoreLayerBuffer, cMesh.m_aRestoreLayerBuffer.ItemCount(), "mesh restore layer buffer"},
        {&cMesh.m_aModifiedVertices, cMesh.m_aModifiedVertices.ItemCount(), "mesh modified vertex buffer"},
        {&cMesh.m_aSelectedFaces, cMesh.m_aSelectedFaces.ItemCount(), "mesh selected faces"},
        {&cMesh.m_aFaceVisibility, cMesh.m_aFaceVisibility.ItemCount(), "mesh face visibility"},
        {&cMesh.m_aMaskedVertices, cMesh.m_aMaskedVertices.ItemCount(), "mesh masked vertices"},
        {&cMesh.m_aExternalIndices, cMesh.m_aExternalIndices.ItemCount(), "unknown"},
    };
    for (const auto &c : aStores)
    {
        EXPECT_STREQ(c.m_pStore->Name(), c.m_pName);
        EXPECT_EQ(c.m_iCount, 0u) << c.m_pName;
    }

    // The node's attributes: two hidden renderer references, two bool flags set to false.
    for (const char *pName : {"WireSubdRenderer", "WireBaseRenderer", "overlappingtextures", "isptexuvlayout"})
    {
        const Attribute *pAttribute = cMesh.AttributeByID(QLatin1String(pName));
        // Stops the test on a missing attribute, since the next line dereferences it.
        ASSERT_NE(pAttribute, nullptr) << pName;
        EXPECT_FALSE(pAttribute->Visible()) << pName;
    }
    EXPECT_FALSE(cMesh.m_bOverlappingTextures.Value());
    EXPECT_FALSE(cMesh.m_bPtexUVLayout.Value());

    const ClassDesc *pClass = XMesh::StaticClass();
    EXPECT_EQ(cMesh.RuntimeClass(), pClass);
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("XMesh")), pClass);
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Mesh"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->Parent(1), nullptr);
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(pClass->FileVersion(), 4);
    // The registered parent is Node, although an XMesh converts to Mesh in C++. Code that asks the
    // class registry for descendants of Mesh therefore does not find XMesh.
    EXPECT_FALSE(pClass->IsDerivedFrom(Mesh::StaticClass()));
}

TEST(XMesh, FactoriesMakeConcreteMeshes)
{
    ServiceFixture cServices;
    for (const ClassDesc *pClass : {Mesh::StaticClass(), XMesh::StaticClass()})
        for (int iCount : {0, 1})
        {
            // Counts 0 and 1 must both give a single object, as unique_ptr releases it with plain
            // delete. The factory of Mesh makes an XMesh as well.
            std::unique_ptr<Node> pNode(pClass->CreateInstances(iCount));
            ASSERT_NE(dynamic_cast<XMesh *>(pNode.get()), nullptr) << pClass->Name().toStdString();
        }

    Node *pFirst = Mesh::CreateInstances(3);
    // A count of 3 gives an array. The cast back to the real element type is required: both the
    // indexing below and delete[] would be undefined through a Node pointer.
    auto *pMeshes = dynamic_cast<XMesh *>(pFirst);
    ASSERT_NE(pMeshes, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pMeshes[i].RuntimeClass(), XMesh::StaticClass());
    delete[] pMeshes;
}

TEST(XMesh, MemoryEstimateCountsVerticesFacesAndRecordedCoordinates)
{
    ServiceFixture cServices;
    XMesh cMesh;
    cMesh.SetVertexCount(10);
    cMesh.SetFaceCount(4);
    cMesh.SetTCCount(6);
    // 24 bytes per vertex, 32 per face and 8 per coordinate: 240 + 128 + 48 = 416.
    EXPECT_EQ(cMesh.MemoryEstimate(), 416u);

    // Beyond 32 bits: the estimate of a mesh above 130 M faces must not wrap.
    cMesh.m_iRecordedTCCount = 600000000u;
    // The estimate reads the recorded count, so nothing that large has to be allocated. The
    // coordinates alone take 4,800,000,000 bytes, above the 32-bit limit of 4,294,967,295.
    EXPECT_EQ(cMesh.MemoryEstimate(), 10u * 24 + 4u * 32 + 600000000ull * 8);
}

TEST(XMesh, CountsForOverwriteSizeTheStoresAndKeepTheMeshsBookkeeping)
{
    ServiceFixture cServices;
    XMesh cMesh;
    // Set by hand so that the clearing done by the coordinate count can be seen below.
    cMesh.m_bExpandedTCs = true;
    cMesh.SetVertexCountForOverwrite(5);
    cMesh.SetTCCountForOverwrite(6);
    EXPECT_EQ(cMesh.VertexCount(), 5u);
    EXPECT_EQ(cMesh.TCCount(), 6u);
    // The coordinate count goes through the mesh's own SetTCCount.
    EXPECT_EQ(cMesh.m_iRecordedTCCount, 6u);
    EXPECT_FALSE(cMesh.m_bExpandedTCs);
    for (unsigned i = 0; i < 5; ++i)
        cMesh.VertexData(i) = Vertex();
    // Item 1 is the last one that survives the cut to two items, which makes it the one to check
    // afterwards.
    cMesh.SetVertexPosition(1, Vector(1, 2, 3));
    cMesh.VertexTC(1) = TC(0.25f, 0.5f);
    // A lower count keeps the items, as the plain setters do.
    cMesh.SetVertexCountForOverwrite(2);
    cMesh.SetTCCountForOverwrite(2);
    EXPECT_EQ(cMesh.VertexCount(), 2u);
    EXPECT_EQ(cMesh.TCCount(), 2u);
    EXPECT_EQ(cMesh.m_iRecordedTCCount, 2u);
    EXPECT_EQ(cMesh.VertexPosition(1), Vector(1, 2, 3));
    EXPECT_EQ(cMesh.VertexTC(1), TC(0.25f, 0.5f));
    cMesh.SetVertexCountForOverwrite(0);
    EXPECT_EQ(cMesh.VertexCount(), 0u);
}

TEST(XMesh, SizedConstructorSizesTheMeshOrUndoesItsSizing)
{
    ServiceFixture cServices;
    {
        // Five faces, twelve vertices and seven coordinates; false selects triangles. The 99 turns
        // up in none of the counts checked below.
        XMesh cMesh(5, 12, 99, 7, false);
        EXPECT_EQ(cMesh.Type(), Topology::typeTriangle);
        EXPECT_EQ(cMesh.FaceCount(), 5u);
        EXPECT_EQ(cMesh.VertexCount(), 12u);
        EXPECT_EQ(cMesh.TCCount(), 7u);
        EXPECT_EQ(cMesh.m_iRecordedTCCount, 7u);
        EXPECT_EQ(cMesh.m_iRecordedFaceCount, 5u);
        EXPECT_EQ(cMesh.m_iGenericFaceCount, 0u);
        EXPECT_EQ(cMesh.CollectionID(), 1u);
        EXPECT_EQ(cMesh.m_aRestoreBuffer.Capacity(), 250u);
        // The sized constructor leaves the two flags visible.
        EXPECT_TRUE(cMesh.m_bOverlappingTextures.Visible());
        EXPECT_FALSE(cMesh.m_bOverlappingTextures.Value());
    }

    // Room for the faces but not for the vertices: the error, and every block given back.
    const uint64_t iBefore = detail::RegisteredMemoryTotal();
    {
        // 64 KiB hold 100 faces at 32 bytes each (3,200) but not 100,000 vertices at 24 bytes each
        // (2,400,000), so sizing fails halfway.
        test::MemoryLimitAbove cLimit(64 * 1024);
        try
        {
            XMesh cMesh(100, 100000, 0, 10, true);
            ADD_FAILURE() << "the mesh was sized";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
            // Errors are thrown as pointers, so leaving the handler does not destroy the object;
            // it has to be given up explicitly.
            pError->Discard();
        }
    }
    // The destructor does not normally run for an object whose constructor threw, so the blocks
    // already sized must be released on the way out.
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iBefore);
}

TEST(XMesh, DestructionDetachesTheMeshFromTheInterface)
{
    ServiceFixture cServices;
    test::LogCapture cLog;
    auto *pMesh = new XMesh;
    // The base pointer is taken while the mesh is alive, because converting a deleted pointer is
    // not allowed. Afterwards only the address is compared.
    Node *pNode = pMesh;
    delete pMesh;
    EXPECT_EQ(cLog.Text(), QStringLiteral(" Destructing mesh\n"));
    EXPECT_EQ(cServices.m_cScene.m_aRemovedFromSelectionSets, std::vector<Node *>{pNode});
    EXPECT_EQ(cServices.m_cDialogs.m_aRemovedTargets, std::vector<Node *>{pNode});
    EXPECT_EQ(cServices.m_cLayerPanels.m_iRebuilds, 1);

    // Without a scene nothing is asked of it; benchmark runs log nothing.
    cServices.m_cScene.m_bHasScene = false;
    XMesh::s_bDetailedLogging = false;
    cLog.Clear();
    delete new XMesh;
    // The flag is static and shared by all meshes, so it is switched back on for the tests that
    // follow.
    XMesh::s_bDetailedLogging = true;
    EXPECT_EQ(cLog.Text(), QString());
    // Still the one entry from the first mesh, while the layer panels are rebuilt with or without
    // a scene.
    EXPECT_EQ(cServices.m_cScene.m_aRemovedFromSelectionSets.size(), 1u);
    EXPECT_EQ(cServices.m_cLayerPanels.m_iRebuilds, 2);
}

TEST(XMesh, RendererReusesAFittingChildOrCreatesOne)
{
    ServiceFixture cServices;
    // The renderer class is a process-wide setting; the previous one is put back at the end.
    const ClassDesc *pPrevious = detail::MeshRendererClass();
    detail::SetMeshRendererClass(RecordingRenderer::StaticClass());

    // A child of level 0 that is not in wire-frame mode serves every level.
    {
        XMesh cMesh;
        // The test does not delete the child; adding it leaves that to the mesh.
        auto *pChild = new RecordingRenderer;
        cMesh.AddChild(pChild);
        s_aRendererCalls.clear();
        EXPECT_EQ(cMesh.Renderer(2.0f), pChild);
        EXPECT_TRUE(s_aRendererCalls.empty());
        // The child that was found has been entered in the renderer list as well.
        EXPECT_EQ(cMesh.m_aRenderers.ItemCount(), 1u);
    }

    // A wire-frame child does not draw the surface: a new renderer is set up and kept.
    {
        XMesh cMesh;
        auto *pWire = new RecordingRenderer;
        // Set on the member directly, without going through the setter that logs.
        pWire->m_bWireFrame = true;
        cMesh.AddChild(pWire);
        s_aRendererCalls.clear();
        MeshRenderer *pRenderer = cMesh.Renderer(2.0f);
        ASSERT_NE(pRenderer, nullptr);
        EXPECT_NE(pRenderer, pWire);
        // The order is part of the check: both modes are set before the renderer gets its mesh,
        // and the level comes last.
        const std::vector<std::string> aExpected = {"SetWireFrameMode(false)", "SetColorMode(true)", "SetMesh",
                                                    "SetLODLevel(" + std::to_string(2.0f) + ")"};
        EXPECT_EQ(s_aRendererCalls, aExpected);
        EXPECT_EQ(static_cast<RecordingRenderer *>(pRenderer)->m_pMesh, &cMesh);
        EXPECT_EQ(pRenderer->Parent(), &cMesh);
        // The wire-frame child is listed too, at index 0, although it was passed over; the new
        // renderer follows at 1.
        ASSERT_EQ(cMesh.m_aRenderers.ItemCount(), 2u);
        EXPECT_EQ(cMesh.m_aRenderers[1], pRenderer);
        // Asked again for the same level, the kept renderer serves; another level gets its own.
        EXPECT_EQ(cMesh.Renderer(2.0f), pRenderer);
        // The kept renderer has level 2, not 0, so it serves requests for level 2 only.
        EXPECT_NE(cMesh.Renderer(3.0f), pRenderer);
    }

    // No renderer class chosen: no renderer.
    detail::SetMeshRendererClass(nullptr);
    {
        XMesh cMesh;
        // Callers have to expect null here; a missing class is not reported as an error.
        EXPECT_EQ(cMesh.Renderer(1.0f), nullptr);
    }
    detail::SetMeshRendererClass(pPrevious);
}

TEST(XMesh, SetSelectedHandsTheVisibleFacesToTheSelector)
{
    ServiceFixture cServices;
    PreferRecordingSelector();
    XMesh cMesh;
    FillQuads(cMesh, 5);
    cMesh.SetFaceVisible(1, false);
    cMesh.SetFaceVisible(3, false);
    RecordingSelector::s_aCalls.clear();
    // The counter is static and may already be above zero, so the test compares against its
    // present value.
    const int iDeleted = RecordingSelector::s_iDeleted;

    cMesh.SetSelected(true);
    ASSERT_EQ(RecordingSelector::s_aCalls.size(), 1u);
    const RecordingSelector::Call &cCall = RecordingSelector::s_aCalls[0];
    EXPECT_EQ(cCall.m_pMesh, &cMesh);
    EXPECT_TRUE(cCall.m_bSelect);
    // Of faces 0 to 4 the hidden 1 and 3 are left out.
    EXPECT_EQ(cCall.m_aFaces, (std::vector<unsigned>{0, 2, 4}));
    EXPECT_FALSE(cCall.m_bKeep);
    // The selector lives for one request: it has been deleted by the time SetSelected returns.
    EXPECT_EQ(RecordingSelector::s_iDeleted, iDeleted + 1);
    ASSERT_EQ(cServices.m_cInterface.m_aSelects.size(), 1u);
    // The mesh belongs to no geometry, yet the interface is still told, with null in its place.
    EXPECT_EQ(cServices.m_cInterface.m_aSelects[0].m_pGeometry, nullptr);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelects[0].m_bSelect);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelects[0].m_bMakeActive);

    // This adds to the list that cCall refers into and may move its items, so cCall must not be
    // read from here on.
    cMesh.SetSelected(false);
    ASSERT_EQ(RecordingSelector::s_aCalls.size(), 2u);
    EXPECT_FALSE(RecordingSelector::s_aCalls[1].m_bSelect);
    EXPECT_FALSE(cServices.m_cInterface.m_aSelects[1].m_bSelect);
}

TEST(XMesh, CopyToCarriesTheConcreteStateOnlyToConcreteMeshes)
{
    ServiceFixture cServices;
    XMesh cSource;
    FillQuads(cSource, 2);
    // Only the counter is set, no face is really selected; that is enough to see whether it is
    // copied.
    cSource.m_iSelectedFaceCount = 2;
    cSource.SetPtexcanvasStatus(2);

    XMesh cTarget;
    // The target is passed as a plain Mesh, so the copy has to find out at run time that it is an
    // XMesh and takes the selection count and status too.
    cSource.CopyTo(static_cast<Mesh *>(&cTarget));
    EXPECT_EQ(cTarget.SelectedFaceCount(), 2u);
    EXPECT_EQ(cTarget.PtexcanvasStatus(), 2u);
    EXPECT_EQ(cTarget.FaceCount(), 2u);
    EXPECT_EQ(cTarget.VertexCount(), 8u);
    EXPECT_EQ(cTarget.VertexPosition(5), cSource.VertexPosition(5));

    // A mesh of another class gets the faces and vertices, and the copy must not fail on the state
    // it has no place for.
    test::InspectableMesh cPlain;
    cSource.CopyTo(static_cast<Mesh *>(&cPlain));
    EXPECT_EQ(cPlain.FaceCount(), 2u);
    EXPECT_EQ(cPlain.VertexCount(), 8u);
    EXPECT_EQ(cPlain.QuadIndex(1, 3), 7u);

    ExpectError([&] { cSource.SetPtexcanvasStatus(3); }, QStringLiteral("Status value should not bigger than 2!"));
    // 2 is the highest status accepted, and a refused value leaves the old one in place.
    EXPECT_EQ(cSource.PtexcanvasStatus(), 2u);
}

TEST(XMesh, BoundingBoxCoversTheFaceCornersAndStaysCached)
{
    ServiceFixture cServices;
    XMesh cMesh;
    // An empty mesh answers with an inverted box, its maximum below its minimum on each axis. That
    // answer does not stick: the box is right once faces are added.
    EXPECT_EQ(cMesh.BoundingBox(), AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(-1, -1, -1)));

    // One quad, and a fifth vertex far away that no face uses.
    cMesh.SetVertexCount(5);
    cMesh.SetFaceCount(1);
    const Vector aPositions[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 1}, {100, 100, 100}};
    for (unsigned i = 0; i < 5; ++i)
        cMesh.SetVertexPosition(i, aPositions[i]);
    for (unsigned k = 0; k < 4; ++k)
        cMesh.SetQuadIndex(0, k, k);
    // The maximum is put together from several corners: x = 2 and y = 3 from the third, z = 1 from
    // the fourth. The vertex at 100 does not count.
    const AxisAlignedBoundingBox cExpected(Vector(0, 0, 0), Vector(2, 3, 1));
    EXPECT_EQ(cMesh.BoundingBox(), cExpected);

    // Moved vertices do not show until the cache is emptied.
    cMesh.SetVertexPosition(1, Vector(5, 0, 0));
    EXPECT_EQ(cMesh.BoundingBox(), cExpected);
    // Moving a vertex does not empty the cache, so code that does so has to reset the box itself.
    cMesh.m_cBoundingBox.Reset();
    EXPECT_EQ(cMesh.BoundingBox(), AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(5, 3, 1)));

    // Scaling moves every vertex and recomputes the box at once.
    cMesh.Scale(2.0f);
    // Vertex 4 is scaled although no face uses it, and it still stays out of the box, which just
    // doubles from (5, 3, 1) to (10, 6, 2).
    EXPECT_EQ(cMesh.VertexPosition(4), Vector(200, 200, 200));
    EXPECT_EQ(cMesh.BoundingBox(), AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(10, 6, 2)));
}

TEST(XMesh, FreezeKeepsTheFrozenCountAndNotifiesTheRenderers)
{
    ServiceFixture cServices;
    XMesh cMesh;
    FillQuads(cMesh, 2);
    auto *pRenderer = new RecordingRenderer;
    cMesh.AddChild(pRenderer);
    // Index 0 shows that AddChild alone did not enter the renderer in this list.
    ASSERT_EQ(cMesh.m_aRenderers.Add(pRenderer), 0u);

    // One vertex frozen and thawed again: the count goes up and back, each step announced.
    cMesh.SetVertexFreeze(3, 0, 0.5f);
    EXPECT_EQ(cMesh.FrozenVertexCount(), 1u);
    cMesh.SetVertexFreeze(3, 0, 0.75f);
    // Going from one positive value to another leaves the count alone; only a change between zero
    // and positive moves it.
    EXPECT_EQ(cMesh.FrozenVertexCount(), 1u);
    cMesh.SetVertexFreeze(3, 0, 0.0f);
    EXPECT_EQ(cMesh.FrozenVertexCount(), 0u);
    // The version rises by one per announced change, also when the frozen count stays the same.
    EXPECT_EQ(cMesh.MeshVersion(), 3);
    EXPECT_EQ(pRenderer->m_aStateChanges, (std::vector<std::pair<unsigned, unsigned>>(3, {3u, 0u})));

    // The mask setter announces the same way; out-of-range values are clamped.
    cMesh.SetVertexMask(6, 1, 2.0f);
    // 2.0 is above the range and is stored as 1.
    EXPECT_FLOAT_EQ(cMesh.VertexMask(6), 1.0f);
    EXPECT_EQ(cMesh.MeshVersion(), 4);
    EXPECT_EQ(pRenderer->m_aStateChanges.back(), std::make_pair(6u, 1u));

    // All values at once: the count of positive entries, every corner of every face announced.
    pRenderer->m_aStateChanges.clear();
    Store<float> aValues("test freeze");
    aValues.SetItemCount(8);
    for (unsigned i = 0; i < 8; ++i)
        aValues[i] = 0.0f;
    cMesh.SetFreezeValues(aValues);
    // Even a pass that changes no value announces the 8 corners of the two quads.
    EXPECT_EQ(cMesh.FrozenVertexCount(), 0u);
    aValues[5] = 0.5f;
    cMesh.SetFreezeValues(aValues);
    EXPECT_EQ(cMesh.FrozenVertexCount(), 1u);
    // The value is kept in steps of 1/127 and rounded down: 0.5 × 127 = 63.5 becomes 63, so about
    // 0.496 is read back.
    EXPECT_FLOAT_EQ(cMesh.VertexFreeze(5), 63.0f / 127.0f);
    // Two passes of 2 faces × 4 corners. Entry 4 is the first corner of face 1, which is vertex 4.
    ASSERT_EQ(pRenderer->m_aStateChanges.size(), 16u);
    EXPECT_EQ(pRenderer->m_aStateChanges[4], std::make_pair(4u, 1u));
    EXPECT_EQ(cMesh.MeshVersion(), 4 + 16);

    // Too few values: refused before anything changes.
    aValues.SetItemCount(7);
    // One value per vertex is required, and the length is checked before the first write, so the
    // count and version below are unchanged.
    ExpectError([&] { cMesh.SetFreezeValues(aValues); }, QStringLiteral("Freeze values for 7 of 8 vertices"),
                "XMesh::SetFreezeValues");
    EXPECT_EQ(cMesh.FrozenVertexCount(), 1u);
    EXPECT_EQ(cMesh.MeshVersion(), 20);
}

TEST(XMesh, ExternalIndicesDefaultToTheVertexAndAreValidated)
{
    ServiceFixture cServices;
    XMesh cMesh;
    cMesh.SetVertexCount(4);
    EXPECT_EQ(cMesh.VertexExternalIndex(3), 3u);
    // An empty table is valid; its length matters only once it has entries.
    EXPECT_NO_THROW(cMesh.CheckValidity());

    // The first entry sizes the table; the other vertices keep answering themselves.
    cMesh.SetVertexExternalIndex(1, 3);
    EXPECT_EQ(cMesh.m_aExternalIndices.ItemCount(), 4u);
    EXPECT_EQ(cMesh.VertexExternalIndex(1), 3u);
    EXPECT_EQ(cMesh.VertexExternalIndex(2), 2u);
    // Vertices 1 and 3 now both answer 3, so external indices need not be unique.
    EXPECT_NO_THROW(cMesh.CheckValidity());

    // Vertex 4 equals the vertex count and is the first one out of range; the table does not grow
    // past the mesh.
    ExpectError([&] { cMesh.SetVertexExternalIndex(4, 0); },
                QStringLiteral("Vertex 4 out of range for the external vertex ID array"));

    // A vertex added later grows the table on its first entry.
    cMesh.SetVertexCount(5);
    // Adding a vertex does not resize the table, so its 4 entries no longer match the 5 vertices
    // until an entry is set for the new one.
    ExpectError([&] { cMesh.CheckValidity(); }, QStringLiteral("External vertex ID array mismatch"), "XMesh::CheckValidity");
    cMesh.SetVertexExternalIndex(4, 0);
    EXPECT_EQ(cMesh.m_aExternalIndices.ItemCount(), 5u);
    EXPECT_NO_THROW(cMesh.CheckValidity());

    // Written past the setter. With 5 vertices the valid values are 0 to 4, so 5 is the lowest one
    // that counts as corrupt.
    cMesh.m_aExternalIndices[2] = 5;
    ExpectError([&] { cMesh.CheckValidity(); }, QStringLiteral("External vertex ID array corrupt"), "XMesh::CheckValidity");
}

TEST(XMesh, LockAsksTheUnlockerBeforeReleasing)
{
    ServiceFixture cServices;
    // Refuses until m_bAllow is set. It is declared before the mesh, so it outlives the mesh that
    // holds a pointer to it.
    struct Refusing : MeshUnlocker
    {
        bool Unlock(Mesh *) override { return m_bAllow; }
        bool m_bAllow = false;
    } cUnlocker;
    XMesh cMesh;
    EXPECT_TRUE(cMesh.Lock(&cUnlocker));
    EXPECT_TRUE(cMesh.IsLocked());
    // A refusal leaves the lock in place, so a further Lock fails as well.
    EXPECT_FALSE(cMesh.Unlock());
    EXPECT_FALSE(cMesh.Lock(nullptr));
    cUnlocker.m_bAllow = true;
    EXPECT_TRUE(cMesh.Unlock());
    EXPECT_FALSE(cMesh.IsLocked());
}

TEST(XMesh, WholeMeshSelectionAndPolygonCounts)
{
    ServiceFixture cServices;
    XMesh cMesh;
    FillQuads(cMesh, 3);
    cMesh.m_iSelectedFaceCount = 2;
    // The mesh counts as selected only when the selected count reaches the face count: 2 of 3 is
    // not enough.
    EXPECT_FALSE(cMesh.IsSelected());
    cMesh.m_iSelectedFaceCount = 3;
    EXPECT_TRUE(cMesh.IsSelected());

    cMesh.IncreaseCollectionID();
    EXPECT_EQ(cMesh.CollectionID(), 2u);
    // At the wrap the marks of the last round are cleared, so that none matches again.
    cMesh.m_iCollectionID = 0xFFFFFFFFu;
    // This mark equals the current ID. Left alone, it would look current again once the counter
    // came round to the same value.
    cMesh.SetVertexStrokeID(1, 0xFFFFFFFFu);
    cMesh.IncreaseCollectionID();
    // The counter skips 0 at the wrap, because 0 is the value of a cleared mark and would match
    // every vertex.
    EXPECT_EQ(cMesh.CollectionID(), 1u);
    EXPECT_EQ(cMesh.VertexStrokeID(1), 0u);

    // Fake triangles count only on triangle meshes.
    cMesh.SetFakeTriangleCount(1);
    EXPECT_FALSE(cMesh.IsNSided());
    XMesh cTriangles(6, 8, 0, 0, false);
    cTriangles.SetFakeTriangleCount(2);
    // The generic faces are what remains without the fake triangles: 6 − 2 = 4.
    EXPECT_EQ(cTriangles.m_iGenericFaceCount, 4u);
    EXPECT_TRUE(cTriangles.IsNSided());
    cTriangles.SetFakeTriangleCount(6);
    // With all 6 triangles fake no generic face is left, and the mesh is not n-sided.
    EXPECT_FALSE(cTriangles.IsNSided());

    // Setting the face count records it; the fake-triangle count records the present one.
    cTriangles.SetFaceCount(5);
    EXPECT_EQ(cTriangles.m_iRecordedFaceCount, 5u);
    cTriangles.SetFaceCount(8);
    cTriangles.m_iRecordedFaceCount = 0;
    cTriangles.SetFakeTriangleCount(0);
    // The recorded count was zeroed by hand, so the 8 can only come from SetFakeTriangleCount.
    EXPECT_EQ(cTriangles.m_iRecordedFaceCount, 8u);

    cTriangles.SetTCCount(9);
    cTriangles.m_bExpandedTCs = true;
    cTriangles.SetTCCount(4);
    EXPECT_EQ(cTriangles.m_iRecordedTCCount, 4u);
    // A new coordinate count drops the expanded state, also when it lowers the count, here from 9
    // to 4.
    EXPECT_FALSE(cTriangles.m_bExpandedTCs);
}
