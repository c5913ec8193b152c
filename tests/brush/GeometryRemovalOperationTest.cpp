/*
 * These tests drive the undoable removal and replacement of scene geometries, both directly and
 * through the kernel's undo and redo buffers. Each test builds a scene with a crate and a barrel,
 * marks or pairs geometries in an operation, then executes it; executing turns the operation into
 * its own inverse, so a second run puts things back. A stored removal keeps its geometry in a
 * temporary file, so the helpers count such files, total the memory blocks and find geometries by
 * identifier. Identifiers are read before an operation runs, because a geometry that comes back
 * need not be the object that left.
 */
#include "Block.h"
#include "DeleteGeometryOperation.h"
#include "Material.h"
#include "ReplaceGeometryOperation.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "brush/Operations/XReplaceGeometryOperation.h"
#include "foundation/TransformationHooks.h"
#include "foundation/XTransformation.h"
#include "mesh/GeometryTestSupport.h"
#include "scene/SceneOperationsSupport.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The posing plug-in's skeleton binding of a geometry and bone data of a level, known to
// the removal record by class name only.
class SkeletonReferenceStub : public TreeNode
{
    // The macro goes with the static class descriptor defined further down, outside the unnamed
    // namespace.
    KALVEX_DECLARE_CLASS(SkeletonReferenceStub)
};
class MeshBoneDataStub : public TreeNode
{
    KALVEX_DECLARE_CLASS(MeshBoneDataStub)
};

// A geometry of another class than the framework's.
class ForeignGeometry : public Geometry
{
};

// Asks the kernel, not the class descriptor, for an instance of T, so the caller gets whichever
// concrete class the kernel supplies for that interface. Returns null when the instance is not a
// T.
template <class T>
std::unique_ptr<T> Create()
{
    // Owns the instance until the cast has succeeded. If the cast gives null, this pointer still
    // holds the instance and deletes it on return.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(T::StaticClass()));
    auto *pOperation = dynamic_cast<T *>(pNode.get());
    // Ownership moves to the returned pointer only here; without the release, both smart pointers
    // would delete the same object.
    if (pOperation)
        pNode.release();
    return std::unique_ptr<T>(pOperation);
}

// Replays what the redo buffer holds. Both buffers are handed over along with the source, as the
// step has to be recorded again for the next undo.
void Redo(RecordingInterface &cInterface)
{
    detail::UndoBuffers cBuffers{&cInterface.Undo(), &cInterface.Redo()};
    detail::ReplayOperations(cBuffers, cInterface.Redo());
}

/// The removal record's files; the levels keep files of their own there ("tmp<level id>f.tmp" …).
QStringList RemovedGeometryFiles(const TemporaryFolder &cFolder)
{
    // Matches names such as tmp12f.tmp or tmp12vi.tmp, which belong to levels. What remains after
    // the filter is taken to be the removal record's, so a test can expect exactly one file or
    // none.
    static const QRegularExpression s_cLevelFile(QStringLiteral("^tmp\\d+(f|fi|v|vi)\\.tmp$"));
    QStringList aFiles = QDir(cFolder.path()).entryList({QStringLiteral("tmp*.tmp")}, QDir::Files);
    aFiles.removeIf([](const QString &sName) { return s_cLevelFile.match(sName).hasMatch(); });
    return aFiles;
}

// Adds up the sizes of the blocks on the global list. Only differences between two calls mean
// anything, since blocks unrelated to the geometry under test are counted too.
int64_t BlockTotal()
{
    int64_t iTotal = 0;
    for (const Block *p = Block::Head(); p; p = p->Next())
        iTotal += p->Size();
    return iTotal;
}

// Gives null unless the scene returns an XGeometry that really carries this identifier, so a
// lookup that answers with some other geometry counts as absent.
XGeometry *WithID(int iID)
{
    auto *pGeometry = dynamic_cast<XGeometry *>(XScene::GeometryByID(iID));
    return pGeometry && pGeometry->GeometryID() == iID ? pGeometry : nullptr;
}

/// A scene with the material "Skin" and two geometries: "Crate" (placed at (1, 2, 3), with the
/// material, a skeleton binding and bone data on its level) and "Barrel".
struct RemovalFixture : SceneFixture
{
    // The crate gets everything a removal has to deal with: name, material, position and two kinds
    // of attached data. The barrel has only a name, which lets the replacement tests see what it
    // takes over from the crate.
    RemovalFixture()
    {
        m_pSkin = new Material();
        m_pSkin->SetName(QStringLiteral("Skin"));
        m_pScene->AddChild(m_pSkin, false);
        m_pCrate = AddGeometry(Grid(8, 8));
        m_pCrate->SetName(QStringLiteral("Crate"));
        m_pCrate->SetMaterial(m_pSkin);
        dynamic_cast<XTransformation &>(*m_pCrate->Parent()).SetPosition(Vector(1, 2, 3));
        m_pCrate->AddChild(new SkeletonReferenceStub(), false);
        m_pCrate->GetLowestLevel()->AddChild(new MeshBoneDataStub(), false);
        m_pBarrel = AddGeometry(Grid(2, 2));
        m_pBarrel->SetName(QStringLiteral("Barrel"));
    }

    // Plain pointers to the objects first added. Once an operation has stored a removal, the
    // geometry pointers must not be followed; look the geometry up by its identifier instead.
    Material *m_pSkin;
    XGeometry *m_pCrate;
    XGeometry *m_pBarrel;
};

// Lives at namespace scope because the hook is a lambda without captures and can reach no object
// of its own.
int s_iRemovalRedraws = 0;

/// Counts the redraws of the scene's active camera while it lives.
struct RedrawCounter
{
    explicit RedrawCounter(XScene &cScene)
    {
        auto *pCamera = new XCamera();
        cScene.AddCamera(pCamera);
        cScene.SetActiveCamera(pCamera);
        // Reset before the counting hook goes in, so each counter starts from zero whatever an
        // earlier test left behind.
        s_iRemovalRedraws = 0;
        detail::s_cTransformationHooks.m_pRedrawActiveCamera = [](int) { ++s_iRemovalRedraws; };
    }
    // Puts the earlier hook back, so later tests do not count into this variable.
    ~RedrawCounter() { detail::s_cTransformationHooks.m_pRedrawActiveCamera = m_pInstalled; }
    // The default initializer runs before the constructor's body, so this saves the hook that was
    // there before the body replaces it.
    decltype(detail::s_cTransformationHooks.m_pRedrawActiveCamera) m_pInstalled =
        detail::s_cTransformationHooks.m_pRedrawActiveCamera;
};

} // namespace

// The registered name has no "Stub" at the end. A lookup by class name therefore finds these
// stand-alone nodes under the names "SkeletonReference" and, below, "MeshBoneData".
ClassDesc SkeletonReferenceStub::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), "SkeletonReference",
                                            "SkeletonReference", &SkeletonReferenceStub::CreateInstances, INT_MIN, 0);
ClassDesc MeshBoneDataStub::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), "MeshBoneData", "MeshBoneData",
                                       &MeshBoneDataStub::CreateInstances, INT_MIN, 0);

// Checks both ways of making an operation: through the kernel, which answers with the derived
// class, and through the interface's own descriptor, which gives the bare interface.
TEST(GeometryRemovalOperation, InterfacesGiveTheirConcreteClassesAndRefuseTheirOwnOperations)
{
    EXPECT_NE(dynamic_cast<Operations::XDeleteGeometryOperation *>(Create<DeleteGeometryOperation>().get()), nullptr);
    EXPECT_NE(dynamic_cast<Operations::XReplaceGeometryOperation *>(Create<ReplaceGeometryOperation>().get()), nullptr);
    EXPECT_EQ(Operations::XDeleteGeometryOperation::StaticClass()->Parent(0), DeleteGeometryOperation::StaticClass());
    EXPECT_EQ(Operations::XReplaceGeometryOperation::StaticClass()->Parent(0), ReplaceGeometryOperation::StaticClass());

    // Calling the descriptor directly goes round the kernel's choice of class, so these two
    // objects are the interfaces themselves. Their operations report an error that names the
    // method and the class.
    std::unique_ptr<Node> pDelete(DeleteGeometryOperation::StaticClass()->CreateInstances(1));
    std::unique_ptr<Node> pReplace(ReplaceGeometryOperation::StaticClass()->CreateInstances(0));
    ExpectNotOverridden([&] { dynamic_cast<DeleteGeometryOperation &>(*pDelete).MarkForDeletion(nullptr); },
                        "kalvex::DeleteGeometryOperation::MarkForDeletion", "kalvex::DeleteGeometryOperation");
    ExpectNotOverridden([&] { dynamic_cast<ReplaceGeometryOperation &>(*pReplace).SetGeometries(nullptr, nullptr); },
                        "kalvex::ReplaceGeometryOperation::SetGeometries", "kalvex::ReplaceGeometryOperation");
}

TEST(GeometryRemovalOperation, MarkingIgnoresForeignObjectsAndRemovesAGeometryOnce)
{
    RemovalFixture f;
    RedrawCounter cRedraws(*f.m_pScene);
    // On the stack and never added to the scene: marking must turn it away by its class.
    ForeignGeometry cForeign;
    Operations::XDeleteGeometryOperation cOperation;
    cOperation.MarkForDeletion(nullptr);
    cOperation.MarkForDeletion(&cForeign);
    cOperation.MarkForDeletion(f.m_pBarrel);
    cOperation.MarkForDeletion(f.m_pCrate);
    // The barrel is marked a second time. Of the five calls, null and the foreign geometry add
    // nothing and this repeat adds nothing, which leaves two identifiers.
    cOperation.MarkForDeletion(f.m_pBarrel);
    ASSERT_EQ(cOperation.MarkedIDs().ItemCount(), 2u);

    // Execution moves the identifiers from the marked list to the removed list: 2 marked and 0
    // removed become 0 marked and 2 removed.
    EXPECT_TRUE(cOperation.ExecuteAndInvert());
    EXPECT_EQ(f.m_pScene->GeometryCount(), 0u);
    EXPECT_EQ(cOperation.RemovedIDs().ItemCount(), 2u);
    EXPECT_EQ(cOperation.MarkedIDs().ItemCount(), 0u);
    // One refresh and one redraw for the whole run, although two geometries went.
    EXPECT_EQ(f.m_cServices.m_cDialogs.m_iSceneInfoRefreshes, 1);
    EXPECT_EQ(s_iRemovalRedraws, 1);
    // Executed again before it was ever stored, it still holds the geometries and puts them back.
    EXPECT_TRUE(cOperation.ExecuteAndInvert());
    EXPECT_EQ(f.m_pScene->GeometryCount(), 2u);
    EXPECT_EQ(cOperation.MarkedIDs().ItemCount(), 2u);
}

TEST(GeometryRemovalOperation, UndoAndRedoKeepTheGeometryOnlyInItsTemporaryFile)
{
    RemovalFixture f;
    const int iCrateID = f.m_pCrate->GeometryID();
    // Measured while the crate is still in memory, as the baseline for the drop checked after the
    // removal.
    const int64_t iBefore = BlockTotal();
    {
        // The block ends the life of this operation object, so the undo below can rely only on
        // what the buffer stored.
        std::unique_ptr<DeleteGeometryOperation> pDelete = Create<DeleteGeometryOperation>();
        ASSERT_NE(pDelete, nullptr);
        pDelete->MarkForDeletion(f.m_pCrate);
        EXPECT_TRUE(Kernel()->DoOperation(pDelete.get(), false));
    }
    // Stored: the geometry left memory for one owner-only file.
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u);
    // From here on f.m_pCrate no longer refers to a geometry in the scene, which is why the test
    // goes on with the identifier.
    EXPECT_EQ(WithID(iCrateID), nullptr);
    const QStringList aFiles = RemovedGeometryFiles(f.m_cTemp);
    ASSERT_EQ(aFiles.size(), 1);
    const QFileDevice::Permissions eOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masks the permissions with every group and other bit; an empty result means that only the
    // owner has access.
    EXPECT_EQ(QFile::permissions(f.m_cTemp.filePath(aFiles[0])) & eOthers, QFileDevice::Permissions());
    // 8 × 8 grid level: 81 positions alone take 81 × 12 bytes.
    EXPECT_LT(BlockTotal(), iBefore - 81 * 12);

    // Two rounds show that the cycle can be repeated: each undo uses up the file and each redo has
    // to write one again.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        // Emptied first, so the list compared below holds only what this undo activated.
        f.m_cServices.m_cInterface.m_aActiveGeometries.clear();
        Undo(f.m_cServices.m_cInterface);
        // Fetched anew in each round, since the geometry is read back from the file under its old
        // identifier.
        XGeometry *pBack = WithID(iCrateID);
        ASSERT_NE(pBack, nullptr) << iRound;
        EXPECT_EQ(pBack->Name(), QStringLiteral("Crate"));
        // The same material object as before: the geometry is linked again to the scene's "Skin"
        // and does not bring a copy.
        EXPECT_EQ(pBack->Material(), f.m_pSkin);
        const Vector cPosition = dynamic_cast<kalvex::Transformation &>(*pBack->Parent()).Position();
        EXPECT_EQ(cPosition.x, 1.0f);
        EXPECT_EQ(cPosition.z, 3.0f);
        EXPECT_EQ(pBack->GetLowestLevel()->FaceCount(), 64u);
        // The skeleton binding and the bone data were attached before the removal but do not come
        // back with the geometry.
        EXPECT_EQ(pBack->ChildByClass(SkeletonReferenceStub::StaticClass(), 0u), nullptr);
        EXPECT_EQ(pBack->GetLowestLevel()->ChildByClass(MeshBoneDataStub::StaticClass(), 0u), nullptr);
        EXPECT_EQ(f.m_pScene->GeometryCount(), 2u);
        EXPECT_EQ(f.m_cServices.m_cInterface.m_aActiveGeometries, std::vector<Geometry *>{pBack});
        // The file was read back and is gone.
        EXPECT_TRUE(RemovedGeometryFiles(f.m_cTemp).isEmpty());

        // Takes the geometry out once more; the file count goes from 0 back to 1, ready for the
        // next round's undo.
        Redo(f.m_cServices.m_cInterface);
        EXPECT_EQ(WithID(iCrateID), nullptr);
        EXPECT_EQ(RemovedGeometryFiles(f.m_cTemp).size(), 1);
    }
}

TEST(GeometryRemovalOperation, GeometriesThatCannotBeFoundOrReadAreLoggedAndSkipped)
{
    RemovalFixture f;
    // A geometry that went away before the record ran.
    Operations::XDeleteGeometryOperation cRemoval;
    cRemoval.MarkForDeletion(f.m_pBarrel);
    // Has to be read before the geometry is deleted below; the log check needs it afterwards.
    const int iBarrelID = f.m_pBarrel->GeometryID();
    // Takes the barrel out of the scene without destroying it, so the test deletes it itself. The
    // removal record is left with an identifier that matches nothing.
    f.m_pScene->RemoveGeometry(f.m_pBarrel, true);
    delete f.m_pBarrel;
    // A missing geometry is not a failure: execution still succeeds, leaves the removed list empty
    // and writes a log line.
    EXPECT_TRUE(cRemoval.ExecuteAndInvert());
    EXPECT_EQ(cRemoval.RemovedIDs().ItemCount(), 0u);
    EXPECT_TRUE(f.m_cServices.m_cApplication.m_aLog.contains(QStringLiteral("Geometry %1 to remove not found\n").arg(iBarrelID)));

    // Records read back whose files are missing, damaged or not this application's: nothing is
    // added, and the file outside the temporary folder is left alone.
    QFile cDamaged(f.m_cTemp.filePath(QStringLiteral("tmpdamaged.tmp")));
    ASSERT_TRUE(cDamaged.open(QIODevice::WriteOnly));
    cDamaged.write(QByteArray(300, '\x7f'));
    cDamaged.close();
    QTemporaryDir cElsewhere;
    const QString sForeign = cElsewhere.filePath(QStringLiteral("tmpforeign.tmp"));
    QFile cForeign(sForeign);
    ASSERT_TRUE(cForeign.open(QIODevice::WriteOnly));
    cForeign.close();
    for (const QString &sFile : {f.m_cTemp.filePath(QStringLiteral("tmpmissing.tmp")), cDamaged.fileName(), sForeign})
    {
        MemoryStream cRecord;
        // Written by hand as a record that has already removed one geometry, 4321, and names the
        // file that holds it. No geometry of that identifier was ever in this scene.
        cRecord << int32_t(1) << int32_t(4321) << int32_t(0) << sFile;
        cRecord.Rewind();
        Operations::XDeleteGeometryOperation cRead;
        cRead.Serialize(cRecord);
        // Only the crate is left, because the barrel was deleted above. The count stays at 1
        // whichever of the three files the record names.
        EXPECT_EQ(f.m_pScene->GeometryCount(), 1u) << sFile.toStdString();
        EXPECT_TRUE(cRead.ExecuteAndInvert());
        // Both lists end up empty, so the entry is dropped and another run would not try the file
        // again.
        EXPECT_EQ(cRead.MarkedIDs().ItemCount(), 0u);
        EXPECT_EQ(cRead.RemovedIDs().ItemCount(), 0u);
    }
    // The damaged file lay in the temporary folder and is removed even though it could not be
    // read.
    EXPECT_FALSE(QFile::exists(cDamaged.fileName()));
    EXPECT_TRUE(QFile::exists(sForeign));
}

TEST(GeometryRemovalOperation, RecordLayoutNamesGeometriesByIdentifier)
{
    // [removed count][removed ids][marked count][marked ids, 8 bytes each].
    RemovalFixture f;
    Operations::XDeleteGeometryOperation cOperation;
    cOperation.MarkForDeletion(f.m_pCrate);
    cOperation.MarkForDeletion(f.m_pBarrel);
    // The smaller identifier is expected first, whichever geometry has it. As 64-bit values they
    // take 8 bytes each, so the record is 4 + 4 + 8 + 8 = 24 bytes long.
    const int64_t iLow = std::min(f.m_pCrate->GeometryID(), f.m_pBarrel->GeometryID());
    const int64_t iHigh = std::max(f.m_pCrate->GeometryID(), f.m_pBarrel->GeometryID());
    const QByteArray aExpected = Bytes(int32_t(0)) + Bytes(int32_t(2)) + Bytes(iLow) + Bytes(iHigh);
    EXPECT_EQ(Written([&](Stream &s) { cOperation.Serialize(s); }), aExpected);

    MemoryStream cRecord;
    cRecord.m_aBytes = aExpected;
    cRecord.Rewind();
    // A fresh operation that knows the geometries only through the bytes: it finds them by
    // identifier, removes both and then puts both back.
    Operations::XDeleteGeometryOperation cRead;
    cRead.Serialize(cRecord);
    EXPECT_TRUE(cRead.ExecuteAndInvert());
    EXPECT_EQ(f.m_pScene->GeometryCount(), 0u);
    EXPECT_TRUE(cRead.ExecuteAndInvert());
    EXPECT_EQ(f.m_pScene->GeometryCount(), 2u);
}

TEST(GeometryRemovalOperation, ReplacementSwapsTheGeometriesThroughUndoAndRedo)
{
    RemovalFixture f;
    XGeometry *pOld = f.m_pCrate;
    XGeometry *pNew = f.m_pBarrel;
    // Taken before the replacement, after which the pointers can no longer be used to ask for
    // them.
    const int iOldID = pOld->GeometryID(), iNewID = pNew->GeometryID();
    {
        std::unique_ptr<ReplaceGeometryOperation> pReplace = Create<ReplaceGeometryOperation>();
        ASSERT_NE(pReplace, nullptr);
        pReplace->SetGeometries(pOld, pNew);
        EXPECT_TRUE(Kernel()->DoOperation(pReplace.get(), false));
    }
    // Holds for every step: one geometry is in the scene, and it is named "Crate" and wears
    // "Skin". The barrel takes both over when it replaces the crate, and the crate has them again
    // after an undo.
    const auto ExpectOnly = [&](int iPresent, int iAbsent, const char *pStep) {
        XGeometry *pPresent = WithID(iPresent);
        ASSERT_NE(pPresent, nullptr) << pStep;
        EXPECT_EQ(WithID(iAbsent), nullptr) << pStep;
        EXPECT_EQ(pPresent->Name(), QStringLiteral("Crate")) << pStep;
        EXPECT_EQ(pPresent->Material(), f.m_pSkin) << pStep;
        EXPECT_EQ(f.m_pScene->GeometryCount(), 1u) << pStep;
    };
    ExpectOnly(iNewID, iOldID, "replaced");
    // Undo swaps the two and does not return to the starting scene: the crate is back, but the
    // barrel, present before the replacement, is now absent.
    Undo(f.m_cServices.m_cInterface);
    ExpectOnly(iOldID, iNewID, "undone");
    Redo(f.m_cServices.m_cInterface);
    ExpectOnly(iNewID, iOldID, "redone");
    Undo(f.m_cServices.m_cInterface);
    ExpectOnly(iOldID, iNewID, "undone again");
}

TEST(GeometryRemovalOperation, ReplacementCyclesItsStatesAndItsLayoutRoundTrips)
{
    RemovalFixture f;
    const int iOldID = f.m_pCrate->GeometryID(), iNewID = f.m_pBarrel->GeometryID();
    Operations::XReplaceGeometryOperation cOperation;
    cOperation.SetGeometries(f.m_pCrate, f.m_pBarrel);
    EXPECT_EQ(cOperation.State(), 0);
    // [state][old id][new id][name][material reference][removal of old][removal of new].
    const QByteArray aLayout = Written([&](Stream &s) { cOperation.Serialize(s); });
    // Builds the expected bytes field by field, so the layout is checked against something other
    // than the operation's own writing.
    MemoryStream cHand;
    Material *pSkin = f.m_pSkin;
    cHand << int32_t(0) << int32_t(iOldID) << int32_t(iNewID) << QStringLiteral("Crate");
    cHand.WritePointer(pSkin);
    // Two empty removal records, each a removed count of 0 followed by a marked count of 0.
    cHand << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(0);
    EXPECT_EQ(aLayout, cHand.m_aBytes);
    cHand.Rewind();
    Operations::XReplaceGeometryOperation cRead;
    cRead.Serialize(cHand);
    // Reading and writing again must give the same bytes, which shows that no field is lost on the
    // way in.
    EXPECT_EQ(Written([&](Stream &s) { cRead.Serialize(s); }), aLayout);

    // 0 → 1 → 2 → 1 → 2: replaced, undone, replaced, undone.
    const int aStates[] = {1, 2, 1, 2};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(cOperation.ExecuteAndInvert());
        EXPECT_EQ(cOperation.State(), aStates[i]) << i;
        // State 1 means the new geometry is in and the old one out; state 2 is the reverse. State
        // 0 occurs only before the first execution.
        const bool bReplaced = aStates[i] == 1;
        EXPECT_EQ(WithID(iOldID) != nullptr, !bReplaced) << i;
        EXPECT_EQ(WithID(iNewID) != nullptr, bReplaced) << i;
    }
}
