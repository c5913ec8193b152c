#include "TreeNode.h"
#include "TreeNodeTestSupport.h"
#include "objectmodel/XStream.h"

#include "StreamTestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// A stream over memory that claims a given file version, so the version gates of a class's
// data can be seen without building a whole container file.
class VersionedMemoryStream : public Stream
{
public:
    explicit VersionedMemoryStream(int iVersion) : m_iVersion(iVersion) {}
    bool IsStoring() const override { return m_bStoring; }
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    int ClassVersion(const ClassDesc *) const override { return -1; }
    int Version() const override { return m_iVersion; }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        const uint64_t iCount = std::min<uint64_t>(iSize, uint64_t(m_aBytes.size() - m_iRead));
        std::memcpy(pData, m_aBytes.constData() + m_iRead, iCount);
        m_iRead += qsizetype(iCount);
        return iCount;
    }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    Node *ReadPointer() override
    {
        ++m_iPointersRead;
        return nullptr;
    }
    void WritePointer(Node *) override { ++m_iPointersWritten; }

    int m_iVersion;
    bool m_bStoring = true;
    QByteArray m_aBytes;
    qsizetype m_iRead = 0;
    int m_iPointersRead = 0;
    int m_iPointersWritten = 0;
};

} // namespace

TEST(TreeNodeStream, TreeRoundTripsWithLinksNamesAndFlags)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath("tree.kvx");
    {
        TreeNode cRoot;
        cRoot.SetName("root");
        TreeNode *pLeft = test::NamedTreeNode("left"), *pRight = test::NamedTreeNode("right"), *pLeaf = test::NamedTreeNode("leaf");
        cRoot.AddChild(pLeft);
        cRoot.AddChild(pRight);
        pLeft->AddChild(pLeaf);
        pRight->SetVisible(false);
        pLeaf->SetLocked(true);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cRoot);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    kalvex::test::NodeSweep cSweep;
    auto *pRoot = dynamic_cast<TreeNode *>(cStream.ReadPointer());
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->Name(), "root");
    TreeNode *pLeft = pRoot->FirstChild();
    ASSERT_NE(pLeft, nullptr);
    TreeNode *pRight = pLeft->NextSibling();
    ASSERT_NE(pRight, nullptr);
    EXPECT_EQ(pLeft->Name(), "left");
    EXPECT_EQ(pRight->Name(), "right");
    EXPECT_EQ(pRight->PrevSibling(), pLeft);
    EXPECT_EQ(pRight->NextSibling(), nullptr);
    ASSERT_NE(pLeft->FirstChild(), nullptr);
    EXPECT_EQ(pLeft->FirstChild()->Name(), "leaf");
    EXPECT_EQ(pLeft->FirstChild()->Parent(), pLeft);
    EXPECT_FALSE(pRight->Visible());
    EXPECT_TRUE(pLeft->FirstChild()->Locked());
    EXPECT_FALSE(pLeft->Locked());
    EXPECT_NO_THROW(pRoot->CheckValidity());
    EXPECT_NO_THROW(pLeft->FirstChild()->CheckValidity());
}

TEST(TreeNodeStream, FlagsAreStoredFromVersion345On)
{
    struct Case { int iVersion; int iFlagBytes; };
    for (const Case &c : {Case{344, 0}, Case{345, 2}, Case{505, 2}})
    {
        TreeNode cNode;
        VersionedMemoryStream cStream(c.iVersion);
        cStream.m_bStoring = true;
        cNode.Serialize(cStream);
        EXPECT_EQ(cStream.m_iPointersWritten, 4) << "parent, first child, previous, next";
        // The node part of a stream without class table is the string ID text (4 bytes, empty).
        EXPECT_EQ(cStream.m_aBytes.size(), 4 + c.iFlagBytes) << c.iVersion;
    }
}

TEST(TreeNodeStream, CyclicLinksInAFileAreCorruptionAndLeaveDeletableNodes)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath("cycle.kvx");
    {
        // Each node is the other's parent and first child: no tree can be like this.
        TreeNode cA, cB;
        cA.m_cParent.SetValue(&cB, Attribute::tfSilent);
        cA.m_cChildren.SetValue(&cB, Attribute::tfSilent);
        cB.m_cParent.SetValue(&cA, Attribute::tfSilent);
        cB.m_cChildren.SetValue(&cA, Attribute::tfSilent);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cA);
        ASSERT_TRUE(cStream.Close());
        TreeNode::CheckLoadedLinks({&cA, &cB});
        EXPECT_EQ(cA.Parent(), nullptr) << "the links are cut so that both can be deleted";
    }
    XStream cStream;
    cStream.Open(sFile, false);
    kalvex::test::NodeSweep cSweep;
    kalvex::test::ExpectError([&] { cStream.ReadPointer(); }, QStringLiteral("Corrupt stream file %1 at %2").arg(sFile).arg(cStream.CurrentPosition()));
    for (const XStream::ContentsEntry &cEntry : cStream.Contents())
        if (auto *pTree = dynamic_cast<TreeNode *>(cEntry.m_pNode))
        {
            EXPECT_EQ(pTree->Parent(), nullptr);
            EXPECT_EQ(pTree->FirstChild(), nullptr);
        }
}
