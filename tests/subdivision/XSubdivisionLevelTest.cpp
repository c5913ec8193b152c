/*
 * Checks a subdivision level by itself and in short chains linked by hand: its class registration,
 * default fields, index and links, name and info text, validity checks, copying, and the release
 * of memory on a kernel event. No level here is made by subdividing, so the tests write counts and
 * links straight into the fields and read them back through the public methods. Two helper classes
 * support this: one implements just the interface, to reach its fallback behaviour, and the other
 * records calls to a virtual method.
 */
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

using namespace kalvex;
using kalvex::test::ExpectError;
using kalvex::test::ExpectNotOverridden;

namespace {

// Implements the interface without being the concrete level.
class OtherLevel : public SubdivisionLevel
{
public:
    // Mesh is a virtual base, so the most derived class must construct it itself; the typeQuad
    // given to SubdivisionLevel does not do that here.
    OtherLevel() : Mesh(typeQuad), SubdivisionLevel(typeQuad) {}
    // The class name in this descriptor is the one the "not overridden" errors are expected to
    // report.
    const ClassDesc *RuntimeClass() const override { return &s_cOtherClass; }
    // Lowest priority: never the preferred implementation of the interface.
    static ClassDesc s_cOtherClass;
};
// The low priority matters beyond the test that uses this class: SubdivisionLevel::CreateInstances
// must still yield XSubdivisionLevel objects while this descriptor is registered.
ClassDesc OtherLevel::s_cOtherClass(SubdivisionLevel::StaticClass(), SubdivisionLevel::StaticClass(),
                                    QStringLiteral("OtherLevel"), QStringLiteral("Other Level"), nullptr, INT_MIN, 0);

// Counts the texture-coordinate rebuilds.
class SpyLevel : public XSubdivisionLevel
{
public:
    // Does not call the base method, so no coordinates are built; only the call and its argument
    // are recorded.
    void RecreateUVs(bool bFlag) override
    {
        ++m_iRecreations;
        m_bLastFlag = bFlag;
    }
    int m_iRecreations = 0;
    // Starts as true so that reading false afterwards proves the value came from a call.
    bool m_bLastFlag = true;
};

// Links the levels into a chain, coarsest first.
void Chain(std::initializer_list<XSubdivisionLevel *> aLevels)
{
    XSubdivisionLevel *pPrevious = nullptr;
    // Each neighbouring pair is linked in both directions. For {c0, c1, c2} this joins c0 with c1
    // and c1 with c2; the previous link of c0 and the next link of c2 are left as they were, which
    // is empty for fresh levels.
    for (XSubdivisionLevel *pLevel : aLevels)
    {
        if (pPrevious)
        {
            pLevel->m_pPrevLevel = static_cast<SubdivisionLevel *>(pPrevious);
            pPrevious->m_pNextLevel = static_cast<SubdivisionLevel *>(pLevel);
        }
        pPrevious = pLevel;
    }
}

} // namespace

TEST(XSubdivisionLevel, RegistersTheInterfaceAndTheConcreteLevel)
{
    const ClassDesc *pInterface = ClassDesc::ByName(QStringLiteral("SubdivisionLevel"));
    const ClassDesc *pConcrete = ClassDesc::ByName(QStringLiteral("XSubdivisionLevel"));
    ASSERT_EQ(pInterface, SubdivisionLevel::StaticClass());
    ASSERT_EQ(pConcrete, XSubdivisionLevel::StaticClass());
    EXPECT_EQ(pInterface->DisplayName(), QStringLiteral("Subdivision Level"));
    EXPECT_EQ(pInterface->Parent(0), Mesh::StaticClass());
    EXPECT_EQ(pInterface->Parent(1), nullptr);
    // Both classes show the same display name, so only the class name tells them apart in a
    // lookup.
    EXPECT_EQ(pConcrete->DisplayName(), QStringLiteral("Subdivision Level"));
    EXPECT_EQ(pConcrete->Parent(0), XMesh::StaticClass());
    EXPECT_EQ(pConcrete->Parent(1), SubdivisionLevel::StaticClass());
    for (const ClassDesc *p : {pInterface, pConcrete})
    {
        EXPECT_EQ(p->Version(), 0);
        EXPECT_EQ(p->FileVersion(), 0);
    }

    std::unique_ptr<Node> pOne(pConcrete->CreateInstances(1));
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pOne.get());
    ASSERT_NE(pLevel, nullptr);
    EXPECT_EQ(pLevel->RuntimeClass(), pConcrete);
    EXPECT_TRUE(pLevel->IsKindOf(Mesh::StaticClass()));

    // Asked through the interface, but the objects are of the concrete class. The returned Node
    // pointer addresses the first of three, so it must be converted before indexing: stepping a
    // Node pointer would use the wrong element size.
    Node *pThree = SubdivisionLevel::CreateInstances(3);
    auto *pArray = dynamic_cast<XSubdivisionLevel *>(pThree);
    ASSERT_NE(pArray, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pArray[i].RuntimeClass(), pConcrete);
        EXPECT_EQ(pArray[i].Index(), 0u);
    }
    // The array has to be deleted through its real element type; delete[] through a Node pointer
    // would be undefined behaviour.
    delete[] pArray;
}

TEST(XSubdivisionLevel, StartsWithTheDefaultFields)
{
    const XSubdivisionLevel cLevel;
    EXPECT_EQ(cLevel.Type(), Topology::typeQuad);
    EXPECT_EQ(cLevel.m_vSymmetryAxis, Vector(1, 0, 0));
    EXPECT_EQ(cLevel.m_iAppliedStrokeMark, 1);
    EXPECT_EQ(cLevel.m_iStrokeCounter, 1u);
    EXPECT_FALSE(cLevel.m_bAbsolute);
    EXPECT_FALSE(cLevel.m_bAxisMessageShown);
    EXPECT_TRUE(cLevel.TempFilePrefix().isEmpty());
    EXPECT_EQ(cLevel.m_iVertexBound, 0);
    // The object is const, and the cast selects the non-const accessors. A lone level answers null
    // in both directions.
    EXPECT_EQ(const_cast<XSubdivisionLevel &>(cLevel).PrevLevel(), nullptr);
    EXPECT_EQ(const_cast<XSubdivisionLevel &>(cLevel).NextLevel(), nullptr);
    for (const auto *pLink : {&cLevel.m_pPrevLevel, &cLevel.m_pNextLevel})
    {
        EXPECT_TRUE(pLink->ID().isEmpty());
        EXPECT_FALSE(pLink->Visible());
    }
    EXPECT_EQ(cLevel.m_eLevelMemory.ID(), QStringLiteral("lm"));
    EXPECT_STREQ(cLevel.m_aSymmetryTable.Name(), "geometry symmetry");
    EXPECT_STREQ(cLevel.m_aCCPositions.Name(), "subdiv ccpositions");
    EXPECT_STREQ(cLevel.m_aCalculatedTCs.Name(), "calculated tcs");

    // Five faces, seven vertices and three texture coordinates, with false as the last argument
    // giving triangles. The recorded counts start out equal to the counts passed in.
    const XSubdivisionLevel cTriangles(5, 7, 0, 3, false);
    EXPECT_EQ(cTriangles.Type(), Topology::typeTriangle);
    EXPECT_EQ(cTriangles.FaceCount(), 5u);
    EXPECT_EQ(cTriangles.VertexCount(), 7u);
    EXPECT_EQ(cTriangles.TotalFaceCount(), 5u);
    EXPECT_EQ(cTriangles.m_iRecordedVertexCount, 7u);
    EXPECT_EQ(cTriangles.m_iRecordedTCCount, 3u);
}

TEST(XSubdivisionLevel, AChainAnswersIndicesAndLinks)
{
    XSubdivisionLevel c0, c1, c2;
    Chain({&c0, &c1, &c2});
    c2.m_iRecordedFaceCount = 96; // planned, while no face is present
    EXPECT_EQ(c0.Index(), 0u);
    EXPECT_EQ(c1.Index(), 1u);
    EXPECT_EQ(c2.Index(), 2u);
    EXPECT_EQ(c0.PrevLevel(), nullptr);
    EXPECT_EQ(c2.PrevLevel(), &c1);
    EXPECT_EQ(c0.NextLevel(), &c1);
    EXPECT_EQ(c2.NextLevel(), nullptr); // never creates one
    EXPECT_EQ(c2.NextLevel(false), nullptr);
    EXPECT_EQ(c2.TotalFaceCount(), 96u);
    EXPECT_EQ(c2.FaceCount(), 0u);
    // Through the interface, as plug-ins see it.
    SubdivisionLevel &cInterface = c1;
    EXPECT_EQ(cInterface.NextLevel(), &c2);
    EXPECT_EQ(cInterface.PrevLevel(), &c0);
    EXPECT_EQ(cInterface.Index(), 1u);
}

TEST(XSubdivisionLevel, NameAndInfoDescribeTheLevel)
{
    XSubdivisionLevel c0, c1;
    // c0 is needed only to give c1 the index 1 that appears in its name.
    Chain({&c0, &c1});
    c1.SetName(QStringLiteral("Body"));
    c1.SetFaceCount(96);
    EXPECT_EQ(c1.Name(nullptr), QStringLiteral("Body (level: 1, faces: 96)"));
    EXPECT_EQ(c1.Name(XSubdivisionLevel::StaticClass()), QStringLiteral("Body (level: 1, faces: 96)"));
    EXPECT_EQ(c1.Name(SubdivisionLevel::StaticClass()), QStringLiteral("Body (level: 1, faces: 96)"));
    // Outside the level family: the plain name.
    EXPECT_EQ(c1.Name(Kernel::StaticClass()), QStringLiteral("Body"));
    EXPECT_EQ(c1.Name(Mesh::StaticClass()), QStringLiteral("Body"));

    XSubdivisionLevel cLevel(12, 10, 0, 7, true);
    // The counter is set by hand without hiding a face. Info reports it beside the face count and
    // does not subtract it: 12 faces, not 9.
    cLevel.m_iHiddenFaceCount = 3;
    EXPECT_EQ(cLevel.Info(), QStringLiteral("Faces: 12\tHidden: 3\tVertices:10\tUVs: 7"));
}

TEST(XSubdivisionLevel, OtherImplementationsRaiseForEachOperation)
{
    OtherLevel cOther;
    SubdivisionLevel &c = cOther;
    XSubdivisionLevel cTarget;
    // The calls are wrapped in lambdas because each is expected to raise; made directly, the first
    // would raise before the loop could check it. They capture by reference, so the levels above
    // must outlive the loop.
    const struct
    {
        const char *m_pOperation;
        std::function<void()> m_fCall;
    } aCases[] = {
        {"Index", [&] { c.Index(); }},
        {"TotalFaceCount", [&] { c.TotalFaceCount(); }},
        {"Subdivide", [&] { c.Subdivide(true, true, false); }},
        {"CopyTo", [&] { c.CopyTo(static_cast<SubdivisionLevel *>(&cTarget)); }},
        {"ApplyChanges", [&] { c.ApplyChanges(false); }},
        {"RecreateUVs", [&] { c.RecreateUVs(false); }},
        {"ConvertToRelative", [&] { c.ConvertToRelative(); }},
        {"ConvertToAbsolute", [&] { c.ConvertToAbsolute(); }},
        {"Geometry", [&] { c.Geometry(); }},
    };
    // The expected function name is put together from the table: "Index" becomes
    // "kalvex::SubdivisionLevel::Index".
    for (const auto &cCase : aCases)
        ExpectNotOverridden(cCase.m_fCall, QStringLiteral("kalvex::SubdivisionLevel::%1").arg(QLatin1String(cCase.m_pOperation)),
                            QStringLiteral("OtherLevel"));
    // The links answer none, and the extension point does nothing.
    EXPECT_EQ(c.NextLevel(), nullptr);
    EXPECT_EQ(c.PrevLevel(), nullptr);
    c.CheckLatticer(1, 2);
}

TEST(XSubdivisionLevel, CheckValidityRequiresAnAxisAsSymmetryVector)
{
    const struct
    {
        // Only the three positive unit axes pass. (0, 0, -1) lies on an axis and has length one,
        // yet it is refused, so the sign counts as well.
        Vector m_vAxis;
        bool m_bValid;
    } aCases[] = {
        {Vector(1, 0, 0), true},   {Vector(0, 1, 0), true},  {Vector(0, 0, 1), true},
        {Vector(0, 0, -1), false}, {Vector(0.5f, 0, 0), false}, {Vector(1, 1, 0), false},
    };
    for (const auto &c : aCases)
    {
        XSubdivisionLevel cLevel;
        cLevel.m_vSymmetryAxis = c.m_vAxis;
        if (c.m_bValid)
            EXPECT_NO_THROW(cLevel.CheckValidity());
        else
            ExpectError([&] { cLevel.CheckValidity(); }, QStringLiteral("Symmetry vector corrupt"),
                        "XSubdivisionLevel::CheckValidity", "Subdiv");
    }
    // The mesh's own check comes first.
    XSubdivisionLevel cLevel(0, 2, 0, 0, true);
    // Two faults are set up at once: this axis, and one external index for two vertices. The
    // function named in the error then shows which check ran first.
    cLevel.m_vSymmetryAxis = Vector(0, 0, -1);
    cLevel.m_aExternalIndices.SetItemCount(1);
    try
    {
        cLevel.CheckValidity();
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        // The error is thrown as a pointer, so leaving the handler does not dispose of it. Its
        // function name must be read before Discard.
        EXPECT_STREQ(pError->Function(), "XMesh::CheckValidity");
        pError->Discard();
    }
}

TEST(XSubdivisionLevel, AddingTextureCoordinateIndicesRecreatesTheCoordinatesOnce)
{
    SpyLevel cLevel;
    cLevel.SetFaceCount(2);
    // The component is taken away first so that the next request for it is a real addition.
    cLevel.RemoveFaceComponent(Topology::compTCI);
    cLevel.AddFaceComponent(Topology::compFaceID); // another component: no rebuild
    EXPECT_EQ(cLevel.m_iRecreations, 0);
    cLevel.AddFaceComponent(Topology::compTCI);
    // The component is already present this time, so the count must stay at one.
    cLevel.AddFaceComponent(Topology::compTCI);
    EXPECT_EQ(cLevel.m_iRecreations, 1);
    EXPECT_FALSE(cLevel.m_bLastFlag);
    EXPECT_TRUE(cLevel.FaceComponents() & Topology::compTCI);
    EXPECT_TRUE(cLevel.FaceComponents() & Topology::compFaceID);
}

TEST(XSubdivisionLevel, CopyToCarriesTheLevelCountsBetweenConcreteLevels)
{
    XSubdivisionLevel cSource(3, 8, 0, 2, true);
    // Every count gets a different value, so a copy that mixed up two fields would show.
    cSource.m_iOpenEdgeCount = 11;
    cSource.m_iRecordedFaceCount = 12;
    cSource.m_iRecordedVertexCount = 13;
    cSource.m_iGenericFaceCount = 14;
    cSource.m_iRecordedTCCount = 15;
    cSource.m_iStrokeCounter = 16;
    cSource.m_iHiddenFaceCount = 17;
    // Differs from the default of 1, so a target that still holds 1 shows that the mark is not
    // carried over.
    cSource.m_iAppliedStrokeMark = 5;
    cSource.m_aCCPositions.SetItemCount(8);
    cSource.SetVertexPosition(7, Vector(1, 2, 3));

    // The target gets a level above it so that there is a link to lose: the source has none, and
    // copying its empty link would clear this one.
    XSubdivisionLevel cTarget, cAbove;
    Chain({&cTarget, &cAbove});
    cSource.CopyTo(static_cast<SubdivisionLevel *>(&cTarget));
    EXPECT_EQ(cTarget.FaceCount(), 3u);
    EXPECT_EQ(cTarget.VertexCount(), 8u);
    EXPECT_EQ(cTarget.VertexPosition(7), Vector(1, 2, 3));
    EXPECT_EQ(cTarget.m_iOpenEdgeCount, 11u);
    EXPECT_EQ(cTarget.m_iRecordedFaceCount, 12u);
    EXPECT_EQ(cTarget.m_iRecordedVertexCount, 13u);
    EXPECT_EQ(cTarget.m_iGenericFaceCount, 14u);
    EXPECT_EQ(cTarget.m_iRecordedTCCount, 15u);
    EXPECT_EQ(cTarget.m_iStrokeCounter, 16u);
    EXPECT_EQ(cTarget.m_iHiddenFaceCount, 17u);
    // Level fields and links stay.
    EXPECT_EQ(cTarget.m_iAppliedStrokeMark, 1);
    EXPECT_EQ(cTarget.m_aCCPositions.ItemCount(), 0u);
    EXPECT_EQ(cTarget.NextLevel(), &cAbove);

    // The target is not a concrete level here, so just the mesh data is compared.
    OtherLevel cOther;
    cSource.CopyTo(static_cast<SubdivisionLevel *>(&cOther));
    EXPECT_EQ(cOther.FaceCount(), 3u);
    EXPECT_EQ(cOther.VertexCount(), 8u);
    EXPECT_EQ(cOther.VertexPosition(7), Vector(1, 2, 3));
}

TEST(XSubdivisionLevel, TheKernelsCleanUpReleasesPositionsAndRenderers)
{
    auto pLevel = std::make_unique<XSubdivisionLevel>(0, 4, 0, 0, true);
    pLevel->m_aCCPositions.SetItemCount(4);
    // Four vertices at 24 bytes and four CC positions at 12 make 96 + 48 = 144; after the clean-up
    // only the 96 remain.
    EXPECT_EQ(pLevel->MemoryEstimate(), 4u * 24u + 4u * 12u);
    // The IDs are kept because the renderer pointers must not be used after the clean-up; looking
    // up an ID shows whether the node still exists.
    int aRendererIDs[2];
    for (int &iID : aRendererIDs)
    {
        auto *pRenderer = dynamic_cast<MeshRenderer *>(MeshRenderer::CreateInstances(1));
        ASSERT_NE(pRenderer, nullptr);
        // Each renderer is both a child node and an entry in the level's list, and the clean-up
        // has to empty both.
        pLevel->AddChild(pRenderer);
        pLevel->m_aRenderers.Add(pRenderer);
        iID = pRenderer->ID();
    }
    // Nothing calls the level directly: it must respond to the kernel's event by itself.
    kalvex::Kernel()->m_eMemoryTaskBegin.Trigger();
    EXPECT_EQ(pLevel->m_aCCPositions.ItemCount(), 0u);
    // A capacity of zero shows that the storage was given back, not merely that the item count was
    // reset.
    EXPECT_EQ(pLevel->m_aCCPositions.Capacity(), 0u);
    EXPECT_EQ(pLevel->m_aRenderers.ItemCount(), 0u);
    EXPECT_EQ(pLevel->FirstChild(), nullptr);
    for (int iID : aRendererIDs)
        EXPECT_EQ(Node::ByID(iID), nullptr);
    EXPECT_EQ(pLevel->MemoryEstimate(), 4u * 24u);
}

TEST(XSubdivisionLevel, HasNoOwningGeometryYet)
{
    XSubdivisionLevel cLevel;
    // The concrete level answers null without an owner, whereas the interface's own Geometry
    // raises an error.
    EXPECT_EQ(cLevel.Geometry(), nullptr);
    EXPECT_EQ(cLevel.OwningGeometry(), nullptr);
    EXPECT_EQ(cLevel.FindGeometry(), nullptr);
}
