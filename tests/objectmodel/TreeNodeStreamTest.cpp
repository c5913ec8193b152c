#include "TreeNode.h"
#include "TreeNodeTestSupport.h"
#include "objectmodel/XStream.h"

#include "StreamTestNodes.h"
#include "StreamTestSupport.h"

#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using namespace kalvex;
using kalvex::test::NodeCount;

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

namespace {

/// Writes the root and answers the file's contents table: the entries' positions by node.
QHash<const Node *, int64_t> WriteTree(const QString &sFile, TreeNode &cRoot)
{
    XStream cStream;
    cStream.Open(sFile, true);
    cStream.WritePointer(&cRoot);
    EXPECT_TRUE(cStream.Close());
    QHash<const Node *, int64_t> mPositions;
    for (const XStream::ContentsEntry &cEntry : cStream.Contents())
        mPositions.insert(cEntry.m_pNode, cEntry.m_iPosition);
    return mPositions;
}

} // namespace

// Links no tree can have: the file is refused at the entry at fault, and none of its nodes
// is kept.
TEST(TreeNodeStream, UnsoundLinksAreCorruptionAtTheirEntryAndNothingIsKept)
{
    const struct
    {
        const char *m_pWhat;
        std::function<void(TreeNode &, TreeNode &, TreeNode &)> m_fLink;
        int m_iAtFault; ///< 0 root, 1 first child, 2 second child
    } aCases[] = {
        {"each the other's parent and first child",
         [](TreeNode &r, TreeNode &a, TreeNode &) {
             r.m_cParent.SetValue(&a, Attribute::tfSilent);
             a.m_cChildren.SetValue(&r, Attribute::tfSilent);
         },
         0},
        {"a child naming another parent", [](TreeNode &, TreeNode &a, TreeNode &b) { b.m_cParent.SetValue(&a, Attribute::tfSilent); }, 2},
        {"a previous link that disagrees", [](TreeNode &, TreeNode &, TreeNode &b) { b.m_cPrevious.SetValue(nullptr, Attribute::tfSilent); }, 2},
        {"siblings in a circle",
         [](TreeNode &, TreeNode &a, TreeNode &b) {
             b.m_cNext.SetValue(&a, Attribute::tfSilent);
             a.m_cPrevious.SetValue(&b, Attribute::tfSilent);
         },
         1},
        {"a root with a sibling", [](TreeNode &r, TreeNode &a, TreeNode &) { r.m_cNext.SetValue(&a, Attribute::tfSilent); }, 0},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        QTemporaryDir cDir;
        const QString sFile = cDir.filePath("damaged.kvx");
        int64_t iFaultPosition = -1;
        {
            TreeNode cRoot;
            TreeNode *pA = test::NamedTreeNode("a"), *pB = test::NamedTreeNode("b");
            cRoot.AddChild(pA);
            cRoot.AddChild(pB);
            const TreeNode *aNodes[3] = {&cRoot, pA, pB};
            // The damage is written, then taken back, so that the test's own nodes go soundly.
            QVector<std::array<TreeNode *, 4>> aSaved;
            for (TreeNode *p : {&cRoot, pA, pB})
                aSaved.push_back({p->Parent(), p->FirstChild(), p->PrevSibling(), p->NextSibling()});
            cCase.m_fLink(cRoot, *pA, *pB);
            iFaultPosition = WriteTree(sFile, cRoot).value(aNodes[cCase.m_iAtFault], -1);
            int i = 0;
            for (TreeNode *p : {&cRoot, pA, pB})
            {
                p->m_cParent.SetValue(aSaved[i][0], Attribute::tfSilent);
                p->m_cChildren.SetValue(aSaved[i][1], Attribute::tfSilent);
                p->m_cPrevious.SetValue(aSaved[i][2], Attribute::tfSilent);
                p->m_cNext.SetValue(aSaved[i][3], Attribute::tfSilent);
                ++i;
            }
        }
        XStream cStream;
        const int iNodes = NodeCount();
        cStream.Open(sFile, false);
        kalvex::test::ExpectError([&] { cStream.ReadPointer(); },
                                  QStringLiteral("Corrupt stream file %1 at %2").arg(sFile).arg(iFaultPosition));
        EXPECT_TRUE(cStream.Contents().isEmpty());
        EXPECT_EQ(NodeCount(), iNodes);
    }
}

// A child whose class leaves its tree links out of its record gets them from the list that
// names it: the sound file loads clean, and the tree deletes as one.
TEST(TreeNodeStream, ChildrenThatStoreNoLinksMakeNoFileCorrupt)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath("linkless.kvx");
    {
        // The root's list names the first child only; the stored child, written as a root of
        // its own too, names the first as its previous sibling and the last as its next.
        TreeNode cRoot;
        TreeNode *pStored = test::NamedTreeNode("stored");
        cRoot.AddChild(new kalvex::test::LinklessTreeNode());
        cRoot.AddChild(pStored);
        cRoot.AddChild(new kalvex::test::LinklessTreeNode());
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cRoot);
        cStream.WritePointer(pStored);
        ASSERT_TRUE(cStream.Close());
    }
    const int iNodes = NodeCount();
    {
        XStream cStream;
        cStream.Open(sFile, false);
        EXPECT_TRUE(cStream.ReadContents());
        EXPECT_TRUE(cStream.IsValid());
        std::unique_ptr<TreeNode> pRoot(dynamic_cast<TreeNode *>(cStream.ReadPointer()));
        ASSERT_NE(pRoot, nullptr);
        QStringList aChildren;
        for (TreeNode *pChild = pRoot->FirstChild(); pChild; pChild = pChild->NextSibling())
        {
            aChildren << pChild->RuntimeClass()->Name();
            EXPECT_EQ(pChild->Parent(), pRoot.get());
            EXPECT_NO_THROW(pChild->CheckValidity());
        }
        EXPECT_EQ(aChildren, QStringList({"TestLinklessTreeNode", "TreeNode", "TestLinklessTreeNode"}));
    }
    EXPECT_EQ(NodeCount(), iNodes) << "the root took its children along";
}
