#pragma once
/// \file HashTable.h
/// A chained hash table over hash values that the caller computes, with nodes from a pool.

#include "vx/Array.h"
#include "vx/Pool.h"

#include <cstdint>

namespace vx {

/// How a table handles its entries. The optional entries may be null.
struct HashEntryType
{
    int32_t nodeSize;      ///< bytes per node, the hash value and chain link included
    int32_t hasValue;      ///< 0 for sets
    int32_t keyOffset;     ///< where the key starts in a node
    int32_t valueOffset;   ///< where the value starts in a node
    bool (*keyEquals)(const void *pNodeKey, const void *pKey);
    void (*keyConstruct)(void *pDestination, const void *pSource);
    void (*valueCopy)(void *pDestination, const void *pSource);
    void (*valueDefault)(void *pDestination);   ///< optional
    void (*keyDestroy)(void *pKey);              ///< optional
    void (*valueDestroy)(void *pValue);          ///< optional
};

/// The start of every node: the caller's hash value and the next node of the bucket's chain.
struct HashNode
{
    uint64_t m_iHash;
    HashNode *m_pNext;
};

/// A plain record, placed anywhere and initialised with Init. Every look-up takes the caller's
/// 64-bit hash value with the key; an entry's bucket is its hash modulo the bucket count, a
/// prime of vx::NextPrime. Find-or-insert grows the table to keep count / buckets at most the
/// maximum load factor (1.0 at first); the plain inserts do not grow it, except that a table
/// without buckets reserves first. A failed allocation leaves the table as it was and raises
/// the shared out-of-memory error. Not thread-safe: one thread at a time.
struct HashTable
{
    static constexpr int32_t NodesPerBlock = 10;

    Array m_aBuckets;   ///< node pointers, the heads of the chains
    const HashEntryType *m_pType;
    int32_t m_iCount;
    float m_fMaxLoadFactor;
    Pool m_cPool;

    void Init(const HashEntryType *pType);
    void Destroy();

    /// The first node of the hash with an equal key, or null.
    HashNode *Find(uint64_t iHash, const void *pKey) const;
    /// The node of the hash and key, made with a default value (when the type has one) if missing.
    HashNode *FindOrInsert(uint64_t iHash, const void *pKey);
    /// The node of the bucket with an equal key, or else a new one with the key and a copy of the
    /// value (when not null); pOutInserted tells which.
    HashNode *InsertUnique(uint64_t iHash, const void *pKey, const void *pValue, bool *pOutInserted = nullptr);
    /// A new node, right after an equal key's node in its chain when there is one.
    HashNode *InsertEqual(uint64_t iHash, const void *pKey, const void *pValue);

    void Erase(HashNode *pNode);
    /// Answers the number of nodes erased.
    int32_t EraseAll(uint64_t iHash, const void *pKey);
    int32_t CountMatching(uint64_t iHash, const void *pKey) const;
    /// Every node goes; the buckets stay.
    void Clear();

    /// Enough buckets for n entries at the maximum load factor.
    void Reserve(int32_t iCount);
    /// A factor that is not above 0 is ignored.
    void SetMaxLoadFactor(float fFactor);
    /// Replaces the entries by those of another table, with its load factor.
    void CopyFrom(const HashTable &cOther);

    /// Iteration in bucket order and, in a bucket, chain order; null at the end.
    HashNode *First() const;
    HashNode *Next(const HashNode *pNode) const;

    int32_t Count() const { return m_iCount; }
    int32_t BucketCount() const { return m_aBuckets.m_iCount; }
    int32_t ChainLength(int32_t iBucket) const;
    int32_t LongestChain() const;
    /// Count / bucket count, 0 without buckets.
    float Load() const;

    void *Key(HashNode *pNode) const { return reinterpret_cast<char *>(pNode) + m_pType->keyOffset; }
    void *Value(HashNode *pNode) const { return reinterpret_cast<char *>(pNode) + m_pType->valueOffset; }
};

} // namespace vx
