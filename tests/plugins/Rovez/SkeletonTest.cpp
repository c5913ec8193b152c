/*
 * Checks how a skeleton becomes the active one, connects to the kernel, is found or created for a
 * mesh, reports inconsistent links and is saved and loaded. Much of this runs through shared
 * state: the static active skeleton, the kernel's links and the static displayer, which tests
 * clear or restore when they have pointed them at local objects. The stream tests come in two
 * kinds. SkeletonRecord and SkeletonJoint build records by hand to fix the byte layout of each
 * version, and the last test sends a posed joint chain through a real file.
 */
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "Kernel.h"
#include "Rovez/Displayer.h"
#include "Rovez/Pose.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "mesh/XGeometry.h"
#include "support/ExpectError.h"

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

TEST(Skeleton, TheKernelsSkeletonLinkChoosesTheActiveSkeleton)
{
    AttributePointer<Node> &cLink = Kernel()->m_pActiveSkeleton;
    auto pFirst = std::make_unique<Skeleton>();
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pFirst.get());
    auto pSecond = std::make_unique<Skeleton>();
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSecond.get()) << "a new skeleton is the active one";

    // Clearing the link is not a way to deactivate: the skeleton chosen last stays active.
    cLink.SetValue(nullptr, 0);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSecond.get());
    cLink.SetValue(pFirst.get(), 0);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pFirst.get());
    // Also set silently, and to the skeleton it holds already.
    cLink.SetValue(pSecond.get(), Attribute::tfSilent);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSecond.get());
    cLink.SetValue(pSecond.get(), 0);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSecond.get());
    // Creating the third skeleton makes it active while the link still holds the second. Setting
    // the second again does not change the link's value, yet it must switch back, so the watch
    // cannot rely on a change of value.
    auto pThird = std::make_unique<Skeleton>();
    cLink.SetValue(pSecond.get(), 0);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSecond.get());

    // Any other node leaves the choice alone.
    TreeNode cOther;
    cLink.SetValue(&cOther, 0);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSecond.get());
    // The local node goes out of scope at the end of the test, so the link must not go on pointing
    // to it.
    cLink.SetValue(nullptr, 0);

    // The watch is hidden and has no name.
    EXPECT_FALSE(pFirst->m_cSkeletonLinkWatch.Visible());
    EXPECT_TRUE(pFirst->m_cSkeletonLinkWatch.Name().isEmpty());

    cLink.SetValue(pThird.get(), 0);
    // Neither of the two remaining skeletons takes over when the active one is destroyed. Both the
    // static pointer and the kernel's link are cleared, so neither is left dangling.
    pThird.reset();
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, nullptr) << "destroying the active skeleton";
    EXPECT_EQ(cLink.PointerValue(), nullptr);
    pFirst.reset();
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, nullptr);
}

TEST(Skeleton, MembersAndKernelConnections)
{
    // The selection link follows the kernel's selected node, also one chosen before.
    TreeNode cPicked, cPickedLater;
    // Selected before the skeleton exists, so the constructor has to take over the current value
    // and not just wait for the next change.
    Kernel()->m_pSelectedNode.SetValue(&cPicked, 0);
    Skeleton cSkeleton;
    EXPECT_EQ(cSkeleton.m_cSelectionLink.Value(), &cPicked);
    Kernel()->m_pSelectedNode.SetValue(&cPickedLater, 0);
    EXPECT_EQ(cSkeleton.m_cSelectionLink.Value(), &cPickedLater);
    // The kernel outlives the two local nodes, so its selection is cleared before they are
    // destroyed.
    Kernel()->m_pSelectedNode.SetValue(nullptr, 0);
    EXPECT_EQ(cSkeleton.RuntimeClass(), Skeleton::StaticClass());
    EXPECT_TRUE(cSkeleton.IsKindOf(Bone::StaticClass()));
    EXPECT_EQ(cSkeleton.m_eGoToPose.ItemCount(), 1u);
    EXPECT_EQ(cSkeleton.m_eGoToPose.Item(0), QStringLiteral("- No Poses Saved -"));
    EXPECT_EQ(cSkeleton.m_eGoToPose.Value(), 0);
    // The identifier and the visible name are the same text here, so rewording a label also
    // changes the key by which the attribute is found.
    for (const char *pID : {"Save New Pose As...", "Go to Pose:", "Update Pose", "Delete Pose", "Rename Pose"})
    {
        const Attribute *pGate = cSkeleton.AttributeByID(QString::fromLatin1(pID));
        ASSERT_NE(pGate, nullptr) << pID;
        EXPECT_EQ(pGate->Name(), QString::fromLatin1(pID));
        EXPECT_TRUE(pGate->Visible());
    }
    for (const Attribute *pHidden : std::initializer_list<const Attribute *>{
             &cSkeleton.m_eDeleteThis, &cSkeleton.m_sCommandLink, &cSkeleton.m_cSelectionLink})
        EXPECT_FALSE(pHidden->Visible());
    EXPECT_EQ(cSkeleton.m_eDeleteThis.ID(), QStringLiteral("deletethis"));
    EXPECT_EQ(cSkeleton.m_sCommandLink.Source(), &Kernel()->m_sNextCommand);
    EXPECT_EQ(cSkeleton.m_cSelectionLink.Source(), &Kernel()->m_pSelectedNode);
    EXPECT_TRUE(cSkeleton.m_bPosingActive);
    EXPECT_EQ(cSkeleton.TransformationCount(), 1);
    // With posing off the skeleton offers no transformations. It also gives the copy below a value
    // that differs from the default of true, so the copy's false must have been copied.
    cSkeleton.m_bPosingActive = false;
    EXPECT_EQ(cSkeleton.TransformationCount(), 0);
    EXPECT_EQ(cSkeleton.TransformationNode(), nullptr);

    // A copy lists the same joints and has poses of its own.
    cSkeleton.m_aPoses.append(new Pose());
    cSkeleton.m_aPoses[0]->SetName(QStringLiteral("Rest"));
    const Skeleton cCopy(cSkeleton);
    // Joints are compared by address and are shared with the original, whereas each pose is
    // duplicated: a different address with the same name.
    EXPECT_EQ(cCopy.m_aBones, cSkeleton.m_aBones);
    ASSERT_EQ(cCopy.m_aPoses.size(), 1);
    EXPECT_NE(cCopy.m_aPoses[0], cSkeleton.m_aPoses[0]);
    EXPECT_EQ(cCopy.m_aPoses[0]->Name(), QStringLiteral("Rest"));
    EXPECT_FALSE(cCopy.m_bPosingActive);
    EXPECT_EQ(cCopy.m_sCommandLink.Source(), &Kernel()->m_sNextCommand);
}

TEST(Skeleton, ByMeshFindsOrCreatesTheSkeleton)
{
    SceneFixture cScene;
    XGeometry *pFirst = cScene.AddGeometry(Vector(1, 2, 3), Vector(0, 90, 0));
    XGeometry *pSecond = cScene.AddGeometry(Vector(-4, 0, 0), Vector(), Vector(1, 3, 1));
    // Counted after both geometries are in the scene and before any skeleton is made, so the later
    // difference is what ByMesh added. It must be 1 although two geometries get attached.
    const unsigned iSceneChildren = [&] {
        unsigned n = 0;
        for (TreeNode *p = cScene.m_pScene->FirstChild(); p; p = p->NextSibling())
            ++n;
        return n;
    }();

    EXPECT_EQ(Skeleton::ByMesh(nullptr, true), nullptr);
    // With false the call only searches, and must leave no reference and no active skeleton
    // behind.
    EXPECT_EQ(Skeleton::ByMesh(pFirst->LowestLevel(), false), nullptr);
    EXPECT_EQ(ReferenceOf(pFirst), nullptr) << "nothing created";
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, nullptr);

    Skeleton *pSkeleton = Skeleton::ByMesh(pFirst->LowestLevel(), true);
    ASSERT_NE(pSkeleton, nullptr);
    EXPECT_EQ(Skeleton::s_pActiveSkeleton, pSkeleton);
    Transformation *pNode = pSkeleton->TransformationNode();
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->Parent(), cScene.m_pScene);
    // The new skeleton's node takes the placement of the geometry it was created for, which is why
    // the transform between them is the identity and the status is 1.
    EXPECT_EQ(pNode->LocalToWorldMatrix(), pFirst->Transformation()->LocalToWorldMatrix());
    SkeletonReference *pReference = ReferenceOf(pFirst);
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pReference->m_pSkeleton.Value(), pSkeleton);
    EXPECT_EQ(pReference->m_pGeometry, pFirst);
    EXPECT_EQ(pReference->m_pPlacement.Value(), pFirst->Transformation());
    EXPECT_EQ(pReference->m_mPreviousPlacement, pFirst->Transformation()->LocalToWorldMatrix());
    EXPECT_EQ(pReference->m_iTransformationStatus, 1) << "the same placement: identity between them";
    EXPECT_EQ(pSkeleton->m_aSkeletonGeometries, (QVector<Geometry *>{pFirst}));
    EXPECT_EQ(Skeleton::ByMesh(pFirst->LowestLevel(), true), pSkeleton) << "found through the reference";

    // The second geometry joins the active skeleton.
    EXPECT_EQ(Skeleton::ByMesh(pSecond->LowestLevel(), true), pSkeleton);
    EXPECT_EQ(pSkeleton->m_aSkeletonGeometries, (QVector<Geometry *>{pFirst, pSecond}));
    EXPECT_EQ(ReferenceOf(pSecond)->m_iTransformationStatus, 2) << "a non-uniform scale between them";
    unsigned iChildren = 0;
    for (TreeNode *p = cScene.m_pScene->FirstChild(); p; p = p->NextSibling())
        ++iChildren;
    EXPECT_EQ(iChildren, iSceneChildren + 1) << "one transformation node for the skeleton";
    EXPECT_NO_THROW(pSkeleton->CheckValidity());
    EXPECT_NO_THROW(pReference->CheckValidity());
}

TEST(Skeleton, CheckValidityNamesTheFirstProblem)
{
    SceneFixture cScene;
    XGeometry *pGeometry = cScene.AddGeometry(Vector());
    XGeometry *pBare = cScene.AddGeometry(Vector(5, 0, 0));
    Skeleton *pSkeleton = Skeleton::ByMesh(pGeometry->LowestLevel(), true);
    SkeletonReference *pReference = ReferenceOf(pGeometry);
    // Constructing this makes it the active skeleton. The checks are unaffected because they go
    // through pSkeleton directly.
    Skeleton cOther;
    Bone cLoose;

    struct Case
    {
        const char *m_pMessage;
        std::function<void()> m_fBreak;
        std::function<void()> m_fMend;
    };
    // Each case breaks one link and mends exactly that, so the order of the cases does not matter.
    // The bare geometry fails because it has no reference, and the loose joint because it does not
    // belong to this skeleton.
    const Case aCases[] = {
        {"Corrupt skeleton geometry array", [&] { pSkeleton->m_aSkeletonGeometries.append(nullptr); },
         [&] { pSkeleton->m_aSkeletonGeometries.removeLast(); }},
        {"Geometry has bad skeleton reference", [&] { pSkeleton->m_aSkeletonGeometries.append(pBare); },
         [&] { pSkeleton->m_aSkeletonGeometries.removeLast(); }},
        {"SkeletonReference has no skeleton", [&] { pReference->m_pSkeleton = nullptr; },
         [&] { pReference->m_pSkeleton = pSkeleton; }},
        {"SkeletonReference refers to wrong skeleton", [&] { pReference->m_pSkeleton = &cOther; },
         [&] { pReference->m_pSkeleton = pSkeleton; }},
        {"Invalid skeleton in bone in skeleton", [&] { pSkeleton->m_aBones.append(&cLoose); },
         [&] { pSkeleton->m_aBones.removeLast(); }},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pMessage);
        c.m_fBreak();
        ExpectError([&] { pSkeleton->CheckValidity(); }, QString::fromLatin1(c.m_pMessage), "Skeleton::CheckValidity");
        c.m_fMend();
        // Shows that the mend worked, so the next case starts from a valid skeleton. It also
        // confirms that no pointer to the local joint or skeleton is left behind when the test
        // ends.
        EXPECT_NO_THROW(pSkeleton->CheckValidity());
    }
}

namespace {

/// A skeleton record of a class version with no poses: a table of one slot (the skeleton,
/// index 0, or nothing when read back from a hand-built file) and the joint record.
QByteArray SkeletonRecord(int iVersion, const QByteArray &aBone, int32_t iSelf, int32_t iChosen, bool bPosingActive)
{
    // Each version only adds fields before the joint record, which therefore starts at byte 21 in
    // version 2, 26 in version 3, 30 in version 4 and 31 in version 5. The posing switch is stored
    // from version 3 and mirror colouring, written as on, from version 5.
    ByteWriter c;
    c.I32(1).I32(iSelf).I32(0);
    if (iVersion >= 2)
        c.I32(0).U8(0).I32(-1);
    if (iVersion >= 3)
        c.I32(-1).U8(bPosingActive ? 1 : 0);
    if (iVersion >= 4)
        c.I32(iChosen);
    if (iVersion >= 5)
        c.U8(1);
    c.Bytes(aBone);
    return c.Data();
}

/// The joint record of a skeleton at rest in slot 0, the current version.
QByteArray SkeletonJoint(int32_t iSelf)
{
    // The skeleton is itself a joint, so its record ends with one. The eight floats after the two
    // identity matrices are the identity dual quaternion, 1 followed by seven zeros. The argument
    // iSelf is the link back to the owning skeleton: 0 as written, -1 for none when the record is
    // read on its own.
    ByteWriter c;
    c.I32(0);
    Floats(c, Identity());
    Floats(c, Identity());
    c.F32(1).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0);
    c.I32(0).Zeros(24).I32(iSelf).I32(0).I32(0);
    c.Bytes(TreePart(QStringLiteral("Skeleton")));
    c.I32(0).I32(-1).I32(0).U8(0);
    return c.Data();
}

} // namespace

TEST(SkeletonStream, WritesTheCurrentRecordByteForByte)
{
    Skeleton cSkeleton;
    // Set because the hand-built record stores this switch as on. Posing is on by default and
    // needs no setting.
    cSkeleton.m_bMirrorColoring = true;
    // The skeleton is the first object the writer knows, so links to it are written as index 0,
    // which is the 0 passed for iSelf below.
    RecordWriter cStream({&cSkeleton});
    cSkeleton.Serialize(cStream);
    EXPECT_EQ(cStream.m_aBytes.toHex(), SkeletonRecord(5, SkeletonJoint(0), 0, 0, true).toHex());
    EXPECT_EQ(cSkeleton.m_eGoToPose.Value(), 0) << "saving keeps the chosen item";
}

TEST(SkeletonStream, ReadsOlderVersions)
{
    for (int iVersion : {2, 3, 4, 5})
    {
        SCOPED_TRACE(iVersion);
        Skeleton cSkeleton;
        // The list now has two items with the second chosen. A reader that added to the list or
        // kept the choice would fail the checks for one item and value 0.
        cSkeleton.m_eGoToPose.AddItem(QStringLiteral("left over"));
        cSkeleton.m_eGoToPose = 1;
        const QByteArray aRecord = SkeletonRecord(iVersion, SkeletonJoint(-1), -1, 0, false);
        // Only the skeleton's version varies; the joint record inside stays at version 6 in every
        // round.
        const ReadOutcome cOutcome =
            ReadRecord(cSkeleton, aRecord, {{QStringLiteral("Skeleton"), iVersion}, {QStringLiteral("Bone"), 6}});
        ASSERT_FALSE(cOutcome.m_bRaised);
        EXPECT_TRUE(cOutcome.m_bRestIntact);
        EXPECT_EQ(cSkeleton.m_eGoToPose.ItemCount(), 1u);
        EXPECT_EQ(cSkeleton.m_eGoToPose.Item(0), QStringLiteral("- No Poses Saved -"));
        EXPECT_EQ(cSkeleton.m_eGoToPose.Value(), 0);
        // The record stores the switch as off, but version 2 has no such field, so there the
        // constructor's default of on remains.
        EXPECT_EQ(cSkeleton.m_bPosingActive, iVersion < 3) << "stored as off from version 3";
        EXPECT_EQ(cSkeleton.m_bMirrorColoring, iVersion >= 5);
        EXPECT_EQ(cSkeleton.BoneCount(), 1);
        EXPECT_EQ(cSkeleton.Name(), QStringLiteral("Skeleton"));
    }
    // Counts the file cannot hold.
    for (int32_t iAt : {0, 8, 12})
    {
        QByteArray aRecord = SkeletonRecord(5, SkeletonJoint(-1), -1, 0, true);
        // This is 2 to the power of 30. Multiplied by an element size of 4 it wraps to 0 in 32
        // bits, so a reader that checked the byte size in 32-bit arithmetic would let it through.
        const int32_t iHuge = 0x40000000;
        std::memcpy(aRecord.data() + iAt, &iHuge, 4);
        Skeleton cSkeleton;
        EXPECT_TRUE(ReadRecord(cSkeleton, aRecord, {{QStringLiteral("Skeleton"), 5}, {QStringLiteral("Bone"), 6}}).m_bRaised)
            << "count at " << iAt;
    }
}

// Through the file stream: the skeleton, a chain of joints below it, a saved pose, the chosen
// item and the joint display's switch come back as they were.
TEST(SkeletonStream, RoundTripsThroughAFile)
{
    // Swaps in a local displayer for the length of the test. The destructor restores the previous
    // one even when an assertion returns early, and does so before the local displayer itself is
    // destroyed.
    struct DisplayInPlace
    {
        DisplayInPlace() : m_pPrevious(Skeleton::s_pDisplayer) { Skeleton::s_pDisplayer = &m_cDisplay; }
        ~DisplayInPlace() { Skeleton::s_pDisplayer = m_pPrevious; }
        Displayer m_cDisplay;
        Displayer *m_pPrevious;
    } cDisplay;
    cDisplay.m_cDisplay.m_bActive = true;
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("skeleton.kvx"));
    {
        Skeleton cSkeleton;
        // Passing -1 lets the skeleton choose the slot: the skeleton holds 0, so these joints get
        // 1 and 2. The slot does not place a joint in the tree, which is why AddChild is called
        // separately.
        auto *pUpper = new Bone(&cSkeleton, -1);
        auto *pLower = new Bone(&cSkeleton, -1);
        pLower->SetName(QStringLiteral("Wrist"));
        cSkeleton.AddChild(pUpper);
        pUpper->AddChild(pLower);
        pUpper->AddRotation(Vector(0, 1, 0), Vector(0, 0, 1), 0.7f);
        pLower->m_iMirrorIndex = 1;
        auto *pPose = new Pose();
        pPose->SetName(QStringLiteral("Wave"));
        // One matrix per slot: skeleton, upper joint, lower joint. The middle one is taken after
        // the rotation, so it differs from the identity and can be recognised after loading.
        pPose->m_aMatrices = {Identity(), pUpper->Transformation(), Identity()};
        cSkeleton.m_aPoses.append(pPose);
        // The pose was appended directly to the array, so the placeholder item has to be replaced
        // by hand to keep list and poses in step.
        cSkeleton.m_eGoToPose.Clear();
        cSkeleton.m_eGoToPose.AddItem(QStringLiteral("Wave"));
        cSkeleton.m_pSelectedBone = pLower;
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cSkeleton);
        ASSERT_TRUE(cStream.Close());
    }
    // Switched off between saving and loading, so finding it on afterwards proves that the value
    // came from the file. The saved skeleton is already destroyed by now, so none of its objects
    // can stand in for loaded ones.
    cDisplay.m_cDisplay.m_bActive = false;
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Skeleton> pRead(dynamic_cast<Skeleton *>(cStream.ReadPointer()));
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(cDisplay.m_cDisplay.m_bActive);
    ASSERT_EQ(pRead->BoneCount(), 3);
    // Slot 0 must lead to the loaded object itself, so the link stored inside the skeleton's own
    // record has to resolve while that skeleton is still being read.
    EXPECT_EQ(pRead->Bone(0), pRead.get());
    Bone *pUpper = pRead->Bone(1), *pLower = pRead->Bone(2);
    ASSERT_TRUE(pUpper && pLower);
    EXPECT_EQ(pUpper->Parent(), pRead.get());
    EXPECT_EQ(pLower->Parent(), pUpper);
    EXPECT_EQ(pLower->Name(), QStringLiteral("Wrist"));
    EXPECT_EQ(pLower->m_pSkeleton, pRead.get());
    EXPECT_EQ(pLower->m_iMirrorIndex, 1);
    EXPECT_EQ(pUpper->m_iTransformationMode, Bone::tmRigid);
    // Only the upper joint was rotated directly. Equal results with zero tolerance show that the
    // lower joint carries exactly the same movement after loading.
    ExpectNear(pLower->TransformToLive(Vector(1, 1, 0)), pUpper->TransformToLive(Vector(1, 1, 0)), 0.0f);
    EXPECT_EQ(pRead->m_pSelectedBone, pLower);
    ASSERT_EQ(pRead->m_aPoses.size(), 1);
    EXPECT_EQ(pRead->m_aPoses[0]->Name(), QStringLiteral("Wave"));
    EXPECT_EQ(pRead->m_aPoses[0]->m_aMatrices.size(), 3);
    // Compares the stored pose with the loaded joint, which ties two separately saved copies of
    // the same matrix together.
    EXPECT_EQ(pRead->m_aPoses[0]->m_aMatrices[1], pUpper->Transformation());
    EXPECT_EQ(pRead->m_eGoToPose.ItemCount(), 1u);
    EXPECT_EQ(pRead->m_eGoToPose.Item(0), QStringLiteral("Wave"));
}
