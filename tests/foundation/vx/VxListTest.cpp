// The circular list of vx: removals by identity, the bin merge sort, splices and assignment.
#include "VxTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using vxtest::ElementCounts;
using vxtest::ListPayload;
using vxtest::TaggedInt64;

// The element counters are static and shared by all tests, so each test starts by resetting them.
// A test that initialises further lists must destroy them itself before it ends, or the check for
// live elements in TearDown fails.
struct VxListFixture : ::testing::Test
{
    void SetUp() override
    {
        ElementCounts::Reset();
        m_cList.Init(&vxtest::TaggedListType);
    }
    void TearDown() override
    {
        // Destroy comes before the count, since the elements still in the list are live until
        // then.
        m_cList.Destroy();
        EXPECT_EQ(ElementCounts::Live(), 0);
    }

    // Appends the values, tagged with their position.
    void AddTagged(const std::vector<int64_t> &aValues)
    {
        for (int64_t iValue : aValues)
        {
            const TaggedInt64 cPayload{iValue, m_iNextTag++};
            m_cList.AddBackCopy(&cPayload);
        }
    }

    vx::List m_cList;
    // Numbering carries on over several AddTagged calls. A test that refills the list and wants
    // tags from 0 again has to reset this itself.
    int64_t m_iNextTag = 0;
};

// Besides returning the value and tag pairs, this checks the list's structure, so every comparison
// made through it or through ListTagsForTest also verifies the backward links and the stored
// count.
std::vector<std::pair<int64_t, int64_t>> ListContentsForTest(const vx::List &cList)
{
    std::vector<std::pair<int64_t, int64_t>> aContents;
    for (vx::ListNode *pNode = cList.First(); pNode != cList.End(); pNode = pNode->m_pNext)
        aContents.emplace_back(ListPayload(cList, pNode).m_iValue, ListPayload(cList, pNode).m_iTag);
    // Walking backwards meets the same nodes.
    size_t iBack = aContents.size();
    for (vx::ListNode *pNode = cList.Last(); pNode != cList.End(); pNode = pNode->m_pPrev)
        EXPECT_EQ(ListPayload(cList, pNode).m_iTag, aContents[--iBack].second);
    // Zero here means that the backward walk met as many nodes as the forward one.
    EXPECT_EQ(iBack, 0u);
    EXPECT_EQ(size_t(cList.Count()), aContents.size());
    return aContents;
}

std::vector<int64_t> ListTagsForTest(const vx::List &cList)
{
    std::vector<int64_t> aTags;
    for (const auto &[iValue, iTag] : ListContentsForTest(cList))
        aTags.push_back(iTag);
    return aTags;
}

// Tags are left out of the comparison, so elements count as equal while the tags still tell which
// of them survived.
bool TaggedValuesEqualForTest(const void *pFirst, const void *pSecond)
{
    return static_cast<const TaggedInt64 *>(pFirst)->m_iValue == static_cast<const TaggedInt64 *>(pSecond)->m_iValue;
}

TEST_F(VxListFixture, RemoveNeighboursKeepsTheLastOfEachRun)
{
    AddTagged({1, 1, 2, 2, 2, 3});
    m_cList.RemoveNeighbours(TaggedValuesEqualForTest);
    // The second 1 (tag 1), the third 2 (tag 4) and the 3 (tag 5).
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{1, 4, 5}));
    // Six elements were made, and those with tags 0, 2 and 3 must each have been destroyed once.
    EXPECT_EQ(ElementCounts::Live(), 3);
}

// The search includes the start node itself and returns End() when nothing matches, also when it
// is called with End(). The user data counts the calls.
vx::ListNode *FindEvenValueForTest(vx::ListNode *pStart, vx::List *pList, void *pUserData)
{
    ++*static_cast<int *>(pUserData);
    for (; pStart != pList->End(); pStart = pStart->m_pNext)
        if (ListPayload(*pList, pStart).m_iValue % 2 == 0)
            return pStart;
    return pStart;
}

TEST_F(VxListFixture, RemoveMatchingSearchesOnFromEachSuccessor)
{
    AddTagged({2, 4, 5, 6, 7, 8});
    int iCalls = 0;
    // The searches find 2, 4, 6 and 8. As 8 is the last node, its successor is End(), and the
    // fifth call starts there and returns at once. The values 5 and 7 stay, with tags 2 and 4.
    m_cList.RemoveMatching(FindEvenValueForTest, &iCalls);
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(iCalls, 5);   // four finds and the one that reached the end
}

TEST_F(VxListFixture, SortIsStableLikeStableSort)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 cRandom(279);
    std::vector<int64_t> aValues(100'000);
    // With 100,000 elements and only 1000 possible values, each value occurs about 100 times, so
    // stability is really put to the test.
    for (int64_t &iValue : aValues)
        iValue = int64_t(cRandom() % 1000);
    AddTagged(aValues);
    // Read after the list is filled, so that only copies made by the sort itself could change it.
    const int64_t iMade = ElementCounts::s_iMade;
    // The merge callback puts the destination's nodes first on equal values. The sort is therefore
    // stable only if it passes the earlier elements as the destination.
    m_cList.Sort(vxtest::MergeTaggedByValue, nullptr);

    std::vector<std::pair<int64_t, int64_t>> aExpected;
    for (size_t i = 0; i < aValues.size(); ++i)
        aExpected.emplace_back(aValues[i], int64_t(i));
    // Only the values are compared, so equal ones keep their input order. The check below compares
    // whole pairs and so the tags as well, which equal the input positions.
    std::stable_sort(aExpected.begin(), aExpected.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    EXPECT_EQ(ListContentsForTest(m_cList), aExpected);
    EXPECT_EQ(ElementCounts::s_iMade, iMade) << "sorting copies nothing";

    // Short lists, the empty one included.
    for (const std::vector<int64_t> &aShort : {std::vector<int64_t>{}, {5}, {2, 1}, {1, 1, 0}})
    {
        m_cList.Clear();
        m_iNextTag = 0;
        AddTagged(aShort);
        m_cList.Sort(vxtest::MergeTaggedByValue, nullptr);
        std::vector<int64_t> aSorted = aShort;
        std::stable_sort(aSorted.begin(), aSorted.end());
        std::vector<int64_t> aGot;
        for (const auto &[iValue, iTag] : ListContentsForTest(m_cList))
            aGot.push_back(iValue);
        EXPECT_EQ(aGot, aSorted);
    }
}

TEST_F(VxListFixture, SplicesRelinkWithoutCopies)
{
    AddTagged({0, 1, 2});
    vx::List cOther;
    // Both lists use the same type record, so a node made by one can be relinked into the other
    // and later destroyed there.
    cOther.Init(&vxtest::TaggedListType);
    for (int64_t iTag = 10; iTag < 15; ++iTag)
    {
        const TaggedInt64 cPayload{iTag, iTag};
        cOther.AddBackCopy(&cPayload);
    }
    // The node's address is kept to show that the splice moves this very node.
    vx::ListNode *pEleven = cOther.First()->m_pNext;
    const int64_t iMade = ElementCounts::s_iMade;

    m_cList.Splice(m_cList.First()->m_pNext, cOther, pEleven);                // 0 11 1 2 | 10 12 13 14
    EXPECT_EQ(m_cList.First()->m_pNext, pEleven);
    // The end of the range is exclusive: 12 and 13 move, while the node of 14, given by Last(),
    // stays behind.
    m_cList.Splice(m_cList.End(), cOther, cOther.First()->m_pNext, cOther.Last());   // 0 11 1 2 12 13 | 10 14
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{0, 11, 1, 2, 12, 13}));
    EXPECT_EQ(ListTagsForTest(cOther), (std::vector<int64_t>{10, 14}));
    m_cList.Splice(m_cList.First(), cOther);                                      // 10 14 0 11 1 2 12 13
    EXPECT_TRUE(cOther.IsEmpty());
    // An emptied list must lead back to its own End(), or a walk over it would not stop.
    EXPECT_EQ(cOther.First(), cOther.End());
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{10, 14, 0, 11, 1, 2, 12, 13}));
    EXPECT_EQ(ElementCounts::s_iMade, iMade);

    // Swapping and reversing move links only, and both lists stay whole.
    m_cList.Swap(cOther);
    EXPECT_TRUE(m_cList.IsEmpty());
    EXPECT_EQ(m_cList.First(), m_cList.End());
    cOther.Reverse();
    EXPECT_EQ(ListTagsForTest(cOther), (std::vector<int64_t>{13, 12, 2, 1, 11, 0, 14, 10}));
    m_cList.Swap(cOther);
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{13, 12, 2, 1, 11, 0, 14, 10}));
    EXPECT_EQ(ElementCounts::s_iMade, iMade);
    // The second swap brought the nodes back to m_cList, so cOther is empty here and TearDown
    // destroys the elements.
    cOther.Destroy();
}

// Node addresses, unlike values, tell a reused node from a newly allocated one.
std::vector<vx::ListNode *> ListNodesForTest(const vx::List &cList)
{
    std::vector<vx::ListNode *> aNodes;
    for (vx::ListNode *pNode = cList.First(); pNode != cList.End(); pNode = pNode->m_pNext)
        aNodes.push_back(pNode);
    return aNodes;
}

// Builds a payload from an array element of two integers, value then tag. It has to count the
// construction itself, because the list's type record counts the destruction later.
void ConstructFromPairForTest(void *pPayload, const void *pElement)
{
    const int64_t *pPair = static_cast<const int64_t *>(pElement);
    *static_cast<TaggedInt64 *>(pPayload) = {pPair[0], pPair[1]};
    ++ElementCounts::s_iMade;
}

TEST_F(VxListFixture, AssignReusesTheExistingNodes)
{
    AddTagged({0, 1, 2, 3, 4});
    const std::vector<vx::ListNode *> aBefore = ListNodesForTest(m_cList);
    vx::List cSource;
    cSource.Init(&vxtest::TaggedListType);
    for (int64_t iTag = 20; iTag < 27; ++iTag)
    {
        const TaggedInt64 cPayload{iTag, iTag};
        cSource.AddBackCopy(&cPayload);
    }

    // Seven into five: the five nodes reused in order, two new ones.
    m_cList.Assign(cSource.First(), cSource.End());
    std::vector<vx::ListNode *> aAfter = ListNodesForTest(m_cList);
    ASSERT_EQ(aAfter.size(), 7u);
    // Only the first five addresses are compared; the size check above makes sure that there are
    // that many.
    EXPECT_TRUE(std::equal(aBefore.begin(), aBefore.end(), aAfter.begin()));
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{20, 21, 22, 23, 24, 25, 26}));

    // Three array elements, 16 bytes apart, into seven: three reused, four freed.
    const int64_t aPairs[3][2] = {{7, 70}, {8, 80}, {9, 90}};
    // The element size is passed in bytes because the range is untyped, and the end pointer lies
    // one past the last element.
    m_cList.AssignArrayRange(aPairs, aPairs + 3, int32_t(sizeof aPairs[0]), ConstructFromPairForTest);
    aAfter = ListNodesForTest(m_cList);
    // A fatal check, since the indices 0 to 2 of aAfter are used further down.
    ASSERT_EQ(aAfter.size(), 3u);
    EXPECT_TRUE(std::equal(aAfter.begin(), aAfter.end(), aBefore.begin()));
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{70, 80, 90}));
    // Three elements in m_cList and seven in cSource. Reusing a node must keep the counts
    // balanced, with the old payload destroyed for each new one made.
    EXPECT_EQ(ElementCounts::Live(), 3 + 7);

    // Copies at both ends, a range inserted in the middle, and a copy of the whole list.
    m_cList.PrependCopies(cSource);
    m_cList.AppendCopies(cSource);
    // 7 in front, the 3 reused nodes and 7 behind.
    EXPECT_EQ(m_cList.Count(), 17);
    // Both erasures stop short of the three original nodes, so 70, 80, 90 remain and the pointers
    // in aAfter stay valid.
    m_cList.Erase(m_cList.First(), aAfter[0]);
    m_cList.Erase(aAfter[2]->m_pNext, m_cList.End());
    // New elements go in before the given node: 70 and 80 land ahead of the old 80, giving 70, 70,
    // 80, 80, 90. The next call appends 20 and 21, its end being the third node of cSource.
    m_cList.InsertArrayRange(aAfter[1], aPairs, aPairs + 2, int32_t(sizeof aPairs[0]), ConstructFromPairForTest);
    m_cList.InsertRange(m_cList.End(), cSource.First(), cSource.First()->m_pNext->m_pNext);
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{70, 70, 80, 80, 90, 20, 21}));
    vx::List cCopy;
    // InitCopy takes the place of Init on a list that has not been set up yet.
    cCopy.InitCopy(m_cList);
    EXPECT_EQ(ListContentsForTest(cCopy), ListContentsForTest(m_cList));
    m_cList.RemoveFirst();
    m_cList.RemoveLast();
    EXPECT_EQ(ListTagsForTest(m_cList), (std::vector<int64_t>{70, 80, 80, 90, 20}));
    // Both extra lists go before TearDown, which expects no live element.
    cCopy.Destroy();
    cSource.Destroy();
}

} // namespace
