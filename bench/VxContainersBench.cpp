// The containers of the utility library vx beside the standard containers doing the same work in
// the same iteration; each benchmark prints both times and the ratio vx / standard (target: at
// most 1.5 everywhere).
#include "vx/Array.h"
#include "vx/HashTable.h"
#include "vx/List.h"
#include "vx/Tree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using VxBenchClock = std::chrono::steady_clock;

// Runs the same work on a vx container and on its standard counterpart, adds up the seconds of
// each and hands both sums to one report function. The vx containers work on raw bytes: a type
// record gives them node sizes, member offsets and functions to copy, compare or clear values, so
// the small helpers here all handle 8-byte integers behind void pointers. Each vx container goes
// through Init, use and Destroy within one iteration. In the paired sums, index 0 is vx and index
// 1 is standard.
double VxBenchSince(VxBenchClock::time_point t0)
{
    return std::chrono::duration<double>(VxBenchClock::now() - t0).count();
}

// Milliseconds per iteration of both, and their ratio, as counters of the benchmark.
void VxBenchReport(benchmark::State &cState, const std::string &sWhat, double fVx, double fStd)
{
    // The iteration count is final only after the benchmark loop, so the report is called after
    // it. Example: 0.5 s summed over 5 iterations is reported as 100 ms.
    const double n = double(cState.iterations());
    cState.counters[sWhat + " vx ms"] = 1000.0 * fVx / n;
    cState.counters[sWhat + " std ms"] = 1000.0 * fStd / n;
    cState.counters[sWhat + " vx/std"] = fVx / fStd;
}

std::vector<int64_t> VxBenchRandomKeys(size_t iCount)
{
    // The fixed seed gives the same keys on every run, and the list and tree benchmarks sort and
    // insert the same sequence.
    std::mt19937_64 cRandom(279);
    std::vector<int64_t> aKeys(iCount);
    // Dropping one bit keeps each key within 0 to 2^63 - 1, so none turns negative in the signed
    // type. Among a million such keys a duplicate is very unlikely, though nothing rules it out.
    for (int64_t &iKey : aKeys)
        iKey = int64_t(cRandom() >> 1);
    return aKeys;
}

int64_t VxBenchRead(const void *p)
{
    // memcpy reads the integer without assuming anything about the type or alignment behind the
    // pointer.
    int64_t i;
    std::memcpy(&i, p, 8);
    return i;
}

void VxBenchCopy(void *pDestination, const void *pSource)
{
    std::memcpy(pDestination, pSource, 8);
}

// 10 M pointers appended one by one.
void VxArrayAppendPointers(benchmark::State &cState)
{
    constexpr int kCount = 10'000'000;
    double fVx = 0, fStd = 0;
    for (auto _ : cState)
    {
        auto t0 = VxBenchClock::now();
        {
            // The inner block puts freeing inside the timed span for both sides: Destroy is called
            // by hand here, and the vector below is freed at its closing brace, before the clock
            // is read.
            vx::Array aArray;
            aArray.Init(&vx::PointerArrayType);
            // The appended values are only numbers derived from an address and are never followed.
            // Neither container is told the final size, so the cost of growing is part of the
            // result.
            for (int i = 0; i < kCount; ++i)
                aArray.AppendValue(uint64_t(uintptr_t(&aArray) + uintptr_t(i)));
            benchmark::DoNotOptimize(aArray.m_pData);
            aArray.Destroy();
        }
        fVx += VxBenchSince(t0);
        t0 = VxBenchClock::now();
        {
            std::vector<void *> aVector;
            for (int i = 0; i < kCount; ++i)
                aVector.push_back(reinterpret_cast<char *>(&aVector) + i);
            benchmark::DoNotOptimize(aVector.data());
        }
        fStd += VxBenchSince(t0);
    }
    VxBenchReport(cState, "append", fVx, fStd);
}
BENCHMARK(VxArrayAppendPointers)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

struct VxBenchListNode
{
    vx::ListNode m_cLinks;
    int64_t m_iValue;
};
// Tells the list how large a node is and where its value lies, so it can handle a node type it
// does not know.
const vx::ListType c_cVxBenchListType = {int32_t(sizeof(VxBenchListNode)), int32_t(offsetof(VxBenchListNode, m_iValue)),
                                         VxBenchCopy, nullptr};

int64_t VxBenchListValue(const vx::ListNode *pNode)
{
    // The cast holds only while m_cLinks is the first member of VxBenchListNode.
    return reinterpret_cast<const VxBenchListNode *>(pNode)->m_iValue;
}

// The merge of two sorted lists by relinking, the destination's node first on ties.
void VxBenchMerge(vx::List *pDestination, vx::List *pSource, void *)
{
    // Example: merging 2, 3, 4, 10 into 1, 4, 9. pAt passes 1 and stops at 4, and the run 2, 3
    // moves before it. The source's 4 then lets pAt pass the equal 4 and stop at 9, where it is
    // inserted. For 10, pAt reaches the end and the rest is appended, giving 1, 2, 3, 4, 4, 9, 10.
    vx::ListNode *pAt = pDestination->First();
    while (!pSource->IsEmpty())
    {
        vx::ListNode *pNext = pSource->First();
        const int64_t iValue = VxBenchListValue(pNext);
        while (pAt != pDestination->End() && VxBenchListValue(pAt) <= iValue)
            pAt = pAt->m_pNext;
        if (pAt == pDestination->End())
        {
            // Nothing in the destination is greater than the next source value, so all remaining
            // source nodes go to the back in one step.
            pDestination->Splice(pAt, *pSource);
            return;
        }
        // The whole run of source nodes below pAt moves at once.
        vx::ListNode *pLast = pNext->m_pNext;
        // The search above stopped at a value greater than pNext's, so at least pNext moves in
        // every round and the outer loop ends. The strict comparison leaves a source node equal to
        // the limit for the next round, which keeps ties in order.
        const int64_t iLimit = VxBenchListValue(pAt);
        while (pLast != pSource->End() && VxBenchListValue(pLast) < iLimit)
            pLast = pLast->m_pNext;
        // pLast itself is not moved. pAt stays where it is, now behind the moved nodes, so the
        // destination is walked only once in the whole merge.
        pDestination->Splice(pAt, *pSource, pNext, pLast);
    }
}

// 1 M values added at the back, then sorted.
void VxListAddBackAndSort(benchmark::State &cState)
{
    const std::vector<int64_t> aKeys = VxBenchRandomKeys(1'000'000);
    double fAdd[2] = {}, fSort[2] = {};
    for (auto _ : cState)
    {
        vx::List cList;
        cList.Init(&c_cVxBenchListType);
        std::list<int64_t> aList;
        auto t0 = VxBenchClock::now();
        for (int64_t iKey : aKeys)
            cList.AddBackValue(uint64_t(iKey));
        fAdd[0] += VxBenchSince(t0);
        t0 = VxBenchClock::now();
        for (int64_t iKey : aKeys)
            aList.push_back(iKey);
        fAdd[1] += VxBenchSince(t0);
        t0 = VxBenchClock::now();
        // The list leaves comparing to the merge function; the null is the context argument, which
        // VxBenchMerge ignores.
        cList.Sort(VxBenchMerge, nullptr);
        fSort[0] += VxBenchSince(t0);
        t0 = VxBenchClock::now();
        aList.sort();
        fSort[1] += VxBenchSince(t0);
        benchmark::DoNotOptimize(VxBenchListValue(cList.First()) + aList.front());
        // Destroyed after the last clock reading; the standard list is also freed untimed, at the
        // end of the iteration.
        cList.Destroy();
    }
    VxBenchReport(cState, "add back", fAdd[0], fAdd[1]);
    VxBenchReport(cState, "sort", fSort[0], fSort[1]);
}
BENCHMARK(VxListAddBackAndSort)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

struct VxBenchHashNode
{
    vx::HashNode m_cHead;
    int64_t m_iKey;
    int64_t m_iValue;
};
bool VxBenchKeysEqual(const void *pNodeKey, const void *pKey)
{
    return VxBenchRead(pNodeKey) == VxBenchRead(pKey);
}
void VxBenchZero(void *pValue)
{
    // Gives a new value 8 zero bytes, the same 0 that try_emplace gives a new integer in the
    // standard map.
    std::memset(pValue, 0, 8);
}
const vx::HashEntryType c_cVxBenchHashType = {int32_t(sizeof(VxBenchHashNode)), 1,
                                              int32_t(offsetof(VxBenchHashNode, m_iKey)),
                                              int32_t(offsetof(VxBenchHashNode, m_iValue)),
                                              VxBenchKeysEqual, VxBenchCopy, VxBenchCopy, VxBenchZero, nullptr, nullptr};

// 1 M integer keys found or inserted, then 1 M successful finds. The caller's hash is the key,
// as std::hash of an integer is.
void VxHashTableFindOrInsert(benchmark::State &cState)
{
    std::vector<int64_t> aKeys(1'000'000);
    // 1,000,003 is prime and larger than the key count, so all keys differ and each first call
    // inserts. They are also scattered: i = 126 gives 997,794 and i = 127 gives 1,005,713 -
    // 1,000,003 = 5,710.
    for (size_t i = 0; i < aKeys.size(); ++i)
        aKeys[i] = int64_t(i * 7919 % 1'000'003);
    double fInsert[2] = {}, fFind[2] = {};
    for (auto _ : cState)
    {
        vx::HashTable cTable;
        cTable.Init(&c_cVxBenchHashType);
        std::unordered_map<int64_t, int64_t> aMap;
        auto t0 = VxBenchClock::now();
        // The key goes in twice, by value as the hash and by address for the comparison and the
        // copy.
        for (int64_t iKey : aKeys)
            cTable.FindOrInsert(uint64_t(iKey), &iKey);
        fInsert[0] += VxBenchSince(t0);
        t0 = VxBenchClock::now();
        for (int64_t iKey : aKeys)
            aMap.try_emplace(iKey);
        fInsert[1] += VxBenchSince(t0);
        // Both find loops add to this one count, which reaches 2,000,000 per iteration when every
        // key is found. Using it keeps the lookups from being optimised away.
        int64_t iFound = 0;
        t0 = VxBenchClock::now();
        for (int64_t iKey : aKeys)
            iFound += cTable.Find(uint64_t(iKey), &iKey) != nullptr;
        fFind[0] += VxBenchSince(t0);
        t0 = VxBenchClock::now();
        for (int64_t iKey : aKeys)
            iFound += aMap.find(iKey) != aMap.end();
        fFind[1] += VxBenchSince(t0);
        benchmark::DoNotOptimize(iFound);
        cTable.Destroy();
    }
    VxBenchReport(cState, "find or insert", fInsert[0], fInsert[1]);
    VxBenchReport(cState, "find", fFind[0], fFind[1]);
}
BENCHMARK(VxHashTableFindOrInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

struct VxBenchTreeNode
{
    vx::TreeNode m_cLinks;
    int64_t m_iKey;
    int64_t m_iValue;
};
bool VxBenchLess(const void *pFirst, const void *pSecond)
{
    // A strict order, as a search tree needs: two keys are equal when neither is less than the
    // other.
    return VxBenchRead(pFirst) < VxBenchRead(pSecond);
}
// Unlike the list and hash records, this one holds no node size; Init takes it as a separate
// argument.
const vx::TreeType c_cVxBenchTreeType = {int32_t(offsetof(VxBenchTreeNode, m_iKey)), int32_t(offsetof(VxBenchTreeNode, m_iValue)),
                                         VxBenchLess, VxBenchCopy, VxBenchCopy, VxBenchZero, nullptr, nullptr,
                                         vx::TreeDestroyAll, vx::TreeLowerBound, vx::TreeUpperBound, vx::TreeDescend};

// 1 M unique inserts of random keys, then 1 M finds. Which container goes first alternates
// from one iteration to the next: each one's nodes land in the memory that the other's freed
// nodes left behind, and that helps whichever comes second.
void VxTreeInsertUniqueAndFind(benchmark::State &cState)
{
    const std::vector<int64_t> aKeys = VxBenchRandomKeys(1'000'000);
    double fInsert[2] = {}, fFind[2] = {};
    int64_t iFound = 0;
    int iIteration = 0;
    for (auto _ : cState)
    {
        vx::Tree cTree;
        cTree.Init(&c_cVxBenchTreeType, sizeof(VxBenchTreeNode));
        std::map<int64_t, int64_t> aMap;
        // The lambdas capture by reference, so they work on this iteration's two containers and
        // add to the sums that outlive it. Each takes its own time, which lets the order be
        // swapped without touching the measurement.
        auto insertVx = [&] {
            auto t0 = VxBenchClock::now();
            for (int64_t iKey : aKeys)
                cTree.InsertUnique(&iKey, &iKey);
            fInsert[0] += VxBenchSince(t0);
        };
        auto insertStd = [&] {
            auto t0 = VxBenchClock::now();
            for (int64_t iKey : aKeys)
                aMap.insert({iKey, iKey});
            fInsert[1] += VxBenchSince(t0);
        };
        auto findVx = [&] {
            auto t0 = VxBenchClock::now();
            for (int64_t iKey : aKeys)
                iFound += cTree.Find(&iKey) != cTree.End();
            fFind[0] += VxBenchSince(t0);
        };
        auto findStd = [&] {
            auto t0 = VxBenchClock::now();
            for (int64_t iKey : aKeys)
                iFound += aMap.find(iKey) != aMap.end();
            fFind[1] += VxBenchSince(t0);
        };
        // Even iterations start with vx and odd ones with the standard map. In both orders the two
        // inserts come before the finds, which need full containers.
        if (iIteration++ % 2 == 0)
        {
            insertVx();
            insertStd();
            findVx();
            findStd();
        }
        else
        {
            insertStd();
            insertVx();
            findStd();
            findVx();
        }
        benchmark::DoNotOptimize(iFound);
        cTree.Destroy();
    }
    VxBenchReport(cState, "insert", fInsert[0], fInsert[1]);
    VxBenchReport(cState, "find", fFind[0], fFind[1]);
}
// Keep the count even: 6 iterations give each container the first turn three times, while an odd
// number would favour one of them.
BENCHMARK(VxTreeInsertUniqueAndFind)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

} // namespace
