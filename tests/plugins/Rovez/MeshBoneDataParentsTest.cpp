// The parent weights of a strip whose joints are 1 under the skeleton, 2 and 3 under 1.
#include "RovezScene.h"

#include "app/MainWindowParts.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

QStringList s_aStatus;

/// Records the main window's status line for its lifetime.
struct StatusLine
{
    StatusLine()
    {
        s_aStatus.clear();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
            s_aStatus << QStringLiteral("%1 %2").arg(iType).arg(sText);
        };
    }
    ~StatusLine() { detail::CurrentMainWindowParts().m_pSetStatus = nullptr; }
    StatusLine(const StatusLine &) = delete;
    StatusLine &operator=(const StatusLine &) = delete;
};

const MeshBoneData::ParentWeights *EntryOf(const MeshBoneData &cData, int iBone)
{
    for (const auto &cEntry : cData.m_aParentWeights)
        if (cEntry.m_iBone == iBone)
            return &cEntry;
    return nullptr;
}

void ExpectEntry(const MeshBoneData &cData, int iBone, std::initializer_list<float> aFirst)
{
    SCOPED_TRACE(iBone);
    const MeshBoneData::ParentWeights *pEntry = EntryOf(cData, iBone);
    ASSERT_NE(pEntry, nullptr);
    ASSERT_EQ(pEntry->m_aWeights.size(), qsizetype(cData.VertexCount()));
    int v = 0;
    for (const float f : aFirst)
        EXPECT_NEAR(pEntry->m_aWeights[v++], f, 1e-6f) << "vertex " << v - 1;
}

} // namespace

TEST(MeshBoneDataParents, InitializedForEveryJointsChildrenAndKeptCurrent)
{
    PosedStrip s;
    ASSERT_NE(s.m_pSkeleton, nullptr);
    StatusLine cStatus;
    LogCapture cLog;
    for (unsigned v = 0; v < s.m_pData->VertexCount(); ++v)
        s.At(v) = Record({{2, 1.0f}});
    s.At(0) = Record({{1, 0.2f}, {2, 0.3f}, {3, 0.4f}, {0, 0.1f}});
    s.At(2) = Record({{1, -0.5f}, {2, 1.0f}});

    s.m_pData->InitializeSkeletonParentWeights();
    EXPECT_EQ(s_aStatus, QStringList{QStringLiteral("0 Prepare the data for undo/redo bone creation/deletion...")});
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("It takes ")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral(" msec to initialize the parent weights of all the joints!\n")));
    ASSERT_EQ(s.m_pData->m_aParentWeights.size(), 3);
    // Vertex 0: joint 1's entry is all (1) less its subtree below itself (0.7); joint 2's is
    // joint 1's subtree (0.9) less joint 3's (0.4), joint 3's 0.9 less 0.3. Vertex 2: joint 1
    // holds −0.5, so its parent's share would be negative and is 0.
    ExpectEntry(*s.m_pData, 1, {0.3f, 0.0f, 0.0f});
    ExpectEntry(*s.m_pData, 2, {0.5f, 1.0f, 0.5f});
    ExpectEntry(*s.m_pData, 3, {0.6f, 0.0f, 0.0f});
    // Built once.
    s_aStatus.clear();
    s.m_pData->InitializeSkeletonParentWeights();
    EXPECT_TRUE(s_aStatus.isEmpty());

    // After a change, the entries of the joint's children and of its ancestors' children follow;
    // an entry of another length is left alone.
    s.At(1) = Record({{3, 1.0f}});
    s.m_pData->m_aParentWeights.append(MeshBoneData::ParentWeights{7, {1.0f}});
    s.m_pData->UpdateParentWeights(s.m_pSecond);
    ExpectEntry(*s.m_pData, 2, {0.5f, 0.0f});
    ExpectEntry(*s.m_pData, 3, {0.6f, 1.0f});
    EXPECT_EQ(EntryOf(*s.m_pData, 7)->m_aWeights, QVector<float>{1.0f});

    // Storing: a joint's entry takes the source's own weights, appended when it has none.
    s.m_pData->StoreParentWeights(2, 1);
    ExpectEntry(*s.m_pData, 2, {0.2f, 0.0f, -0.5f});
    s.m_pData->StoreParentWeights(9, 3);
    ExpectEntry(*s.m_pData, 9, {0.4f, 1.0f, 0.0f});
    EXPECT_EQ(s.m_pData->m_aParentWeights.size(), 5);
}

TEST(MeshBoneDataParents, ASkeletonWithoutJointsHasNoneAndSaysNothing)
{
    ServiceFixture cServices;
    Skeleton cSkeleton;
    MeshBoneData cData;
    cData.m_pSkeleton = &cSkeleton;
    cData.m_aVertexData.resize(4);
    StatusLine cStatus;
    LogCapture cLog;
    cData.InitializeSkeletonParentWeights();
    EXPECT_TRUE(cData.m_aParentWeights.isEmpty());
    EXPECT_TRUE(s_aStatus.isEmpty());
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("It takes")));
}
