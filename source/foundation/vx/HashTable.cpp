#include "vx/HashTable.h"

#include "vx/Primes.h"

#include <cstring>

namespace vx {
namespace {

HashNode **HashBuckets(const HashTable &cTable)
{
    return static_cast<HashNode **>(cTable.m_aBuckets.m_pData);
}

HashNode *&HashBucketOf(const HashTable &cTable, uint64_t iHash)
{
    return HashBuckets(cTable)[iHash % uint64_t(cTable.m_aBuckets.m_iCount)];
}

void FillNoHashNodes(void *pFirst, int32_t iCount)
{
    std::memset(pFirst, 0, size_t(iCount) * sizeof(HashNode *));
}

// A node from the pool with its key made from pKey and its value copied from pValue, or made
// by the type's default when there is no value to copy.
HashNode *NewHashNode(HashTable &cTable, uint64_t iHash, const void *pKey, const void *pValue)
{
    auto *pNode = static_cast<HashNode *>(cTable.m_cPool.Allocate());
    const HashEntryType *pType = cTable.m_pType;
    pNode->m_iHash = iHash;
    pType->keyConstruct(cTable.Key(pNode), pKey);
    if (pType->hasValue)
    {
        if (pValue)
            pType->valueCopy(cTable.Value(pNode), pValue);
        else if (pType->valueDefault)
            pType->valueDefault(cTable.Value(pNode));
    }
    return pNode;
}

void DestroyHashNode(HashTable &cTable, HashNode *pNode)
{
    const HashEntryType *pType = cTable.m_pType;
    if (pType->keyDestroy)
        pType->keyDestroy(cTable.Key(pNode));
    if (pType->hasValue && pType->valueDestroy)
        pType->valueDestroy(cTable.Value(pNode));
    cTable.m_cPool.Release(pNode);
}

// The plain inserts of a table without buckets would take a hash modulo 0.
void EnsureHashBuckets(HashTable &cTable)
{
    if (cTable.m_aBuckets.m_iCount == 0)
        cTable.Reserve(cTable.m_iCount + 1);
}

} // namespace

void HashTable::Init(const HashEntryType *pType)
{
    m_aBuckets.Init(&PointerArrayType);
    m_pType = pType;
    m_iCount = 0;
    m_fMaxLoadFactor = 1.f;
    m_cPool.Init(size_t(pType->nodeSize), NodesPerBlock);
}

void HashTable::Destroy()
{
    Clear();
    m_cPool.Destroy();
    m_aBuckets.Destroy();
}

HashNode *HashTable::Find(uint64_t iHash, const void *pKey) const
{
    if (m_iCount == 0 || m_aBuckets.m_iCount == 0)
        return nullptr;
    for (HashNode *pNode = HashBucketOf(*this, iHash); pNode; pNode = pNode->m_pNext)
        if (pNode->m_iHash == iHash && m_pType->keyEquals(Key(pNode), pKey))
            return pNode;
    return nullptr;
}

HashNode *HashTable::FindOrInsert(uint64_t iHash, const void *pKey)
{
    if (HashNode *pFound = Find(iHash, pKey))
        return pFound;
    Reserve(m_iCount + 1);
    HashNode *pNode = NewHashNode(*this, iHash, pKey, nullptr);
    HashNode *&pHead = HashBucketOf(*this, iHash);
    pNode->m_pNext = pHead;
    pHead = pNode;
    ++m_iCount;
    return pNode;
}

HashNode *HashTable::InsertUnique(uint64_t iHash, const void *pKey, const void *pValue, bool *pOutInserted)
{
    EnsureHashBuckets(*this);
    HashNode *&pHead = HashBucketOf(*this, iHash);
    for (HashNode *pNode = pHead; pNode; pNode = pNode->m_pNext)
        if (m_pType->keyEquals(Key(pNode), pKey))
        {
            if (pOutInserted)
                *pOutInserted = false;
            return pNode;
        }
    HashNode *pNode = NewHashNode(*this, iHash, pKey, pValue);
    pNode->m_pNext = pHead;
    pHead = pNode;
    ++m_iCount;
    if (pOutInserted)
        *pOutInserted = true;
    return pNode;
}

HashNode *HashTable::InsertEqual(uint64_t iHash, const void *pKey, const void *pValue)
{
    EnsureHashBuckets(*this);
    HashNode *&pHead = HashBucketOf(*this, iHash);
    HashNode *pEqual = pHead;
    while (pEqual && !m_pType->keyEquals(Key(pEqual), pKey))
        pEqual = pEqual->m_pNext;
    HashNode *pNode = NewHashNode(*this, iHash, pKey, pValue);
    HashNode *&pLink = pEqual ? pEqual->m_pNext : pHead;
    pNode->m_pNext = pLink;
    pLink = pNode;
    ++m_iCount;
    return pNode;
}

void HashTable::Erase(HashNode *pNode)
{
    HashNode **pLink = &HashBucketOf(*this, pNode->m_iHash);
    while (*pLink != pNode)
        pLink = &(*pLink)->m_pNext;
    *pLink = pNode->m_pNext;
    DestroyHashNode(*this, pNode);
    --m_iCount;
}

int32_t HashTable::EraseAll(uint64_t iHash, const void *pKey)
{
    int32_t iErased = 0;
    while (HashNode *pNode = Find(iHash, pKey))
    {
        Erase(pNode);
        ++iErased;
    }
    return iErased;
}

int32_t HashTable::CountMatching(uint64_t iHash, const void *pKey) const
{
    if (m_iCount == 0 || m_aBuckets.m_iCount == 0)
        return 0;
    int32_t iMatching = 0;
    for (HashNode *pNode = HashBucketOf(*this, iHash); pNode; pNode = pNode->m_pNext)
        if (pNode->m_iHash == iHash && m_pType->keyEquals(Key(pNode), pKey))
            ++iMatching;
    return iMatching;
}

void HashTable::Clear()
{
    HashNode **pBuckets = HashBuckets(*this);
    for (int32_t i = 0; i < m_aBuckets.m_iCount; ++i)
    {
        HashNode *pNode = pBuckets[i];
        while (pNode)
        {
            HashNode *pNext = pNode->m_pNext;
            DestroyHashNode(*this, pNode);
            pNode = pNext;
        }
        pBuckets[i] = nullptr;
    }
    m_iCount = 0;
}

void HashTable::Reserve(int32_t iCount)
{
    const float fNeeded = float(iCount) / m_fMaxLoadFactor;
    const uint64_t iNeeded = fNeeded >= 4294967296.f ? UINT64_C(4294967296) : fNeeded > 0.f ? uint64_t(fNeeded) : 0;
    if (iNeeded <= uint64_t(m_aBuckets.m_iCount))
        return;
    const uint32_t iBucketCount = NextPrime(iNeeded);
    if (iBucketCount <= uint32_t(m_aBuckets.m_iCount))
        return;
    Array aNew;
    aNew.Init(&PointerArrayType, int32_t(iBucketCount), FillNoHashNodes);
    auto *pNew = static_cast<HashNode **>(aNew.m_pData);
    HashNode **pOld = HashBuckets(*this);
    for (int32_t i = 0; i < m_aBuckets.m_iCount; ++i)
        while (HashNode *pNode = pOld[i])
        {
            pOld[i] = pNode->m_pNext;
            HashNode *&pHead = pNew[pNode->m_iHash % iBucketCount];
            pNode->m_pNext = pHead;
            pHead = pNode;
        }
    m_aBuckets.Swap(aNew);
    aNew.Destroy();
}

void HashTable::SetMaxLoadFactor(float fFactor)
{
    if (!(fFactor > 0.f))
        return;
    m_fMaxLoadFactor = fFactor;
    Reserve(m_iCount);
}

void HashTable::CopyFrom(const HashTable &cOther)
{
    if (&cOther == this)
        return;
    Clear();
    m_fMaxLoadFactor = cOther.m_fMaxLoadFactor;
    Reserve(cOther.m_iCount);
    for (HashNode *pNode = cOther.First(); pNode; pNode = cOther.Next(pNode))
        InsertEqual(pNode->m_iHash, cOther.Key(pNode), m_pType->hasValue ? cOther.Value(pNode) : nullptr);
}

HashNode *HashTable::First() const
{
    HashNode **pBuckets = HashBuckets(*this);
    for (int32_t i = 0; i < m_aBuckets.m_iCount; ++i)
        if (pBuckets[i])
            return pBuckets[i];
    return nullptr;
}

HashNode *HashTable::Next(const HashNode *pNode) const
{
    if (pNode->m_pNext)
        return pNode->m_pNext;
    HashNode **pBuckets = HashBuckets(*this);
    for (int32_t i = int32_t(pNode->m_iHash % uint64_t(m_aBuckets.m_iCount)) + 1; i < m_aBuckets.m_iCount; ++i)
        if (pBuckets[i])
            return pBuckets[i];
    return nullptr;
}

int32_t HashTable::ChainLength(int32_t iBucket) const
{
    int32_t iLength = 0;
    for (HashNode *pNode = HashBuckets(*this)[iBucket]; pNode; pNode = pNode->m_pNext)
        ++iLength;
    return iLength;
}

int32_t HashTable::LongestChain() const
{
    int32_t iLongest = 0;
    for (int32_t i = 0; i < m_aBuckets.m_iCount; ++i)
    {
        const int32_t iLength = ChainLength(i);
        iLongest = iLength > iLongest ? iLength : iLongest;
    }
    return iLongest;
}

float HashTable::Load() const
{
    return m_aBuckets.m_iCount ? float(m_iCount) / float(m_aBuckets.m_iCount) : 0.f;
}

} // namespace vx
