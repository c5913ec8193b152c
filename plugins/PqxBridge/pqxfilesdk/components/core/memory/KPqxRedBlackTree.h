#pragma once
/// \file KPqxRedBlackTree.h
/// The SDK's ordered container: a red-black search tree whose records hold one stored value
/// each (for a set the key, for a map a key with its data), ordered by a comparison chosen per
/// instance that answers negative, zero or positive. Insertion keeps the first record of each
/// key; look-up, removal and the in-order walk take logarithmic time. Records come one at a
/// time from the tree's record allocator (`KPqxBaseAllocator` by default: one `KPqxMemAlloc`
/// block each); a record never moves while it is in the tree.
/// The tree takes no lock.

#include "core/memory/KPqxMemory.h"

#include <cstdint>
#include <new>

namespace pqxsdk_2012_0 {

/// Records of one size from the SDK's memory entries.
class KPqxBaseAllocator
{
public:
    explicit KPqxBaseAllocator(size_t pRecordSize)
        : mRecordSize(pRecordSize)
    {
    }
    /// One record's block, or null.
    void *AllocateRecords(size_t pRecordCount = 1) const
    {
        return pRecordCount == 1 ? KPqxMemAlloc(mRecordSize) : nullptr;
    }
    void FreeMemory(void *pRecord) const { KPqxMemFree(pRecord); }

private:
    size_t mRecordSize;
};

/// The comparison of values that have `operator<`.
template <typename T>
struct KPqxLessCompare
{
    int operator()(const T &pLeft, const T &pRight) const { return pLeft < pRight ? -1 : (pRight < pLeft ? 1 : 0); }
};

template <typename First, typename Second>
struct KPqxPair
{
    First mFirst;
    Second mSecond;
};

template <typename Data, typename Compare = KPqxLessCompare<Data>, typename Allocator = KPqxBaseAllocator>
class KPqxRedBlackTree
{
public:
    using DataType = Data;

    class RecordType
    {
    public:
        enum
        {
            eRed = 0,
            eBlack = 1
        };

        const DataType &GetValue() const { return mData; }
        DataType &GetValue() { return mData; }
        const RecordType *GetParent() const { return mParent; }
        const RecordType *GetLeftChild() const { return mLeftChild; }
        const RecordType *GetRightChild() const { return mRightChild; }
        int GetColor() const { return int(mColor); }

    private:
        friend class KPqxRedBlackTree;
        explicit RecordType(const DataType &pData)
            : mData(pData)
        {
        }

        DataType mData;
        RecordType *mParent = nullptr;
        RecordType *mLeftChild = nullptr;
        RecordType *mRightChild = nullptr;
        uint32_t mColor : 2 = eRed;
    };

    /// A position in the in-order walk; the end is the null record.
    class Iterator
    {
    public:
        explicit Iterator(RecordType *pRecord = nullptr)
            : mRecord(pRecord)
        {
        }
        RecordType *GetRecord() const { return mRecord; }
        DataType &operator*() const { return mRecord->GetValue(); }
        DataType *operator->() const { return &mRecord->GetValue(); }
        Iterator &operator++()
        {
            mRecord = KPqxRedBlackTree::Successor(mRecord);
            return *this;
        }
        bool operator==(const Iterator &pOther) const { return mRecord == pOther.mRecord; }
        bool operator!=(const Iterator &pOther) const { return mRecord != pOther.mRecord; }

    private:
        RecordType *mRecord;
    };

    explicit KPqxRedBlackTree(Compare pCompare = Compare(), Allocator pAllocator = Allocator(sizeof(RecordType)))
        : mAllocator(pAllocator)
        , mCompare(pCompare)
    {
    }
    KPqxRedBlackTree(const KPqxRedBlackTree &) = delete;
    KPqxRedBlackTree &operator=(const KPqxRedBlackTree &) = delete;
    ~KPqxRedBlackTree() { Clear(); }

    int GetCount() const { return mCount; }
    bool Empty() const { return mCount == 0; }
    const RecordType *GetRoot() const { return mRoot; }

    /// The record holding the value and true, or the record of an equal value and false, or
    /// (null, false) when no record could be allocated.
    KPqxPair<RecordType *, bool> Insert(const DataType &pData)
    {
        RecordType *lParent = nullptr;
        int lParentOrder = 0;
        // A value after the largest one (keys mostly come in order) goes right below it.
        if (mMaximum && mCompare(mMaximum->mData, pData) < 0) {
            lParent = mMaximum;
            lParentOrder = -1;
        }
        for (RecordType *lNode = lParent ? nullptr : mRoot; lNode;) {
            const int lOrder = mCompare(lNode->mData, pData);
            if (lOrder == 0)
                return {lNode, false};
            lParent = lNode;
            lParentOrder = lOrder;
            lNode = lOrder < 0 ? lNode->mRightChild : lNode->mLeftChild;
        }
        void *lBlock = mAllocator.AllocateRecords(1);
        if (!lBlock)
            return {nullptr, false};
        RecordType *lNew = ::new (lBlock) RecordType(pData);
        ++mCount;
        if (!mMaximum || (lParent == mMaximum && lParentOrder < 0))
            mMaximum = lNew;
        lNew->mParent = lParent;
        if (!lParent)
            mRoot = lNew;
        else if (lParentOrder < 0)
            lParent->mRightChild = lNew;
        else
            lParent->mLeftChild = lNew;
        FixAfterInsert(lNew);
        return {lNew, true};
    }

    template <typename Key>
    RecordType *Find(const Key &pKey) const
    {
        for (RecordType *lNode = mRoot; lNode;) {
            const int lOrder = mCompare(lNode->mData, pKey);
            if (lOrder == 0)
                return lNode;
            lNode = lOrder < 0 ? lNode->mRightChild : lNode->mLeftChild;
        }
        return nullptr;
    }

    /// The record with the smallest value that orders after the key, or null.
    template <typename Key>
    RecordType *UpperBound(const Key &pKey) const
    {
        RecordType *lBound = nullptr;
        for (RecordType *lNode = mRoot; lNode;) {
            if (mCompare(lNode->mData, pKey) > 0) {
                lBound = lNode;
                lNode = lNode->mLeftChild;
            } else {
                lNode = lNode->mRightChild;
            }
        }
        return lBound;
    }

    /// Removes and frees the record of an equal value; false when there is none.
    template <typename Key>
    bool Remove(const Key &pKey)
    {
        RecordType *lRecord = Find(pKey);
        if (!lRecord)
            return false;
        if (lRecord == mMaximum)
            mMaximum = Predecessor(lRecord);
        RemoveRecord(lRecord);
        --mCount;
        lRecord->~RecordType();
        mAllocator.FreeMemory(lRecord);
        return true;
    }

    void Clear()
    {
        FreeSubtree(mRoot);
        mRoot = nullptr;
        mMaximum = nullptr;
        mCount = 0;
    }

    RecordType *Minimum() const { return mRoot ? Leftmost(mRoot) : nullptr; }
    RecordType *Maximum() const { return mMaximum; }
    static RecordType *Successor(const RecordType *pRecord)
    {
        if (!pRecord)
            return nullptr;
        if (pRecord->mRightChild)
            return Leftmost(pRecord->mRightChild);
        const RecordType *lNode = pRecord;
        RecordType *lParent = lNode->mParent;
        while (lParent && lNode == lParent->mRightChild) {
            lNode = lParent;
            lParent = lParent->mParent;
        }
        return lParent;
    }

    Iterator Begin() const { return Iterator(Minimum()); }
    Iterator End() const { return Iterator(); }

private:
    static RecordType *Predecessor(const RecordType *pRecord)
    {
        if (pRecord->mLeftChild) {
            RecordType *lNode = pRecord->mLeftChild;
            while (lNode->mRightChild)
                lNode = lNode->mRightChild;
            return lNode;
        }
        const RecordType *lNode = pRecord;
        RecordType *lParent = lNode->mParent;
        while (lParent && lNode == lParent->mLeftChild) {
            lNode = lParent;
            lParent = lParent->mParent;
        }
        return lParent;
    }
    static RecordType *Leftmost(RecordType *pNode)
    {
        while (pNode->mLeftChild)
            pNode = pNode->mLeftChild;
        return pNode;
    }
    static bool IsBlack(const RecordType *pRecord) { return !pRecord || pRecord->mColor == RecordType::eBlack; }
    /// The other child of the parent, or null when the record is neither child.
    static RecordType *Sibling(const RecordType *pRecord, const RecordType *pParent)
    {
        if (pRecord == pParent->mLeftChild)
            return pParent->mRightChild;
        if (pRecord == pParent->mRightChild)
            return pParent->mLeftChild;
        return nullptr;
    }

    /// Puts the child in the record's place under the record's parent (or as the root).
    void Replace(RecordType *pRecord, RecordType *pChild)
    {
        RecordType *lParent = pRecord->mParent;
        if (!lParent)
            mRoot = pChild;
        else if (lParent->mLeftChild == pRecord)
            lParent->mLeftChild = pChild;
        else
            lParent->mRightChild = pChild;
        if (pChild)
            pChild->mParent = lParent;
    }

    void RotateLeft(RecordType *pRecord)
    {
        RecordType *lRight = pRecord->mRightChild;
        pRecord->mRightChild = lRight->mLeftChild;
        if (lRight->mLeftChild)
            lRight->mLeftChild->mParent = pRecord;
        Replace(pRecord, lRight);
        lRight->mLeftChild = pRecord;
        pRecord->mParent = lRight;
    }

    void RotateRight(RecordType *pRecord)
    {
        RecordType *lLeft = pRecord->mLeftChild;
        pRecord->mLeftChild = lLeft->mRightChild;
        if (lLeft->mRightChild)
            lLeft->mRightChild->mParent = pRecord;
        Replace(pRecord, lLeft);
        lLeft->mRightChild = pRecord;
        pRecord->mParent = lLeft;
    }

    void FixAfterInsert(RecordType *pRecord)
    {
        while (pRecord->mParent && pRecord->mParent->mColor == RecordType::eRed) {
            RecordType *lParent = pRecord->mParent;
            RecordType *lGrand = lParent->mParent;
            const bool lParentIsLeft = lParent == lGrand->mLeftChild;
            RecordType *lUncle = lParentIsLeft ? lGrand->mRightChild : lGrand->mLeftChild;
            if (lUncle && lUncle->mColor == RecordType::eRed) {
                lParent->mColor = RecordType::eBlack;
                lUncle->mColor = RecordType::eBlack;
                lGrand->mColor = RecordType::eRed;
                pRecord = lGrand;
                continue;
            }
            if (lParentIsLeft && pRecord == lParent->mRightChild) {
                RotateLeft(lParent);
                pRecord = lParent;
            } else if (!lParentIsLeft && pRecord == lParent->mLeftChild) {
                RotateRight(lParent);
                pRecord = lParent;
            }
            pRecord->mParent->mColor = RecordType::eBlack;
            lGrand->mColor = RecordType::eRed;
            if (lParentIsLeft)
                RotateRight(lGrand);
            else
                RotateLeft(lGrand);
            break;
        }
        mRoot->mColor = RecordType::eBlack;
    }

    /// Unlinks the record (at most one child, or the successor swap for two) and rebalances.
    void RemoveRecord(RecordType *pRecord)
    {
        if (pRecord->mLeftChild && pRecord->mRightChild) {
            RecordType *lSuccessor = Leftmost(pRecord->mRightChild);
            RemoveRecord(lSuccessor);
            // The successor takes the removed record's place, links and colour.
            lSuccessor->mColor = pRecord->mColor;
            Replace(pRecord, lSuccessor);
            lSuccessor->mLeftChild = pRecord->mLeftChild;
            lSuccessor->mRightChild = pRecord->mRightChild;
            if (lSuccessor->mLeftChild)
                lSuccessor->mLeftChild->mParent = lSuccessor;
            if (lSuccessor->mRightChild)
                lSuccessor->mRightChild->mParent = lSuccessor;
        } else {
            RecordType *lChild = pRecord->mLeftChild ? pRecord->mLeftChild : pRecord->mRightChild;
            RecordType *lParent = pRecord->mParent;
            Replace(pRecord, lChild);
            if (pRecord->mColor == RecordType::eBlack)
                FixAfterRemove(lChild, lParent);
        }
        pRecord->mParent = pRecord->mLeftChild = pRecord->mRightChild = nullptr;
    }

    void FixAfterRemove(RecordType *pRecord, RecordType *pParent)
    {
        while (true) {
            if (pRecord && pRecord->mColor == RecordType::eRed) {
                pRecord->mColor = RecordType::eBlack;
                break;
            }
            if (!pParent)
                break;
            // A missing record is the parent's missing child.
            const bool lIsLeft = pRecord ? pRecord == pParent->mLeftChild : !pParent->mLeftChild;
            RecordType *lSibling = lIsLeft ? pParent->mRightChild : pParent->mLeftChild;
            if (lSibling && lSibling->mColor == RecordType::eRed) {
                lSibling->mColor = RecordType::eBlack;
                pParent->mColor = RecordType::eRed;
                if (lIsLeft)
                    RotateLeft(pParent);
                else
                    RotateRight(pParent);
                lSibling = lIsLeft ? pParent->mRightChild : pParent->mLeftChild;
            }
            if (!lSibling)
                break;
            RecordType *lNear = lIsLeft ? lSibling->mLeftChild : lSibling->mRightChild;
            RecordType *lFar = lIsLeft ? lSibling->mRightChild : lSibling->mLeftChild;
            if (IsBlack(lNear) && IsBlack(lFar)) {
                lSibling->mColor = RecordType::eRed;
                pRecord = pParent;
                pParent = pParent->mParent;
                continue;
            }
            if (IsBlack(lFar)) {
                lNear->mColor = RecordType::eBlack;
                lSibling->mColor = RecordType::eRed;
                if (lIsLeft)
                    RotateRight(lSibling);
                else
                    RotateLeft(lSibling);
                lSibling = lIsLeft ? pParent->mRightChild : pParent->mLeftChild;
                lFar = lIsLeft ? lSibling->mRightChild : lSibling->mLeftChild;
            }
            lSibling->mColor = pParent->mColor;
            pParent->mColor = RecordType::eBlack;
            if (lFar)
                lFar->mColor = RecordType::eBlack;
            if (lIsLeft)
                RotateLeft(pParent);
            else
                RotateRight(pParent);
            break;
        }
        if (mRoot)
            mRoot->mColor = RecordType::eBlack;
    }

    void FreeSubtree(RecordType *pRecord)
    {
        // Iterative, so that no tree depth can exhaust the stack: free leaves bottom up.
        while (pRecord) {
            if (pRecord->mLeftChild) {
                pRecord = pRecord->mLeftChild;
            } else if (pRecord->mRightChild) {
                pRecord = pRecord->mRightChild;
            } else {
                RecordType *lParent = pRecord->mParent;
                if (lParent) {
                    if (lParent->mLeftChild == pRecord)
                        lParent->mLeftChild = nullptr;
                    else
                        lParent->mRightChild = nullptr;
                }
                pRecord->~RecordType();
                mAllocator.FreeMemory(pRecord);
                pRecord = lParent;
            }
        }
    }

    RecordType *mRoot = nullptr;
    /// The record of the largest value, or null.
    RecordType *mMaximum = nullptr;
    int mCount = 0;
    Allocator mAllocator;
    Compare mCompare;
};

} // namespace pqxsdk_2012_0
