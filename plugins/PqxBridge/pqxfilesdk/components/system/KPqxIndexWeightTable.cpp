#include "system/KPqxIndexWeightTable.h"

#include "core/memory/KPqxMemory.h"

#include <cmath>

namespace pqxsdk_2012_0 {

KPqxIndexWeightTable::KPqxIndexWeightTable(int pSourceCount, int pDestinationCount)
{
    if (!MakeElements(mSides[eSource], pSourceCount) || !MakeElements(mSides[eDestination], pDestinationCount))
        FreeAll();
}

KPqxIndexWeightTable::~KPqxIndexWeightTable()
{
    FreeAll();
}

bool KPqxIndexWeightTable::MakeElements(KPqxArray<Element *> &pSide, int pCount)
{
    if (pCount > 0 && pSide.SetCapacity(pCount) < pCount)
        return false;
    for (int i = 0; i < pCount; ++i) {
        Element *lElement = KPqxNew<Element>();
        if (!lElement)
            return false;
        if (pSide.Add(lElement) < 0) {
            KPqxDelete(lElement);
            return false;
        }
    }
    return true;
}

void KPqxIndexWeightTable::FreeAll()
{
    for (KPqxArray<Element *> &lSide : mSides) {
        for (int i = lSide.GetCount() - 1; i >= 0; --i)
            KPqxDelete(lSide[i]);
        lSide.Clear();
    }
}

const KPqxArray<KPqxIndexWeightTable::Element *> *KPqxIndexWeightTable::Side(ESide pSide) const
{
    return pSide == eSource || pSide == eDestination ? &mSides[pSide] : nullptr;
}

KPqxIndexWeightTable::Element *KPqxIndexWeightTable::ElementAt(ESide pSide, int pElement) const
{
    const KPqxArray<Element *> *lSide = Side(pSide);
    return lSide && pElement >= 0 && pElement < lSide->GetCount() ? lSide->GetAt(pElement) : nullptr;
}

bool KPqxIndexWeightTable::Add(int pSource, int pDestination, double pWeight)
{
    Element *lSource = ElementAt(eSource, pSource);
    Element *lDestination = ElementAt(eDestination, pDestination);
    if (!lSource || !lDestination)
        return false;
    const int lSourceAt = lSource->GetCount(), lDestinationAt = lDestination->GetCount();
    if (lSource->Add(Pair{pDestination, lDestinationAt, pWeight}) < 0)
        return false;
    if (lDestination->Add(Pair{pSource, lSourceAt, pWeight}) < 0) {
        lSource->RemoveLast();
        return false;
    }
    return true;
}

int KPqxIndexWeightTable::GetElementCount(ESide pSide) const
{
    const KPqxArray<Element *> *lSide = Side(pSide);
    return lSide ? lSide->GetCount() : 0;
}

int KPqxIndexWeightTable::GetPairCount(ESide pSide, int pElement) const
{
    const Element *lElement = ElementAt(pSide, pElement);
    return lElement ? lElement->GetCount() : -1;
}

const KPqxIndexWeightTable::Pair *KPqxIndexWeightTable::GetPair(ESide pSide, int pElement, int pPosition) const
{
    const Element *lElement = ElementAt(pSide, pElement);
    return lElement && pPosition >= 0 && pPosition < lElement->GetCount() ? lElement->GetItemAddress(pPosition)
                                                                          : nullptr;
}

int KPqxIndexWeightTable::FindPair(ESide pSide, int pElement, int pIndex) const
{
    const Element *lElement = ElementAt(pSide, pElement);
    for (int i = 0; lElement && i < lElement->GetCount(); ++i)
        if ((*lElement)[i].mIndex == pIndex)
            return i;
    return -1;
}

double KPqxIndexWeightTable::GetWeightSum(ESide pSide, int pElement, bool pAbsolute) const
{
    const Element *lElement = ElementAt(pSide, pElement);
    double lSum = 0.0;
    for (int i = 0; lElement && i < lElement->GetCount(); ++i)
        lSum += pAbsolute ? std::fabs((*lElement)[i].mWeight) : (*lElement)[i].mWeight;
    return lSum;
}

void KPqxIndexWeightTable::Normalize(ESide pSide, bool pAbsolute)
{
    if (!Side(pSide))
        return;
    const ESide lOther = pSide == eSource ? eDestination : eSource;
    for (int e = 0; e < GetElementCount(pSide); ++e) {
        Element *lElement = ElementAt(pSide, e);
        const double lSum = GetWeightSum(pSide, e, pAbsolute);
        for (int i = 0; i < lElement->GetCount(); ++i) {
            Pair &lPair = (*lElement)[i];
            lPair.mWeight = lSum == 0.0 ? 0.0 : lPair.mWeight / lSum;
            // The counterpart is the pair that was added with this one.
            Element *lCounter = ElementAt(lOther, lPair.mIndex);
            if (lCounter && lPair.mMirror >= 0 && lPair.mMirror < lCounter->GetCount())
                (*lCounter)[lPair.mMirror].mWeight = lPair.mWeight;
        }
    }
}

bool KPqxIndexWeightTable::CopyFrom(const KPqxIndexWeightTable &pOther)
{
    if (&pOther == this)
        return true;
    FreeAll();
    for (int s = 0; s < 2; ++s) {
        const ESide lSide = ESide(s);
        if (!MakeElements(mSides[s], pOther.GetElementCount(lSide))) {
            FreeAll();
            return false;
        }
        for (int e = 0; e < pOther.GetElementCount(lSide); ++e) {
            *mSides[s][e] = *pOther.mSides[s][e];
            if (mSides[s][e]->GetCount() != pOther.mSides[s][e]->GetCount()) {
                FreeAll();
                return false;
            }
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
