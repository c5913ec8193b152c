/*
 * Checks how a skeleton reference numbers itself, follows the geometry it hangs under, derives the
 * transforms between skeleton and mesh, reports broken links and is stored in a stream. Posed
 * builds two separate trees, a skeleton under one placement and a geometry with its reference
 * under another, for the tests that need a linked scene. After a placement is changed,
 * UpdateTransformationStatus has to run before the reference's matrices are compared. The stream
 * test writes its expected bytes by hand and then reads those same bytes, so writer and reader are
 * held to one layout.
 */
#include "RovezTestSupport.h"

#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A skeleton under a placement and a geometry under another, with its reference linked.
struct Posed
{
    // Only the skeleton and geometry links are set by hand; the placement and active level are
    // left for the reference to pick up from the tree. The geometry is also entered in the
    // skeleton's own list, because CheckValidity wants the link to hold from both sides.
    Posed()
    {
        m_pSkeletonPlacement->AddChild(m_pSkeleton);
        m_pSkeletonPlacement->SetPosition(Vector(0, 1, 0));
        m_pPlacement->AddChild(m_pGeometry);
        m_pGeometry->AddLevel(MakeLevel(Grid(2, 2)).release(), false);
        m_pGeometry->AddChild(m_pReference);
        m_pReference->m_pSkeleton = m_pSkeleton;
        m_pReference->m_pGeometry = m_pGeometry;
        m_pSkeleton->m_aSkeletonGeometries.append(m_pGeometry);
    }
    // Only the two roots are deleted, so every node added below them must belong to its tree and
    // must not be deleted by a test.
    ~Posed()
    {
        delete m_pPlacement;
        delete m_pSkeletonPlacement;
    }
    Posed(const Posed &) = delete;
    Posed &operator=(const Posed &) = delete;

    // Declared first, so the services exist before the nodes below are created and outlive the
    // trees that the destructor deletes.
    ServiceFixture m_cServices;
    XTransformation *m_pSkeletonPlacement = new XTransformation();
    Skeleton *m_pSkeleton = new Skeleton();
    XTransformation *m_pPlacement = new XTransformation();
    XGeometry *m_pGeometry = new XGeometry();
    SkeletonReference *m_pReference = new SkeletonReference();
};

} // namespace

TEST(SkeletonReference, IdentifiersCountFromZeroAndCopiesKeepTheirs)
{
    // The first reference of this program is made here: every test of the program runs in one
    // process, so the numbering is checked relative to the counter.
    const int iFirst = SkeletonReference::s_iNextNumber;
    SkeletonReference cA, cB;
    EXPECT_EQ(cA.StringID(), QStringLiteral("SkeletonReference_%1").arg(iFirst));
    EXPECT_EQ(cB.StringID(), QStringLiteral("SkeletonReference_%1").arg(iFirst + 1));
    cA.SetLastModifiedLevelIndex(2);
    // Copying takes no new number: with the counter at 7 beforehand, cA is 7, cB is 8, the copy is
    // 7 again, and the counter ends at 9.
    const SkeletonReference cCopy(cA);
    EXPECT_EQ(cCopy.StringID(), cA.StringID());
    EXPECT_EQ(cCopy.LastModifiedLevelIndex(), 2);
    EXPECT_EQ(SkeletonReference::s_iNextNumber, iFirst + 2);
    EXPECT_EQ(cB.LastModifiedLevelIndex(), -1);
    // Reached through the node alone, as code that does not link the plug-in does.
    const Node &cNode = cA;
    const Attribute *pLink = cNode.AttributeByID(QStringLiteral("Skeleton"));
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->Type(), Attribute::atPointer);
    EXPECT_EQ(pLink->PointerValue(), nullptr);
    EXPECT_EQ(cA.TransformationCount(), 0);
    EXPECT_EQ(cA.Type(), TransformationPalette::ttMatrix);
}

TEST(SkeletonReference, LinkingFollowsThePlacementAndTheActiveLevel)
{
    Posed c;
    EXPECT_EQ(c.m_pReference->m_pPlacement.Value(), c.m_pPlacement);
    EXPECT_EQ(c.m_pReference->m_pActiveLevel.Value(), c.m_pGeometry->ActiveLevel());
    // Checking the source as well as the value shows that the reference is connected to the
    // geometry's attribute and does not merely hold the level that was active when it was linked.
    EXPECT_EQ(c.m_pReference->m_pActiveLevel.Source(), &c.m_pGeometry->m_pActiveLevel);
    // A level made active later reaches the link.
    auto *pFiner = MakeLevel(Grid(2, 2), QStringLiteral("Finer")).release();
    c.m_pGeometry->AddLevel(pFiner, false);
    c.m_pGeometry->SetActiveLevel(pFiner);
    ASSERT_EQ(c.m_pGeometry->ActiveLevel(), pFiner);
    EXPECT_EQ(c.m_pReference->m_pActiveLevel.Value(), pFiner);
    EXPECT_EQ(c.m_pReference->m_pActiveLevel.Source(), &c.m_pGeometry->m_pActiveLevel);
    const Node *pSkeleton = c.m_pSkeleton;
    EXPECT_EQ(c.m_pReference->AttributeByID(QStringLiteral("Skeleton"))->PointerValue(), pSkeleton);
}

TEST(SkeletonReference, TransformationStatus)
{
    Posed c;
    c.m_pPlacement->SetPosition(Vector(3, 0, 0));
    c.m_pPlacement->SetRotation(Vector(0, 0, 90));
    c.m_pReference->UpdateTransformationStatus();
    EXPECT_EQ(c.m_pReference->m_iTransformationStatus, 1);
    // Vectors are rows, so the product applies from left to right: skeleton to world, then world
    // to mesh. The point (1, 2, 3) goes to (1, 3, 3) in the world and lies at (-2, 3, 3) from the
    // mesh placement, whose rotation is then undone.
    const Matrix cM = c.m_pSkeletonPlacement->LocalToWorldMatrix() * c.m_pPlacement->WorldToLocalMatrix();
    EXPECT_EQ(c.m_pReference->m_mSkeletonToMesh, cM);
    // The dual quaternions carry M and its inverse.
    const Vector p(1, 2, 3);
    ExpectNear(c.m_pReference->m_cSkeletonToMesh.Transform(p), p * cM, 1e-5f);
    ExpectNear(c.m_pReference->m_cMeshToSkeleton.Transform(p * cM), p, 1e-5f);
    ExpectNear(p * cM * c.m_pReference->m_mMeshToSkeleton, p, 1e-5f);
    EXPECT_EQ(c.m_pReference->Type(), TransformationPalette::ttDualQuaternion);
    // Taken while the status is 1, to show below that the update for a scaled placement leaves the
    // dual quaternions as they were.
    const DualQuaternion cKept = c.m_pReference->m_cSkeletonToMesh;

    // A scale that differs between axes cannot be held by a rotation and a translation, so the
    // status becomes 2 and the palette type falls back to matrices. Code that reads the dual
    // quaternions in this state gets the earlier pose.
    c.m_pPlacement->SetScale(Vector(1, 2, 1));
    c.m_pReference->UpdateTransformationStatus();
    EXPECT_EQ(c.m_pReference->m_iTransformationStatus, 2);
    EXPECT_EQ(c.m_pReference->Type(), TransformationPalette::ttMatrix);
    EXPECT_EQ(c.m_pReference->m_cSkeletonToMesh.real.x, cKept.real.x) << "the dual quaternions are kept";
    EXPECT_EQ(c.m_pReference->m_cSkeletonToMesh.dual.y, cKept.dual.y);
    const Matrix cScaled = c.m_pSkeletonPlacement->LocalToWorldMatrix() * c.m_pPlacement->WorldToLocalMatrix();
    ExpectNear(p * cScaled * c.m_pReference->m_mMeshToSkeleton, p, 1e-5f);
}

TEST(SkeletonReference, CheckValidityNamesTheProblem)
{
    Posed c;
    EXPECT_NO_THROW(c.m_pReference->CheckValidity());
    auto Expect = [](const SkeletonReference &cReference, const char *pMessage) {
        ExpectError([&] { cReference.CheckValidity(); }, QString::fromLatin1(pMessage), "SkeletonReference::CheckValidity");
    };
    // Declared after the scene, so it is destroyed while the skeleton it is about to point to
    // still exists.
    SkeletonReference cLoose;
    Expect(cLoose, "SkeletonReference with no skeleton");
    // With a skeleton set, the check gets past the first message and stops at the parent, since
    // this reference hangs under no geometry.
    cLoose.m_pSkeleton = c.m_pSkeleton;
    Expect(cLoose, "Bad parent");
    c.m_pSkeleton->m_aSkeletonGeometries.clear();
    Expect(*c.m_pReference, "Can't find geometry in skeleton");
    // Put back so that the next failure can come only from the second reference, which the
    // geometry owns once it is added.
    c.m_pSkeleton->m_aSkeletonGeometries.append(c.m_pGeometry);
    auto *pSecond = new SkeletonReference();
    c.m_pGeometry->AddChild(pSecond);
    Expect(*c.m_pReference, "Found more than one skeleton reference");
}

TEST(SkeletonReferenceStream, WritesVersion3AndReadsVersion2)
{
    SkeletonReference cReference;
    const QString sName = cReference.StringID();
    cReference.SetLastModifiedLevelIndex(4);
    cReference.m_iTransformationStatus = 2;
    cReference.m_mMeshToSkeleton = SampleMatrix(0);
    cReference.m_mSkeletonToMesh = SampleMatrix(20);
    cReference.m_mPreviousPlacement = SampleMatrix(40);
    cReference.m_cMeshToSkeleton = DualQuaternion(Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8));
    cReference.m_cSkeletonToMesh = DualQuaternion(Quaternion(9, 10, 11, 12), Quaternion(13, 14, 15, 16));
    RecordWriter cStream;
    cReference.Serialize(cStream);

    ByteWriter cExpected;
    // The level index comes first, then three unset links as -1, then the status. The
    // mesh-to-skeleton matrix precedes its inverse, and the dual quaternions follow in the same
    // order: 1 to 8, then 9 to 16.
    cExpected.I32(4).I32(-1).I32(-1).I32(-1).I32(2);
    Floats(cExpected, SampleMatrix(0));
    Floats(cExpected, SampleMatrix(20));
    Floats(cExpected, SampleMatrix(40));
    for (int i = 1; i <= 16; ++i)
        cExpected.F32(float(i));
    cExpected.Bytes(TreePart(sName));
    EXPECT_EQ(cStream.m_aBytes.toHex(), cExpected.Data().toHex());

    SkeletonReference cRead;
    const ReadOutcome cOutcome = ReadRecord(cRead, cExpected.Data(), {{QStringLiteral("SkeletonReference"), 3}});
    ASSERT_FALSE(cOutcome.m_bRaised);
    EXPECT_TRUE(cOutcome.m_bRestIntact);
    // The new object was given a number of its own when constructed, so this name can only have
    // come from the record.
    EXPECT_EQ(cRead.StringID(), sName);
    EXPECT_EQ(cRead.LastModifiedLevelIndex(), 4);
    EXPECT_EQ(cRead.m_iTransformationStatus, 2);
    EXPECT_EQ(cRead.m_mSkeletonToMesh, SampleMatrix(20));
    EXPECT_EQ(cRead.m_mPreviousPlacement, SampleMatrix(40));
    // The value 16 is the last of the sixteen floats, so a reader that slipped by a single float
    // would fail here.
    EXPECT_EQ(cRead.m_cSkeletonToMesh.dual.z, 16.0f);

    // Version 2: the level index, the links and the geometry, no status or matrices.
    ByteWriter cOld;
    cOld.I32(6).I32(-1).I32(-1).I32(-1).Bytes(TreePart(QStringLiteral("SkeletonReference_old")));
    SkeletonReference cOlder;
    const ReadOutcome cOldOutcome = ReadRecord(cOlder, cOld.Data(), {{QStringLiteral("SkeletonReference"), 2}});
    ASSERT_FALSE(cOldOutcome.m_bRaised);
    EXPECT_TRUE(cOldOutcome.m_bRestIntact);
    EXPECT_EQ(cOlder.LastModifiedLevelIndex(), 6);
    EXPECT_EQ(cOlder.StringID(), QStringLiteral("SkeletonReference_old"));
    EXPECT_EQ(cOlder.m_iTransformationStatus, 1) << "rigid, as a new reference starts";
    EXPECT_TRUE(cOlder.m_mSkeletonToMesh.IsIdentity());
}
