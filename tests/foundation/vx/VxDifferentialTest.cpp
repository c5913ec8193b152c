// Seeded random operation sequences on the vx containers beside the standard containers doing
// the same, compared after each sequence.
#include "VxTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <map>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using vxtest::ElementCounts;

// Random steps are applied to a vx container and to a standard container at once, and the two must
// end with the same contents. Each test follows one pattern: seed a generator from the sequence
// number, draw operands and an operation, apply it to both sides, compare, then destroy the vx
// container. The helpers turn a container into a vector of plain values, so a mismatch prints
// readably. The shared element counters are reset at the start of a test and must read zero live
// elements at its end, so the Destroy calls have to come before that check.
constexpr int c_iVxSequences = 10'000;
// Each test therefore runs 10,000 times 40, or 400,000 steps. Short sequences keep a failing one
// small enough to replay by hand from its seed.
constexpr int c_iVxStepsPerSequence = 40;

// Copies the elements out by index, so the result compares directly with the model vector. An
// empty array gives an empty vector.
std::vector<int64_t> DifferentialArrayContents(const vx::Array &aArray)
{
    std::vector<int64_t> aValues;
    for (int32_t i = 0; i < aArray.Count(); ++i)
        aValues.push_back(vxtest::ArrayInt64(aArray, i));
    return aValues;
}

TEST(VxDifferential, ArrayAgainstVector)
{
    ElementCounts::Reset();
    // Drawn values lie in 0 to 999, so these negative ones show at once which elements came in
    // through a range.
    const int64_t aOutside[4] = {-1, -2, -3, -4};
    for (int iSequence = 0; iSequence < c_iVxSequences; ++iSequence)
    {
        // The sequence number is the whole seed, so the number in a failure message is enough to
        // repeat that sequence.
        std::mt19937 cRandom{uint32_t(iSequence)};
        auto draw = [&](uint32_t n) { return n ? int32_t(cRandom() % n) : 0; };
        vx::Array aArray;
        aArray.Init(&vxtest::CountedInt64ArrayType);
        std::vector<int64_t> aModel;
        for (int iStep = 0; iStep < c_iVxStepsPerSequence; ++iStep)
        {
            const int64_t iValue = draw(1000);
            // The position runs from 0 to the size inclusive. Inserts may therefore land at the
            // end, while erasing a single element has to exclude that last position first.
            const int32_t iAt = draw(uint32_t(aModel.size() + 1));
            switch (draw(12))
            {
            case 0:
            case 1:
                aArray.AppendCopy(&iValue);
                aModel.push_back(iValue);
                break;
            case 2:
                aArray.InsertCopy(aArray.At(iAt), &iValue);
                aModel.insert(aModel.begin() + iAt, iValue);
                break;
            case 3:
            {
                // A count of 0 is drawn too, so inserting nothing must leave the array as it was.
                const int32_t iCount = draw(5);
                aArray.Insert(aArray.At(iAt), iCount, &iValue);
                aModel.insert(aModel.begin() + iAt, size_t(iCount), iValue);
                break;
            }
            case 4:
            {
                // The count is 0 to 4, so the range can be empty and at most ends just past the
                // four outside values.
                const int32_t iCount = draw(5);
                aArray.InsertRange(aArray.At(iAt), aOutside, aOutside + iCount);
                aModel.insert(aModel.begin() + iAt, aOutside, aOutside + iCount);
                break;
            }
            case 5:
                if (iAt < int32_t(aModel.size()))
                {
                    aArray.Erase(aArray.At(iAt));
                    aModel.erase(aModel.begin() + iAt);
                }
                break;
            case 6:
            {
                // The end is drawn from iAt up to the size. With 10 elements and iAt 7, draw(4)
                // gives 0 to 3, so iLast is 7 to 10; when both are equal the range is empty.
                const int32_t iLast = iAt + draw(uint32_t(aModel.size() - size_t(iAt) + 1));
                aArray.Erase(aArray.At(iAt), aArray.At(iLast));
                aModel.erase(aModel.begin() + iAt, aModel.begin() + iLast);
                break;
            }
            case 7:
                // Both removals need an element to remove, so an empty pair skips the step.
                if (!aModel.empty())
                {
                    aArray.RemoveLast();
                    aModel.pop_back();
                }
                break;
            case 8:
            {
                // A target of 0 to 39 both shrinks and grows the array; on growth the new places
                // are filled with copies of iValue.
                const int32_t iCount = draw(40);
                aArray.Resize(iCount, &iValue);
                aModel.resize(size_t(iCount), iValue);
                break;
            }
            case 9:
                // The array is its own source here, so the elements being copied must survive
                // whatever growth the call causes.
                aArray.Concatenate(aArray);
                aModel.insert(aModel.end(), aModel.begin(), aModel.end());
                // Repeated doubling would soon dominate the run. A size of 101 becomes 202, passes
                // the limit, and both sides restart from the three values -1, -2 and -3.
                if (aModel.size() > 200)
                {
                    aArray.Assign(aOutside, aOutside + 3);
                    aModel.assign(aOutside, aOutside + 3);
                }
                break;
            case 10:
                // Half the draws ask for the current size plus 0 to 9, which keeps the elements;
                // the other half ask for 0.
                aArray.SetCapacity(draw(2) ? int32_t(aModel.size()) + draw(10) : 0);
                // The model follows the capacity the array reports: without room there can be no
                // elements. If the array was already empty, clearing the model changes nothing.
                if (aArray.Capacity() == 0)
                    aModel.clear();
                break;
            default:
                aArray.Clear();
                aModel.clear();
                break;
            }
            // Checked after each step, because later steps could hide a count that had briefly
            // outgrown the storage.
            ASSERT_GE(aArray.Capacity(), aArray.Count());
        }
        ASSERT_EQ(DifferentialArrayContents(aArray), aModel) << "sequence " << iSequence;
        aArray.Destroy();
    }
    EXPECT_EQ(ElementCounts::Live(), 0);
}

// Walks from the first node to the end node, which is a real node to compare with and not null.
// The tag goes along with the value, so the order of equal values can be compared too.
std::vector<std::pair<int64_t, int64_t>> DifferentialListContents(const vx::List &cList)
{
    std::vector<std::pair<int64_t, int64_t>> aContents;
    for (vx::ListNode *pNode = cList.First(); pNode != cList.End(); pNode = pNode->m_pNext)
        aContents.emplace_back(vxtest::ListPayload(cList, pNode).m_iValue, vxtest::ListPayload(cList, pNode).m_iTag);
    return aContents;
}

// Steps iIndex links on from the first node. An index equal to the count arrives at the end node,
// which serves as the insert position behind the last element. Nothing here stops at the end, so
// callers must keep the index within 0 to the count.
vx::ListNode *DifferentialListNodeAt(vx::List &cList, int32_t iIndex)
{
    vx::ListNode *pNode = cList.First();
    while (iIndex-- > 0)
        pNode = pNode->m_pNext;
    return pNode;
}

// Tags are left out on purpose: neighbours count as equal by value alone, just as the model
// compares the first member of its pairs.
bool DifferentialSameValue(const void *pFirst, const void *pSecond)
{
    return static_cast<const vxtest::TaggedInt64 *>(pFirst)->m_iValue
        == static_cast<const vxtest::TaggedInt64 *>(pSecond)->m_iValue;
}

TEST(VxDifferential, ListAgainstList)
{
    ElementCounts::Reset();
    using Model = std::list<std::pair<int64_t, int64_t>>;
    for (int iSequence = 0; iSequence < c_iVxSequences; ++iSequence)
    {
        // Each test adds its own offset to the seed, so no two of them replay the same random
        // stream.
        std::mt19937 cRandom(uint32_t(iSequence) + 1'000'000u);
        auto draw = [&](uint32_t n) { return n ? int32_t(cRandom() % n) : 0; };
        vx::List cList, cOther;
        cList.Init(&vxtest::TaggedListType);
        cOther.Init(&vxtest::TaggedListType);
        Model aModel, aOtherModel;
        int64_t iTag = 0;
        for (int iStep = 0; iStep < c_iVxStepsPerSequence; ++iStep)
        {
            // Ten possible values make equal neighbours frequent, and the running tag still tells
            // the drawn payloads apart.
            const vxtest::TaggedInt64 cPayload{draw(10), iTag++};
            const int32_t iAt = draw(uint32_t(aModel.size() + 1));
            // Taken before the switch, so it marks the same place in the model as iAt does in the
            // vx list, the end included.
            const auto itAt = std::next(aModel.begin(), iAt);
            switch (draw(11))
            {
            case 0:
                cList.AddBackCopy(&cPayload);
                aModel.emplace_back(cPayload.m_iValue, cPayload.m_iTag);
                break;
            case 1:
                cList.AddFrontCopy(&cPayload);
                aModel.emplace_front(cPayload.m_iValue, cPayload.m_iTag);
                break;
            case 2:
                cList.InsertCopy(DifferentialListNodeAt(cList, iAt), &cPayload);
                aModel.emplace(itAt, cPayload.m_iValue, cPayload.m_iTag);
                break;
            // This is how the second list gets its elements; the splice and the last case take
            // them away again.
            case 3:
                cOther.AddBackCopy(&cPayload);
                aOtherModel.emplace_back(cPayload.m_iValue, cPayload.m_iTag);
                break;
            case 4:
                if (iAt < int32_t(aModel.size()))
                {
                    cList.Erase(DifferentialListNodeAt(cList, iAt));
                    aModel.erase(itAt);
                }
                break;
            case 5:
            {
                // A range of the other list moves to the position.
                const int32_t iFirst = draw(uint32_t(aOtherModel.size() + 1));
                // With four elements in the other list and iFirst 1, draw(4) gives 0 to 3, so
                // iLast is 1 to 4. The range stops before iLast and may be empty.
                const int32_t iLast = iFirst + draw(uint32_t(aOtherModel.size() - size_t(iFirst) + 1));
                cList.Splice(DifferentialListNodeAt(cList, iAt), cOther, DifferentialListNodeAt(cOther, iFirst),
                             DifferentialListNodeAt(cOther, iLast));
                aModel.splice(itAt, aOtherModel, std::next(aOtherModel.begin(), iFirst),
                              std::next(aOtherModel.begin(), iLast));
                break;
            }
            case 6:
                cList.Reverse();
                aModel.reverse();
                break;
            case 7:
                // std::list::sort is stable, so the vx sort must be as well: value 5 with tag 3
                // ahead of value 5 with tag 8 has to stay ahead, or the final comparison of tags
                // fails.
                cList.Sort(vxtest::MergeTaggedByValue, nullptr);
                aModel.sort([](const auto &a, const auto &b) { return a.first < b.first; });
                break;
            case 8:
            {
                // The first of each equal pair goes, so the last of a run stays.
                cList.RemoveNeighbours(DifferentialSameValue);
                // std::list::unique keeps the first of a run, so the model is rebuilt by hand.
                // From (4,0), (4,3), (7,5) the pair (4,0) is dropped because its successor has the
                // same value, and (4,3), (7,5) remain. The test for the end comes first, so the
                // last element is kept without reading past it.
                Model aKept;
                for (auto it = aModel.begin(); it != aModel.end(); ++it)
                    if (std::next(it) == aModel.end() || std::next(it)->first != it->first)
                        aKept.push_back(*it);
                aModel = aKept;
                break;
            }
            case 9:
                // Copies the whole other list over this one. The other list must stay unchanged,
                // and if it is empty this one becomes empty.
                cList.Assign(cOther.First(), cOther.End());
                aModel = aOtherModel;
                break;
            default:
                // Called without a check for elements, so removal from an empty vx list has to do
                // nothing. The model needs the check, as popping an empty std::list is undefined.
                cList.RemoveFirst();
                if (!aModel.empty())
                    aModel.pop_front();
                cOther.RemoveLast();
                if (!aOtherModel.empty())
                    aOtherModel.pop_back();
                break;
            }
        }
        ASSERT_EQ(DifferentialListContents(cList), std::vector(aModel.begin(), aModel.end())) << "sequence " << iSequence;
        ASSERT_EQ(DifferentialListContents(cOther), std::vector(aOtherModel.begin(), aOtherModel.end()))
            << "sequence " << iSequence;
        // The counts are compared as well as the contents, since a splice has to lower one by as
        // much as it raises the other.
        ASSERT_EQ(cList.Count(), int32_t(aModel.size()));
        ASSERT_EQ(cOther.Count(), int32_t(aOtherModel.size()));
        cList.Destroy();
        cOther.Destroy();
    }
    EXPECT_EQ(ElementCounts::Live(), 0);
}

TEST(VxDifferential, HashTableAgainstUnorderedMultimap)
{
    ElementCounts::Reset();
    for (int iSequence = 0; iSequence < c_iVxSequences; ++iSequence)
    {
        std::mt19937 cRandom(uint32_t(iSequence) + 2'000'000u);
        // There is no guard for zero here, so callers must pass a nonzero n; the ones below pass
        // constants.
        auto draw = [&](uint32_t n) { return int32_t(cRandom() % n); };
        vx::HashTable cTable;
        cTable.Init(&vxtest::CountedInt64HashType);
        std::unordered_multimap<int64_t, int64_t> aModel;
        for (int iStep = 0; iStep < c_iVxStepsPerSequence; ++iStep)
        {
            // Thirty keys fall on seven hashes: 3, 10, 17 and 24, for example, all share hash 3. A
            // lookup must therefore compare keys and not stop at the hash.
            const int64_t iKey = draw(30);
            const int64_t iValue = draw(1000);
            // Colliding hashes: a key's hash is the key modulo 7.
            const uint64_t iHash = uint64_t(iKey % 7);
            switch (draw(7))
            {
            case 0:
            case 1:
                // A missing key gets a new entry with the default value 0, while a present key
                // gains nothing, however many entries it has.
                if (aModel.find(iKey) == aModel.end())
                    aModel.emplace(iKey, 0);
                cTable.FindOrInsert(iHash, &iKey);
                break;
            case 2:
            {
                bool bInserted = false;
                cTable.InsertUnique(iHash, &iKey, &iValue, &bInserted);
                // Must run before the model gains the key, otherwise the lookup would find the
                // entry just added and the comparison would be reversed.
                ASSERT_EQ(bInserted, aModel.find(iKey) == aModel.end());
                if (bInserted)
                    aModel.emplace(iKey, iValue);
                break;
            }
            case 3:
                // Adds an entry even if the key is present, which is how keys come to have several
                // entries.
                cTable.InsertEqual(iHash, &iKey, &iValue);
                aModel.emplace(iKey, iValue);
                break;
            case 4:
                ASSERT_EQ(size_t(cTable.EraseAll(iHash, &iKey)), aModel.erase(iKey));
                break;
            case 5:
                if (vx::HashNode *pNode = cTable.Find(iHash, &iKey))
                {
                    // The node found is one of the key's entries; erase that same entry in the model.
                    const int64_t iFound = vxtest::HashValue(cTable, pNode);
                    auto [itFirst, itLast] = aModel.equal_range(iKey);
                    // The table and the model may order a key's entries differently, so the value
                    // picks the one to erase. Two entries equal in key and value are
                    // interchangeable, so either match will do.
                    auto it = std::find_if(itFirst, itLast, [&](const auto &cEntry) { return cEntry.second == iFound; });
                    ASSERT_NE(it, itLast);
                    aModel.erase(it);
                    // Comes after the value has been read, because the node must not be used once
                    // erased.
                    cTable.Erase(pNode);
                }
                else
                    ASSERT_EQ(aModel.count(iKey), 0u);
                break;
            default:
                ASSERT_EQ(size_t(cTable.CountMatching(iHash, &iKey)), aModel.count(iKey));
                // Clearing happens in one of 7 times 8, or 56, steps on average, so tables still
                // have time to fill up.
                if (draw(8) == 0)
                {
                    cTable.Clear();
                    aModel.clear();
                }
                break;
            }
        }
        // aOurs holds the model's entries and aTheirs those of the vx table.
        std::vector<std::pair<int64_t, int64_t>> aOurs(aModel.begin(), aModel.end());
        std::vector<std::pair<int64_t, int64_t>> aTheirs;
        for (vx::HashNode *pNode = cTable.First(); pNode; pNode = cTable.Next(pNode))
            aTheirs.emplace_back(vxtest::HashKey(cTable, pNode), vxtest::HashValue(cTable, pNode));
        // Neither side promises an iteration order, so both are sorted by key and then value
        // before comparing.
        std::sort(aOurs.begin(), aOurs.end());
        std::sort(aTheirs.begin(), aTheirs.end());
        ASSERT_EQ(aTheirs, aOurs) << "sequence " << iSequence;
        ASSERT_EQ(cTable.Count(), int32_t(aModel.size()));
        cTable.Destroy();
    }
    EXPECT_EQ(ElementCounts::Live(), 0);
}

// Serves both std::map and std::multimap. The pairs are converted to ones with a non-const key, so
// the result has the same type as the tree's contents, and the model's order is kept.
template<typename Model>
std::vector<std::pair<int64_t, int64_t>> DifferentialModelContents(const Model &aModel)
{
    return std::vector<std::pair<int64_t, int64_t>>(aModel.begin(), aModel.end());
}

// Collects the entries in the tree's own order. The tests compare them unsorted, so a misplaced
// entry fails even if the set of entries is right.
std::vector<std::pair<int64_t, int64_t>> DifferentialTreeContents(const vx::Tree &cTree)
{
    std::vector<std::pair<int64_t, int64_t>> aContents;
    for (vx::TreeNode *pNode = cTree.First(); pNode != cTree.End(); pNode = vx::Tree::Next(pNode))
        aContents.emplace_back(vxtest::TreeKey(cTree, pNode), vxtest::TreeValue(cTree, pNode));
    return aContents;
}

TEST(VxDifferential, UniqueTreeAgainstMap)
{
    ElementCounts::Reset();
    for (int iSequence = 0; iSequence < c_iVxSequences; ++iSequence)
    {
        std::mt19937 cRandom(uint32_t(iSequence) + 3'000'000u);
        auto draw = [&](uint32_t n) { return int32_t(cRandom() % n); };
        vx::Tree cTree;
        cTree.Init(&vxtest::CountedInt64TreeType, sizeof(vxtest::TreeInt64Node));
        std::map<int64_t, int64_t> aModel;
        for (int iStep = 0; iStep < c_iVxStepsPerSequence; ++iStep)
        {
            const int64_t iKey = draw(60);
            const int64_t iValue = draw(1000);
            switch (draw(6))
            {
            case 0:
                // If the key exists, its old value has to stay, as std::map::emplace leaves it.
                cTree.InsertUnique(&iKey, &iValue);
                aModel.emplace(iKey, iValue);
                break;
            case 1:
            {
                // Hints at the lower bound, the end or the first node.
                const int iHint = draw(3);
                // A hint may be good or useless, but the outcome must not depend on it. With keys
                // 10, 20 and 30, inserting 25 gets the node of 30, the end or the node of 10 as
                // its hint, and must land between 20 and 30 each time.
                vx::TreeNode *pHint = iHint == 0 ? cTree.LowerBound(&iKey) : iHint == 1 ? cTree.End() : cTree.First();
                cTree.InsertUnique(pHint, &iKey, &iValue);
                aModel.emplace(iKey, iValue);
                break;
            }
            case 2:
                // Works like the model's operator[]: a missing key is created first, and then the
                // value is overwritten in both cases.
                vxtest::WriteInt64(cTree.Access(&iKey), iValue);
                aModel[iKey] = iValue;
                break;
            case 3:
                ASSERT_EQ(size_t(cTree.EraseKey(&iKey)), aModel.erase(iKey));
                break;
            case 4:
                // An absent key gives the end node, which must not be erased. The model needs no
                // such check, as erasing a missing key does nothing there.
                if (vx::TreeNode *pNode = cTree.Find(&iKey); pNode != cTree.End())
                    cTree.Erase(pNode);
                aModel.erase(iKey);
                break;
            default:
                ASSERT_EQ(cTree.Find(&iKey) != cTree.End(), aModel.count(iKey) == 1);
                break;
            }
            // Checked after each step, so a failure names the step that damaged the tree and not
            // merely the sequence.
            ASSERT_TRUE(vxtest::TreeIsSound(cTree)) << "sequence " << iSequence << " step " << iStep;
        }
        ASSERT_EQ(DifferentialTreeContents(cTree), DifferentialModelContents(aModel)) << "sequence " << iSequence;
        cTree.Destroy();
    }
    EXPECT_EQ(ElementCounts::Live(), 0);
}

TEST(VxDifferential, EqualTreeAgainstMultimap)
{
    ElementCounts::Reset();
    for (int iSequence = 0; iSequence < c_iVxSequences; ++iSequence)
    {
        std::mt19937 cRandom(uint32_t(iSequence) + 4'000'000u);
        auto draw = [&](uint32_t n) { return int32_t(cRandom() % n); };
        vx::Tree cTree;
        cTree.Init(&vxtest::CountedInt64TreeType, sizeof(vxtest::TreeInt64Node));
        std::multimap<int64_t, int64_t> aModel;
        for (int iStep = 0; iStep < c_iVxStepsPerSequence; ++iStep)
        {
            const int64_t iKey = draw(20);
            // The step number gives each entry of a sequence its own value, which makes the order
            // among equal keys visible.
            const int64_t iValue = iStep;
            switch (draw(5))
            {
            case 0:
            case 1:
                // Without a hint, std::multimap puts a new entry behind those with an equal key,
                // and the tree must do likewise.
                cTree.InsertEqual(&iKey, &iValue);
                aModel.emplace(iKey, iValue);
                break;
            case 2:
                // Here the hint does decide the order. If key 5 holds values 3 and 8, inserting 12
                // at the lower bound gives 12, 3, 8, while the end as hint gives 3, 8, 12.
                if (draw(2))
                {
                    cTree.InsertEqual(cTree.LowerBound(&iKey), &iKey, &iValue);
                    aModel.emplace_hint(aModel.lower_bound(iKey), iKey, iValue);
                }
                else
                {
                    cTree.InsertEqual(cTree.End(), &iKey, &iValue);
                    aModel.emplace_hint(aModel.end(), iKey, iValue);
                }
                break;
            case 3:
                ASSERT_EQ(size_t(cTree.EraseKey(&iKey)), aModel.erase(iKey));
                break;
            default:
                // The first of the key's entries.
                if (vx::TreeNode *pNode = cTree.Find(&iKey); pNode != cTree.End())
                {
                    cTree.Erase(pNode);
                    // Erasing through an iterator removes a single entry; erasing by key would
                    // take all the equal ones.
                    aModel.erase(aModel.find(iKey));
                }
                ASSERT_EQ(size_t(cTree.CountMatching(&iKey)), aModel.count(iKey));
                break;
            }
            ASSERT_TRUE(vxtest::TreeIsSound(cTree)) << "sequence " << iSequence << " step " << iStep;
        }
        ASSERT_EQ(DifferentialTreeContents(cTree), DifferentialModelContents(aModel)) << "sequence " << iSequence;
        cTree.Destroy();
    }
    EXPECT_EQ(ElementCounts::Live(), 0);
}

} // namespace
