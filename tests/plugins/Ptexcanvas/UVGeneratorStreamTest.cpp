// The generator's scene record: written and read back, older versions, and records that do
// not fit the stream or the mesh.
#include "PtexcanvasTestSupport.h"

#include "ClassDesc.h"
#include "Stream.h"
#include "objectmodel/StreamFixtures.h"
#include "objectmodel/XStream.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>

#include <map>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A stream over bytes in memory, at the current stream version, with the class versions
/// given; node references are 32-bit indices into a table (-1 for none).
class MemoryStream : public Stream
{
public:
    // The nodes are held as plain pointers and are not deleted here, so they must outlive the
    // stream. Their order gives the stored indices.
    MemoryStream(bool bStoring, std::vector<Node *> aNodes, int iGeneratorVersion = 2)
        : m_bStoring(bStoring), m_aNodes(std::move(aNodes)), m_iGeneratorVersion(iGeneratorVersion)
    {
    }
    bool IsStoring() const override { return m_bStoring; }
    bool IsOlderThan(int iVersion) const override { return s_iCurrentVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return s_iCurrentVersion > iVersion; }
    int Version() const override { return s_iCurrentVersion; }
    int ClassVersion(const ClassDesc *pClass) const override
    {
        // Only the generator's version can be chosen. Other classes report their current one, so
        // an older record differs in the generator's own fields and not in the node or tree part
        // before them.
        return pClass == UVGenerator::StaticClass() ? m_iGeneratorVersion : pClass->FileVersion();
    }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        // A read past the end is cut to the bytes left and the rest of the target is zeroed. With
        // 2 bytes left, a request for 4 returns 2, and m_iAt stops at the end of the data.
        const uint64_t n = std::min<uint64_t>(iSize, uint64_t(m_aBytes.size()) - m_iAt);
        std::memcpy(pData, m_aBytes.constData() + m_iAt, n);
        std::memset(static_cast<char *>(pData) + n, 0, iSize - n);
        m_iAt += n;
        return n;
    }
    void WritePointer(Node *pNode) override
    {
        const auto it = std::find(m_aNodes.begin(), m_aNodes.end(), pNode);
        // Null and a node missing from the table are both written as -1, which ReadPointer turns
        // back into null.
        const int32_t i = pNode && it != m_aNodes.end() ? int32_t(it - m_aNodes.begin()) : -1;
        Write(&i, 4);
    }
    Node *ReadPointer() override
    {
        int32_t i = -1;
        Read(&i, 4);
        return i >= 0 && size_t(i) < m_aNodes.size() ? m_aNodes[size_t(i)] : nullptr;
    }

    // Public, so that a test can hand the bytes of a storing stream to a loading one, or supply a
    // record built by hand.
    QByteArray m_aBytes;
    uint64_t m_iAt = 0;

private:
    bool m_bStoring;
    std::vector<Node *> m_aNodes;
    int m_iGeneratorVersion;
};

/// A generator record of the class version: the tree part names the parent (index 0 of the
/// stream's table, or none), then the fields.
QByteArray Record(int iVersion, bool bParent, const std::vector<UVGenerator::FaceRecord> &aRecords, int32_t iMesh,
                  int32_t iTileSize, int32_t iCount = -1)
{
    ByteWriter c;
    c.Bytes(NodePart(QStringLiteral("UVGenerator"), QString(), 2)).I32(bParent ? 0 : -1).I32(-1).I32(-1).I32(-1).U8(0).U8(1);
    // A count of zero or more replaces the real number of records, which lets a test announce more
    // faces than the record holds.
    c.I32(5).I32(6).I32(2).I32(10).I32(iCount < 0 ? int32_t(aRecords.size()) : iCount);
    for (const auto &r : aRecords)
        c.U8(uint8_t(r.m_iUExponent)).U8(uint8_t(r.m_iVExponent)).I32(r.m_iX).I32(r.m_iY);
    // The mesh reference exists from version 1 and the tile size from version 2, so a version 0
    // record ends with its last face.
    if (iVersion > 0)
        c.I32(iMesh);
    if (iVersion > 1)
        c.I32(iTileSize);
    return c.Data();
}

std::vector<int32_t> Fields(const std::vector<UVGenerator::FaceRecord> &aRecords)
{
    // Four integers per face, in the order U exponent, V exponent, x, y, so that a whole list is
    // compared at once.
    std::vector<int32_t> a;
    for (const auto &r : aRecords)
        a.insert(a.end(), {r.m_iUExponent, r.m_iVExponent, r.m_iX, r.m_iY});
    return a;
}

} // namespace

TEST(UVGeneratorStream, WritesAndReadsItsRecord)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(2, 1)));
    UVGenerator &g = *cLaid.m_pGenerator;
    // 128 and 4 are 2^7 and 2^2, so the bytes expected below hold the exponents 7 and 2.
    g.SetFaceSize(0, 128, 4);
    g.FaceRecords()[1] = UVGenerator::FaceRecord{3, 9, 4100, -7};
    // The smaller tile lowers the largest face exponent to 9, the fourth integer expected below,
    // while the stored border stays 5.
    g.SetUVTileSize(1024);

    MemoryStream cOut(true, {cLaid.m_pMesh.get()});
    g.Serialize(cOut);
    // Five integers, two face records of 1 + 1 + 4 + 4 bytes, the mesh reference and the tile size
    // make 48 bytes. Taking them from the right leaves out the node and tree parts.
    const QByteArray aFields = cOut.m_aBytes.right(4 * 5 + 2 * 10 + 4 + 4);
    EXPECT_EQ(aFields.toHex(), ByteWriter()
                                   .I32(5).I32(6).I32(2).I32(9)
                                   .I32(2).U8(7).U8(2).I32(0).I32(0).U8(3).U8(9).I32(4100).I32(-7)
                                   .I32(0).I32(1024)
                                   .Data()
                                   .toHex());

    // The second mesh has two faces as well, because records for another face count would be
    // dropped on reading.
    std::unique_ptr<XMesh> pOther = MakeXMesh(Grid(2, 1));
    auto *pRead = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
    pOther->AddChild(pRead);
    // Index 0 now stands for the other mesh, so the reference written for the first one must
    // resolve to pOther.
    MemoryStream cIn(false, {pOther.get()});
    cIn.m_aBytes = cOut.m_aBytes;
    pRead->Serialize(cIn);
    EXPECT_EQ(Fields(pRead->FaceRecords()), Fields(g.FaceRecords()));
    EXPECT_EQ(pRead->BleedBorder(), 5u);
    EXPECT_EQ(pRead->MaxFaceExponent(), 9);
    EXPECT_EQ(pRead->UVTileSize(), 1024u);
    EXPECT_EQ(pRead->m_pMesh.Value(), pOther.get());
}

TEST(UVGeneratorStream, OlderVersionsAndRecordsThatDoNotFit)
{
    const std::vector<UVGenerator::FaceRecord> aTwo = {{6, 7, 10, 20}, {8, 5, 30, 40}};
    struct Case
    {
        const char *m_pWhat;
        int m_iVersion;
        std::vector<UVGenerator::FaceRecord> m_aRecords;
        int32_t m_iMesh; ///< stored reference: 0 the mesh, -1 none
        bool m_bMeshAfter;
        unsigned m_iTileAfter;
        size_t m_iRecordsAfter;
    };
    // The preferred tile size is 4096 and the stored one 512, so the result tells which source was
    // used. In the version 1 case the stored reference of -1 must replace the link that AddChild
    // has already made.
    const Case aCases[] = {
        {"version 0 attaches to its parent mesh", 0, aTwo, -1, true, 4096, 2},
        {"version 1 restores the mesh, keeps the preferred tile size", 1, aTwo, -1, false, 4096, 2},
        {"version 2 restores both", 2, aTwo, 0, true, 512, 2},
        {"records for another face count are dropped", 2, {aTwo[0]}, 0, true, 512, 0},
    };
    for (const Case &c : aCases)
    {
        PtexcanvasSettings cSettings;
        LogCapture cLog;
        cSettings.SetTileSize(4096);
        std::unique_ptr<XMesh> pMesh = MakeXMesh(Grid(2, 1));
        // Starts at 2 so that a case can show whether the status is kept or falls to 0 when the
        // records are dropped.
        pMesh->SetPtexcanvasStatus(2);
        auto *pRead = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        pMesh->AddChild(pRead);
        // The stream and the record must be given the same version, or the reader would look for
        // fields that were not written.
        MemoryStream cIn(false, {pMesh.get()}, c.m_iVersion);
        cIn.m_aBytes = Record(c.m_iVersion, true, c.m_aRecords, c.m_iMesh, 512);
        pRead->Serialize(cIn);
        // The whole record must be consumed even when its faces are dropped, since whatever
        // follows in a stream would otherwise be read from the wrong place.
        EXPECT_EQ(cIn.m_iAt, uint64_t(cIn.m_aBytes.size())) << c.m_pWhat;
        EXPECT_EQ(pRead->m_pMesh.Value() == pMesh.get(), c.m_bMeshAfter) << c.m_pWhat;
        EXPECT_EQ(pRead->UVTileSize(), c.m_iTileAfter) << c.m_pWhat;
        EXPECT_EQ(pRead->FaceRecords().size(), c.m_iRecordsAfter) << c.m_pWhat;
        EXPECT_EQ(pMesh->PtexcanvasStatus(), c.m_iRecordsAfter ? 2u : 0u) << c.m_pWhat;
        if (!c.m_iRecordsAfter)
        {
            // Without records a size query answers 1 for each edge instead of indexing the empty
            // list.
            EXPECT_EQ(pRead->FaceSize(1), (UVGeneratorNode::DimData4{{1, 1, 1, 1}})) << c.m_pWhat;
        }
        EXPECT_EQ(cLog.Text().count(QStringLiteral("discarded")), c.m_iRecordsAfter ? 0 : 1) << c.m_pWhat;
    }
}

TEST(UVGeneratorStream, ACountBeyondTheFileIsCorruption)
{
    PtexcanvasSettings cSettings;
    Fixture cFile;
    cFile.m_aClasses = {{QStringLiteral("Node"), 2}, {QStringLiteral("TreeNode"), 0}, {QStringLiteral("UVGenerator"), 2}};
    // One face record follows a count of 100000000, which at 10 bytes each would need about 1 GB
    // of data.
    cFile.m_aOwnerData = Record(2, false, {{6, 6, 0, 0}}, -1, 2048, 100000000);
    QTemporaryDir cFolder;
    const QString sPath = cFolder.filePath(QStringLiteral("record.kvx"));
    ASSERT_TRUE(SaveBytes(sPath, cFile.Build()));
    XStream cStream;
    cStream.Open(sPath, false);
    std::unique_ptr<UVGenerator> pRead(dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1)));
    EXPECT_TRUE(RaisedGeneralError([&] { pRead->Serialize(cStream); }));
    // Capacity is checked rather than size: a list that was enlarged and then cleared would have
    // size 0 but still hold the memory. The count has to be refused before storage is set aside
    // for it.
    EXPECT_LT(pRead->FaceRecords().capacity(), 1000u);
}
