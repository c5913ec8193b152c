/*
 * Checks scene edit records in three ways: creation from a numeric code, execution against a small
 * scene, and their serialized bytes. Executing a record applies its stored state and leaves the
 * previous state in the record, so a second execution acts as the undo. The object and
 * transformation tests rely on this by running one record twice and comparing the scene with its
 * start. The layout test executes nothing; it fills records, compares them with bytes built by
 * hand, then reads those bytes into fresh records.
 */
#include "brush/Operations/DeleteFaceOperation.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/HideObjectOperation.h"
#include "brush/Operations/LockObjectOperation.h"
#include "brush/Operations/SceneEditOperationFactory.h"
#include "brush/Operations/SelectAllOperation.h"
#include "brush/Operations/TransformationOperation.h"
#include "foundation/XTransformation.h"
#include "mesh/GeometryTestSupport.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Takes ownership of the created record; the pointer is empty when the factory doesn't know the
// code.
std::unique_ptr<Operations::Operation> RecordOfCode(int iCode)
{
    return std::unique_ptr<Operations::Operation>(Operations::CreateSceneEditOperation(iCode));
}

} // namespace

TEST(SceneEditOperation, FactoryMakesTheSixRecordsByTheirCodes)
{
    for (const int iCode : {9, 10, 11, 15, 20, 29})
    {
        std::unique_ptr<Operations::Operation> pRecord = RecordOfCode(iCode);
        ASSERT_NE(pRecord, nullptr) << iCode;
        EXPECT_EQ(pRecord->TypeCode(), iCode);
    }
    // Several of these sit right beside valid codes, such as 14 and 19 around 15 and 20, so a
    // factory that accepted a range would fail here.
    for (const int iCode : {-1, 0, 13, 14, 19, 28, 30})
        EXPECT_EQ(RecordOfCode(iCode), nullptr) << iCode;
}

TEST(SceneEditOperation, HideAndLockObjectSwapStoredAndCurrentStates)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 2));
    RendererCounts cCounts;
    AttachRenderer(*pGeometry->GetLowestLevel(), cCounts);
    const int iID = pGeometry->GeometryID();
    struct Case
    {
        const char *m_pName;
        std::function<Operations::ObjectStateOperation *()> m_fMake;
        // Reads the state in the same sense as the record stores it: for hiding, true means
        // visible, not hidden.
        std::function<bool()> m_fState;
    };
    const Case aCases[] = {
        {"hide", [] { return new Operations::HideObjectOperation; }, [&] { return pGeometry->Visible(); }},
        {"lock", [] { return new Operations::LockObjectOperation; }, [&] { return pGeometry->Locked(); }},
    };
    for (const Case &c : aCases)
    {
        const bool bBefore = c.m_fState();
        std::unique_ptr<Operations::ObjectStateOperation> pRecord(c.m_fMake());
        pRecord->AddObject(iID, !bBefore);
        // A geometry that is gone by now is skipped.
        pRecord->AddObject(iID + 1000, true);
        // The log is shared by both cases. Without clearing it, the message left by the hide case
        // would satisfy the lock case's check.
        f.m_cServices.m_cApplication.m_aLog.clear();

        // If the state starts as true, the record holds false. The first run makes the geometry
        // false and the record true, and the second run swaps them back. The missing geometry is
        // logged but doesn't turn the result to false.
        EXPECT_TRUE(pRecord->ExecuteAndInvert());
        EXPECT_EQ(c.m_fState(), !bBefore) << c.m_pName;
        EXPECT_EQ(pRecord->States()[0].m_iState != 0, bBefore) << c.m_pName;
        EXPECT_TRUE(f.m_cServices.m_cApplication.m_aLog.contains(QStringLiteral("Geometry %1 not found\n").arg(iID + 1000)));
        EXPECT_TRUE(pRecord->ExecuteAndInvert());
        EXPECT_EQ(c.m_fState(), bBefore) << c.m_pName;
    }
    // Both rebuild the object list; only locking tells the renderers, refreshes the layer lists
    // with true and shows the geometry's properties.
    EXPECT_EQ(f.m_cServices.m_cDialogs.m_iSceneInfoRefreshes, 4);
    // Each case executes its record twice, so an effect common to both counts 2 x 2 = 4, while one
    // that belongs to locking alone counts 2.
    EXPECT_EQ(cCounts.m_iMeshChanges, 2);
    EXPECT_EQ(f.m_cServices.m_cLayerPanels.m_aRefreshFlags, (std::vector<bool>{true, true}));
    EXPECT_EQ(f.m_cServices.m_cDialogs.m_aShownTypes, (QStringList{QStringLiteral("Geometry"), QStringLiteral("Geometry")}));
}

TEST(SceneEditOperation, TransformationRecordPutsThePlacementBackWhenExecutedTwice)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
    auto &cPlace = dynamic_cast<XTransformation &>(*pGeometry->Parent());
    cPlace.SetPosition(Vector(1, 2, 3));
    cPlace.SetRotation(Vector(0, 90, 0));
    cPlace.SetScale(Vector(2, 2, 2));
    const Matrix cStart = cPlace.LocalToWorldMatrix();

    // The constructor takes position, rotation, scale, whereas the serialized form puts scale
    // before rotation.
    Operations::TransformationOperation cRecord(&cPlace, Vector(5, 0, 0), Vector(0, 0, 45), Vector(1, 1, 1));
    EXPECT_GE(cRecord.m_iIndex, 0);
    EXPECT_TRUE(cRecord.ExecuteAndInvert());
    EXPECT_EQ(cPlace.Position().x, 5.0f);
    EXPECT_EQ(cPlace.Rotation().z, 45.0f);
    // The translation lies in the fourth row of the matrix, so (3, 0) is its x part.
    EXPECT_EQ(cPlace.LocalToWorldMatrix()(3, 0), 5.0f);
    // The record now holds the old placement, whose y was 2; the new position has y 0.
    EXPECT_EQ(cRecord.m_cPosition.y, 2.0f);
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aManipulatorUpdates, std::vector<const Transformation *>{&cPlace});

    EXPECT_TRUE(cRecord.ExecuteAndInvert());
    const Matrix cBack = cPlace.LocalToWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(cBack(r, c), cStart(r, c), 1e-5f) << r << "," << c;

    // An index that names no transformation changes nothing.
    cRecord.m_iIndex = 999;
    // The record holds x = 5 again after the second run, so x staying at 1 shows that nothing was
    // applied. The call still returns true.
    EXPECT_TRUE(cRecord.ExecuteAndInvert());
    EXPECT_EQ(cPlace.Position().x, 1.0f);
}

TEST(SceneEditOperation, LayoutsMatchHandBuiltRecordsAndReadBack)
{
    // Records of levels or geometries that do not exist keep their bytes: the lists of a
    // missing level read as empty, so they are written with no faces.
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(2, 1));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    const int32_t iLevel = f.m_pScene->LevelID(pLevel);
    pLevel->m_aFaceVisibility.Add(FaceVisibilityInfo{1, 1, {0, 0, 0}});
    // One visibility entry makes 12 bytes: a count of 1, a 32-bit value of 1, then a byte of 1
    // with three zero bytes. The explicit length 4 is needed because the literal would otherwise
    // end at its first zero.
    const QByteArray aVisibility = Bytes(int32_t(1)) + Bytes(uint32_t(1)) + QByteArray("\x01\0\0\0", 4);

    struct Case
    {
        int m_iCode;
        std::function<void(Operations::Operation &)> m_fFill;
        QByteArray m_aBytes;
    };
    // The expected sizes follow from the parts. An object record with one entry takes count, id
    // and a four-byte state, 12 bytes. A level record takes count, id and the 12 visibility bytes,
    // 20 in all.
    const Case aCases[] = {
        {9, [](Operations::Operation &r) { dynamic_cast<Operations::HideObjectOperation &>(r).AddObject(7, true); },
         Bytes(int32_t(1)) + Bytes(int32_t(7)) + QByteArray("\x01\0\0\0", 4)},
        {15, [](Operations::Operation &r) { dynamic_cast<Operations::LockObjectOperation &>(r).AddObject(-3, false); },
         Bytes(int32_t(1)) + Bytes(int32_t(-3)) + QByteArray(4, '\0')},
        {10, [&](Operations::Operation &r) { dynamic_cast<Operations::HideFaceOperation &>(r).AddLevel(iLevel); },
         Bytes(int32_t(1)) + Bytes(iLevel) + aVisibility},
        {11, [&](Operations::Operation &r) { dynamic_cast<Operations::DeleteFaceOperation &>(r).AddLevel(iLevel); },
         Bytes(int32_t(1)) + Bytes(iLevel) + aVisibility},
        {20,
         [](Operations::Operation &r) {
             // Nine different values make any swap of fields visible: the bytes must run 2, then 1
             // to 9, which fixes the order as index, position, scale, rotation.
             auto &t = dynamic_cast<Operations::TransformationOperation &>(r);
             t.m_iIndex = 2;
             t.m_cPosition = Vector(1, 2, 3);
             t.m_cScale = Vector(4, 5, 6);
             t.m_cRotation = Vector(7, 8, 9);
         },
         Bytes(int32_t(2)) + Bytes(1.0f) + Bytes(2.0f) + Bytes(3.0f) + Bytes(4.0f) + Bytes(5.0f) + Bytes(6.0f) + Bytes(7.0f) +
             Bytes(8.0f) + Bytes(9.0f)},
        {29, [](Operations::Operation &) {}, QByteArray(1, '\x01') + Bytes(int32_t(0))},
    };
    for (const Case &c : aCases)
    {
        std::unique_ptr<Operations::Operation> pRecord = RecordOfCode(c.m_iCode);
        c.m_fFill(*pRecord);
        EXPECT_EQ(Written([&](Stream &s) { pRecord->Serialize(s); }).toHex(), c.m_aBytes.toHex()) << c.m_iCode;
        MemoryStream cStream;
        cStream.m_aBytes = c.m_aBytes;
        // Moves the position back to the start so that reading begins at the first byte.
        cStream.Rewind();
        std::unique_ptr<Operations::Operation> pRead = RecordOfCode(c.m_iCode);
        pRead->Serialize(cStream);
        // Reading must use up the whole layout, neither stopping short nor running past its end.
        EXPECT_EQ(cStream.m_iPosition, uint64_t(c.m_aBytes.size())) << c.m_iCode;
        // Writing the read record again shows that the values were kept, which the stream position
        // alone can't prove.
        EXPECT_EQ(Written([&](Stream &s) { pRead->Serialize(s); }).toHex(), c.m_aBytes.toHex()) << c.m_iCode;
    }
}
