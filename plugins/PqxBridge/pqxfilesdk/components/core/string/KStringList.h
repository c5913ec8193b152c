#pragma once
/// \file KStringList.h
/// A list of texts, each with an untyped user pointer, used for enumeration values, option
/// labels and text lists. The list owns its items; their texts travel joined by "~".

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// One text of a `KStringList` with its user pointer.
struct KStringListItem
{
    KStringListItem() = default;
    KStringListItem(const char *pString, void *pReference)
        : mString(pString)
        , mReference(pReference)
    {
    }

    KString mString;
    void *mReference = nullptr;
};

class KStringList
{
public:
    KStringList() = default;
    /// Copies carry each item's text and user pointer in order.
    KStringList(const KStringList &pOther);
    KStringList &operator=(const KStringList &pOther);

    virtual ~KStringList();
    /// Replaces the text of an item; false when the index is not below the count.
    virtual bool SetStringAt(int pIndex, const char *pString);
    /// Inserts a new item (an index past the count appends); its index, or -1 when no item can
    /// be made, with nothing inserted.
    virtual int InsertAt(int pIndex, const char *pString, void *pReference = nullptr);
    virtual void RemoveAt(int pIndex);
    virtual void Clear();
    /// Appends the texts to the argument, "~" between neighbours; the argument is not emptied.
    virtual void GetText(KString &pText) const;
    /// Empties the list, then adds every piece that "~" ends, empty ones included, and the piece
    /// after the last "~" when it is not empty. The index of the last item added, or 0.
    virtual int SetText(const char *pList);

    int Add(const char *pString, void *pReference = nullptr) { return InsertAt(GetCount(), pString, pReference); }
    int GetCount() const { return mList.GetCount(); }
    /// The item's text, or null when the index is outside the list.
    const char *GetStringAt(int pIndex) const;
    /// The index of the first item whose text equals the text byte for byte, or -1.
    int Find(const char *pString) const;
    /// The index of the item, or -1.
    int Find(const KStringListItem *pItem) const { return mList.Find(const_cast<KStringListItem *>(pItem)); }
    KStringListItem *GetItemAt(int pIndex) const;

    void *GetReferenceAt(int pIndex) const;
    void SetReferenceAt(int pIndex, void *pReference);
    /// The user pointer of the first item with the text, or null.
    void *FindReference(const char *pString) const;
    /// Removes the item, or the first item with the text; false when there is none.
    bool Remove(KStringListItem *pItem);
    bool Remove(const char *pString);
    void RemoveLast();
    /// Orders the items by their texts, byte for byte.
    void Sort();
    /// The index of an item with the text in a sorted list, or -1.
    int FindSorted(const char *pString) const;

private:
    KPqxArray<KStringListItem *> mList;
};

} // namespace pqxsdk_2012_0
