// The text list: items made and ended in SDK memory, texts joined by "~".
#include "core/string/KStringList.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

// The list starts out empty here, and virtual calls made during construction reach this class's
// own Clear and InsertAt.
KStringList::KStringList(const KStringList &pOther)
{
    *this = pOther;
}

KStringList &KStringList::operator=(const KStringList &pOther)
{
    // Without this test, Clear would destroy the very items about to be copied.
    if (this == &pOther)
        return *this;
    Clear();
    for (int i = 0; i < pOther.GetCount(); ++i)
        Add(pOther.GetStringAt(i), pOther.GetReferenceAt(i));
    return *this;
}

KStringList::~KStringList()
{
    KStringList::Clear();
}

bool KStringList::SetStringAt(int pIndex, const char *pString)
{
    if (pIndex < 0 || pIndex >= GetCount())
        return false;
    mList[pIndex]->mString = pString;
    return true;
}

int KStringList::InsertAt(int pIndex, const char *pString, void *pReference)
{
    // The item is made before the array is touched. If the array then answers with a negative
    // index, the item is deleted again, since nothing else owns it.
    KStringListItem *lItem = KPqxNew<KStringListItem>(pString, pReference);
    if (!lItem)
        return -1;
    // An index past the end is cut to the count: with 3 items, index 10 becomes 3.
    const int lIndex = mList.InsertAt(pIndex > GetCount() ? GetCount() : pIndex, lItem);
    if (lIndex < 0)
        KPqxDelete(lItem);
    return lIndex;
}

void KStringList::RemoveAt(int pIndex)
{
    // The array hands back the pointer it drops and the item is ended here, so a pointer to it
    // obtained earlier from GetItemAt must no longer be used.
    KPqxDelete(mList.RemoveAt(pIndex));
}

void KStringList::Clear()
{
    // The array holds bare pointers, so the items are ended before it is cleared; the other order
    // would lose them.
    for (int i = 0; i < GetCount(); ++i)
        KPqxDelete(mList[i]);
    mList.Clear();
}

void KStringList::GetText(KString &pText) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (i)
            pText += '~';
        pText += mList[i]->mString;
    }
}

int KStringList::SetText(const char *pList)
{
    Clear();
    int lResult = 0;
    const char *lPiece = pList ? pList : "";
    // "a~~b" adds "a", "" and "b" and returns 2; "a~" adds only "a" and returns 0. A null list
    // counts as "" and also returns 0, so 0 does not tell whether anything was added.
    for (const char *lTilde; (lTilde = std::strchr(lPiece, '~')); lPiece = lTilde + 1)
        lResult = InsertAt(GetCount(), KString(lPiece, size_t(lTilde - lPiece)), nullptr);
    if (*lPiece)
        lResult = InsertAt(GetCount(), lPiece, nullptr);
    return lResult;
}

const char *KStringList::GetStringAt(int pIndex) const
{
    return pIndex >= 0 && pIndex < GetCount() ? mList[pIndex]->mString.BufferConst() : nullptr;
}

int KStringList::Find(const char *pString) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (mList[i]->mString == pString)
            return i;
    return -1;
}

KStringListItem *KStringList::GetItemAt(int pIndex) const
{
    return pIndex >= 0 && pIndex < GetCount() ? mList[pIndex] : nullptr;
}

void *KStringList::GetReferenceAt(int pIndex) const
{
    // The caller must pass an index from 0 to GetCount() - 1, as no range test is made here.
    return mList[pIndex]->mReference;
}

void KStringList::SetReferenceAt(int pIndex, void *pReference)
{
    mList[pIndex]->mReference = pReference;
}

void *KStringList::FindReference(const char *pString) const
{
    const int lIndex = Find(pString);
    return lIndex >= 0 ? mList[lIndex]->mReference : nullptr;
}

bool KStringList::Remove(KStringListItem *pItem)
{
    // The search compares addresses, not texts, so an item of another list with the same text is
    // neither found nor deleted.
    const int lIndex = Find(pItem);
    if (lIndex < 0)
        return false;
    RemoveAt(lIndex);
    return true;
}

bool KStringList::Remove(const char *pString)
{
    const int lIndex = Find(pString);
    if (lIndex < 0)
        return false;
    RemoveAt(lIndex);
    return true;
}

void KStringList::RemoveLast()
{
    if (GetCount())
        RemoveAt(GetCount() - 1);
}

void KStringList::Sort()
{
    // Only the pointers are reordered: item addresses stay valid while indexes change. Items with
    // equal texts may end up in either order.
    KStringListItem **lItems = mList.GetArray();
    if (lItems)
        std::sort(lItems, lItems + GetCount(), [](const KStringListItem *a, const KStringListItem *b) {
            return a->mString < b->mString;
        });
}

int KStringList::FindSorted(const char *pString) const
{
    // Binary search using the same "<" as Sort, so the list must still be in that order. Among
    // duplicates it returns whichever the halving meets first, not necessarily the lowest index.
    const KString lKey(pString);
    int lLow = 0, lHigh = GetCount() - 1;
    while (lLow <= lHigh) {
        const int lMiddle = lLow + (lHigh - lLow) / 2;
        const KString &lText = mList[lMiddle]->mString;
        if (lText < lKey)
            lLow = lMiddle + 1;
        else if (lKey < lText)
            lHigh = lMiddle - 1;
        else
            return lMiddle;
    }
    return -1;
}

} // namespace pqxsdk_2012_0
