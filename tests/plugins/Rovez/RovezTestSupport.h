#pragma once
// What the posing tests share: a stream that stores a record as a file of the current version
// would hold it (node references as indices), reading hand-built records through the file
// stream, the tree part of a record, and Eigen as the independent reference of the rotations.

#include "Error.h"
#include "Matrix.h"
#include "Stream.h"
#include "Vector.h"
#include "objectmodel/StreamFixtures.h"
#include "objectmodel/XStream.h"

#include <QtCore/QTemporaryDir>

#include <Eigen/Geometry>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kalvex::test {

/// Stores at the current stream version with every class at its own file version. A node
/// reference is a 32-bit index into the table the test gives (-1 for none), as a file of the
/// current version stores it; a node the table lacks fails the test.
class RecordWriter : public Stream
{
public:
    explicit RecordWriter(std::vector<const Node *> aNodes = {}) : m_aNodes(std::move(aNodes)) {}

    bool IsStoring() const override { return true; }
    bool IsOlderThan(int iVersion) const override { return s_iCurrentVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return s_iCurrentVersion > iVersion; }
    int Version() const override { return s_iCurrentVersion; }
    int ClassVersion(const ClassDesc *pClass) const override { return pClass->FileVersion(); }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    void WritePointer(Node *pNode) override
    {
        int32_t iIndex = -1;
        if (pNode)
        {
            const auto it = std::find(m_aNodes.begin(), m_aNodes.end(), pNode);
            EXPECT_NE(it, m_aNodes.end()) << "a reference to a node the test did not list";
            iIndex = it == m_aNodes.end() ? -2 : int32_t(it - m_aNodes.begin());
        }
        Write(&iIndex, sizeof(iIndex));
    }

    QByteArray m_aBytes;

private:
    std::vector<const Node *> m_aNodes;
};

/// The tree-node part of a record at the current version: name, empty display name, no added
/// attributes, four links to nothing, not locked, visible.
inline QByteArray TreePart(const QString &sName)
{
    ByteWriter cOut;
    cOut.Bytes(NodePart(sName, QString(), 2)).I32(-1).I32(-1).I32(-1).I32(-1).U8(0).U8(1);
    return cOut.Data();
}

/// The outcome of reading one hand-built record.
struct ReadOutcome
{
    bool m_bRaised = false;     ///< an Error came out of the read
    bool m_bRestIntact = false; ///< the word after the record was read next
};

/// Reads the record into the node from a file of the current version whose class table lists
/// the classes with the versions given ("Node" 2 and "TreeNode" 0 are always listed). Node
/// references in the record must be -1.
inline ReadOutcome ReadRecord(Node &cNode, const QByteArray &aRecord, const std::vector<std::pair<QString, int32_t>> &aClasses)
{
    constexpr int32_t iSentinel = 0x5EA1ED;
    Fixture cFile;
    cFile.m_aClasses = {{QStringLiteral("Node"), 2}, {QStringLiteral("TreeNode"), 0}};
    cFile.m_aClasses.insert(cFile.m_aClasses.end(), aClasses.begin(), aClasses.end());
    cFile.m_aOwnerData = ByteWriter().Bytes(aRecord).I32(iSentinel).Data();
    QTemporaryDir cFolder;
    const QString sPath = cFolder.filePath(QStringLiteral("record.kvx"));
    EXPECT_TRUE(SaveBytes(sPath, cFile.Build()));
    ReadOutcome cOutcome;
    XStream cStream;
    try
    {
        cStream.Open(sPath, false);
        cNode.Serialize(cStream);
        cOutcome.m_bRestIntact = cStream.ReadInt() == iSentinel;
    }
    catch (Error *pError)
    {
        cOutcome.m_bRaised = true;
        pError->Discard();
    }
    return cOutcome;
}

/// Sixteen floats of a matrix, row by row.
inline ByteWriter &Floats(ByteWriter &cOut, const Matrix &cM)
{
    for (int i = 0; i < 16; ++i)
        cOut.F32(static_cast<const float *>(cM)[i]);
    return cOut;
}

/// Sixteen distinct elements from the offset on, so that a record shows every one.
inline Matrix SampleMatrix(float fOffset)
{
    Matrix m;
    for (int i = 0; i < 16; ++i)
        static_cast<float *>(m)[i] = fOffset + float(i);
    return m;
}

inline Matrix Identity()
{
    return Matrix().SetIdentity();
}

/// Scales along the three axes.
inline Matrix Scaling(float fX, float fY, float fZ)
{
    Matrix m = Identity();
    m(0, 0) = fX;
    m(1, 1) = fY;
    m(2, 2) = fZ;
    return m;
}

inline Matrix Translation(float x, float y, float z)
{
    Matrix m = Identity();
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

inline void ExpectMatrixNear(const Matrix &a, const Matrix &b, float fTolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(a(r, k), b(r, k), fTolerance) << "element " << r << ", " << k;
}

inline Eigen::Vector3f ToEigen(const Vector &v)
{
    return {v.x, v.y, v.z};
}

inline void ExpectNear(const Vector &cActual, const Eigen::Vector3f &cExpected, float fTolerance)
{
    EXPECT_NEAR(cActual.x, cExpected.x(), fTolerance);
    EXPECT_NEAR(cActual.y, cExpected.y(), fTolerance);
    EXPECT_NEAR(cActual.z, cExpected.z(), fTolerance);
}

inline void ExpectNear(const Vector &cActual, const Vector &cExpected, float fTolerance)
{
    ExpectNear(cActual, ToEigen(cExpected), fTolerance);
}

/// The rigid motion "rotate by q, then translate by t" as a matrix of ours (row vectors,
/// translation in row 3), built from Eigen's rotation matrix (column vectors): our upper 3×3
/// is its transpose.
inline Matrix RigidMatrix(const Eigen::Quaternionf &q, const Eigen::Vector3f &t)
{
    const Eigen::Matrix3f r = q.toRotationMatrix();
    Matrix m;
    m.SetIdentity();
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            m(i, j) = r(j, i);
        m(3, i) = t(i);
    }
    return m;
}

} // namespace kalvex::test
