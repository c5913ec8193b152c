// The Sendlink data node: its initial state, its bytes after the tree node's data, older
// versions without flags, flag bytes other than 0 and 1, and a round trip through a scene file.
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "Matrix.h"
#include "TreeNode.h"
#include "mesh/GeometryTestSupport.h"
#include "support/ExpectError.h"
#include "objectmodel/XStream.h"
#include "support/ServiceFixture.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kalvex::test::pqxsendlink {

namespace {

/// A matrix whose 16 elements are all different, so that any reordering shows.
Matrix CountingSendlinkMatrix()
{
    Matrix cMatrix;
    // The matrix converts to a pointer to its own floats, so writing through it fills cMatrix in
    // place.
    float *pElements = cMatrix;
    // The elements become 0.5, 1.5 and so on up to 15.5. A float holds each of them exactly, so
    // they can be compared byte for byte later.
    for (int i = 0; i < 16; ++i)
        pElements[i] = 0.5f + float(i);
    return cMatrix;
}

// Gives the 16 floats as 64 raw bytes in memory order. QByteArray copies them, so the result
// outlives a temporary matrix. Comparing these bytes is stricter than comparing floats: 0.0 and
// -0.0 would count as different.
QByteArray SendlinkMatrixBytes(const Matrix &cMatrix)
{
    return QByteArray(reinterpret_cast<const char *>(static_cast<const float *>(cMatrix)), 64);
}

/// The bytes of the node's tree node part alone.
QByteArray SendlinkTreeNodeBytes(kalvex::PqxSendlinkData &cNode, int iClassVersion)
{
    MemoryStream cStream;
    // The version has to be set before Serialize runs, since the layout written can depend on it.
    cStream.m_iClassVersion = iClassVersion;
    // The qualified call bypasses the override in PqxSendlinkData, so neither the matrix nor the
    // flags are written.
    cNode.TreeNode::Serialize(cStream);
    return cStream.m_aBytes;
}

} // namespace

// The fixture has the same name as the node class and hides it in this namespace, which is why the
// tests write kalvex::PqxSendlinkData in full.
class PqxSendlinkData : public ::testing::Test
{
protected:
    ServiceFixture m_cServices;
};

TEST_F(PqxSendlinkData, ANewNodeIsNamedAndHoldsTheIdentityNotZUpAndARootParent)
{
    kalvex::PqxSendlinkData cNode;
    EXPECT_EQ(cNode.Name(), QStringLiteral("PqxSendlinkData"));
    Matrix cIdentity;
    cIdentity.SetIdentity();
    EXPECT_EQ(SendlinkMatrixBytes(cNode.m_cParentMatrix), SendlinkMatrixBytes(cIdentity));
    EXPECT_FALSE(cNode.m_bZUp);
    EXPECT_TRUE(cNode.m_bRootParent);
    // The unique_ptr takes over the instance made through the class descriptor. The cast then
    // shows that the descriptor makes this very class and not a base of it.
    std::unique_ptr<Node> pMade(kalvex::PqxSendlinkData::StaticClass()->CreateInstances(1));
    EXPECT_NE(dynamic_cast<kalvex::PqxSendlinkData *>(pMade.get()), nullptr);
}

TEST_F(PqxSendlinkData, StoresTheMatrixInMemoryOrderThenTwoFlagBytesAndReadsThemBack)
{
    kalvex::PqxSendlinkData cNode;
    cNode.m_cParentMatrix = CountingSendlinkMatrix();
    // Both flags are the opposite of what a new node holds, so a read that left them alone would
    // be noticed.
    cNode.m_bZUp = true;
    cNode.m_bRootParent = false;
    MemoryStream cStream;
    cNode.Serialize(cStream);
    const QByteArray aTreeNode = SendlinkTreeNodeBytes(cNode, MemoryStream::s_iRegistered);
    // The node's own part is 64 bytes of matrix and one byte for each of the two flags, 66 in all.
    ASSERT_EQ(cStream.m_aBytes.size(), aTreeNode.size() + 66);
    EXPECT_EQ(cStream.m_aBytes.left(aTreeNode.size()), aTreeNode);
    // The Z-up flag comes first: 01 for true, then 00 for the root parent flag.
    EXPECT_EQ(cStream.m_aBytes.mid(aTreeNode.size()),
              SendlinkMatrixBytes(CountingSendlinkMatrix()) + QByteArray::fromHex("0100"));

    // Read back, then with the flag bytes edited: any byte but 0 is a set flag.
    struct FlagByteRow
    {
        const char *m_pBytes;
        bool m_bZUp;
        bool m_bRootParent;
    };
    // In "0002" the first byte clears Z-up and the 2 still sets the root parent flag; in "ff00" it
    // is the other way round.
    for (const FlagByteRow &cRow : {FlagByteRow{"0100", true, false}, FlagByteRow{"0002", false, true},
                                    FlagByteRow{"ff00", true, false}})
    {
        SCOPED_TRACE(cRow.m_pBytes);
        MemoryStream cEdited;
        // Only the last two bytes are exchanged; the tree node and matrix bytes stay as written.
        cEdited.m_aBytes = cStream.m_aBytes.left(cStream.m_aBytes.size() - 2) + QByteArray::fromHex(cRow.m_pBytes);
        cEdited.Rewind();
        kalvex::PqxSendlinkData cRead;
        cRead.Serialize(cEdited);
        // The read must end exactly at the last byte, neither leaving bytes over nor stopping
        // early.
        EXPECT_EQ(cEdited.m_iPosition, uint64_t(cEdited.m_aBytes.size()));
        EXPECT_EQ(SendlinkMatrixBytes(cRead.m_cParentMatrix), SendlinkMatrixBytes(CountingSendlinkMatrix()));
        EXPECT_EQ(cRead.m_bZUp, cRow.m_bZUp);
        EXPECT_EQ(cRead.m_bRootParent, cRow.m_bRootParent);
    }
}

TEST_F(PqxSendlinkData, AFileOfClassVersionZeroHoldsTheMatrixAloneAndTheFlagsKeepTheirDefaults)
{
    kalvex::PqxSendlinkData cRead;
    MemoryStream cStream;
    cStream.m_iClassVersion = 0;
    // The input is put together by hand: a tree node part written at version 0, then 64 matrix
    // bytes and nothing for the flags. A read that still expected flags would run past the end.
    cStream.m_aBytes = SendlinkTreeNodeBytes(cRead, 0) + SendlinkMatrixBytes(CountingSendlinkMatrix());
    cStream.Rewind();
    // The two flags are given different values, so a read that set both alike would fail one of
    // the checks below.
    cRead.m_bZUp = false;
    cRead.m_bRootParent = true;
    cRead.Serialize(cStream);
    EXPECT_EQ(cStream.m_iPosition, uint64_t(cStream.m_aBytes.size()));
    EXPECT_EQ(SendlinkMatrixBytes(cRead.m_cParentMatrix), SendlinkMatrixBytes(CountingSendlinkMatrix()));
    EXPECT_FALSE(cRead.m_bZUp);
    EXPECT_TRUE(cRead.m_bRootParent);

    // Writing at version 0 leaves the flags out as well.
    MemoryStream cWritten;
    cWritten.m_iClassVersion = 0;
    cRead.Serialize(cWritten);
    // The node now holds the matrix it has just read, so writing it again must give the input back
    // byte for byte.
    EXPECT_EQ(cWritten.m_aBytes, cStream.m_aBytes);
}

TEST_F(PqxSendlinkData, DataCutShortIsRefusedAndChangesNothing)
{
    kalvex::PqxSendlinkData cStored;
    cStored.m_cParentMatrix = CountingSendlinkMatrix();
    // Z-up is stored as true, unlike the default, so that a partly applied read shows in the
    // checks below.
    cStored.m_bZUp = true;
    MemoryStream cFull;
    cStored.Serialize(cFull);
    // A cut of 1 loses the root parent flag and a cut of 2 loses both flags. A cut of 40 leaves 26
    // of the 66 bytes, which ends inside the seventh float of the matrix.
    for (const int iCut : {1, 2, 40})
    {
        SCOPED_TRACE(iCut);
        MemoryStream cShort;
        cShort.m_aBytes = cFull.m_aBytes.left(cFull.m_aBytes.size() - iCut);
        cShort.Rewind();
        kalvex::PqxSendlinkData cRead;
        // The test stream raises at a read past its end; the file stream reports corruption.
        ExpectError([&] { cRead.Serialize(cShort); }, QStringLiteral("read past the end"));
        // With a cut of 1 the matrix and the Z-up byte are still there to be read, yet the node
        // must keep its initial values. Values may therefore be taken over only once the whole
        // part has been read.
        EXPECT_FALSE(cRead.m_bZUp);
        EXPECT_TRUE(cRead.m_bRootParent);
        Matrix cIdentity;
        cIdentity.SetIdentity();
        EXPECT_EQ(SendlinkMatrixBytes(cRead.m_cParentMatrix), SendlinkMatrixBytes(cIdentity));
    }
}

TEST_F(PqxSendlinkData, ASceneFileGivesBackTheMatrixAndBothFlags)
{
    QTemporaryDir cFolder;
    struct FlagPairRow
    {
        bool m_bZUp;
        bool m_bRootParent;
    };
    for (const FlagPairRow &cRow : {FlagPairRow{false, false}, FlagPairRow{false, true}, FlagPairRow{true, false},
                                    FlagPairRow{true, true}})
    {
        SCOPED_TRACE(testing::Message() << cRow.m_bZUp << cRow.m_bRootParent);
        const QString sFile = cFolder.filePath(QStringLiteral("sendlink%1%2.kvx").arg(cRow.m_bZUp).arg(cRow.m_bRootParent));
        {
            // This block ends the writing stream and the original tree before the file is opened
            // again, so what is checked below can only come from the file.
            TreeNode cGeometry;
            auto *pData = new kalvex::PqxSendlinkData;
            pData->m_cParentMatrix = CountingSendlinkMatrix();
            pData->m_bZUp = cRow.m_bZUp;
            pData->m_bRootParent = cRow.m_bRootParent;
            cGeometry.AddChild(pData);
            XStream cStream;
            cStream.Open(sFile, true);
            cStream.WritePointer(&cGeometry);
            // A failed close ends the test here instead of showing up later as a confusing read
            // error.
            ASSERT_TRUE(cStream.Close());
        }
        XStream cStream;
        cStream.Open(sFile, false);
        // The test owns the tree it reads. The cast gives null if the root is not a TreeNode, and
        // the next check then stops the test before the pointer is used.
        std::unique_ptr<TreeNode> pGeometry(dynamic_cast<TreeNode *>(cStream.ReadPointer()));
        ASSERT_NE(pGeometry, nullptr);
        // The file must record version 1 for the class, the layout with flags; version 0 would
        // hold the matrix alone.
        EXPECT_EQ(cStream.ClassVersion(kalvex::PqxSendlinkData::StaticClass()), 1);
        // This pointer is only borrowed: the node belongs to the tree held by pGeometry.
        auto *pData = dynamic_cast<kalvex::PqxSendlinkData *>(
            pGeometry->ChildByClass(kalvex::PqxSendlinkData::StaticClass(), false));
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(pData->Name(), QStringLiteral("PqxSendlinkData"));
        EXPECT_EQ(SendlinkMatrixBytes(pData->m_cParentMatrix), SendlinkMatrixBytes(CountingSendlinkMatrix()));
        EXPECT_EQ(pData->m_bZUp, cRow.m_bZUp);
        EXPECT_EQ(pData->m_bRootParent, cRow.m_bRootParent);
    }
}

} // namespace kalvex::test::pqxsendlink
