#pragma once
/// \file KPqxIndexWeightTable.h
/// A correspondence between the elements of two sets: side 0 the source, side 1 the
/// destination; each element lists (index into the other side, weight) pairs.

#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

class KPqxIndexWeightTable
{
public:
    enum ESide
    {
        eSource = 0,
        eDestination = 1
    };

    struct Pair
    {
        int mIndex;
        /// Position of the counterpart pair in the other side's element.
        int mMirror;
        double mWeight;
    };

    /// That many empty elements per side; none for a negative count.
    KPqxIndexWeightTable(int pSourceCount, int pDestinationCount);
    KPqxIndexWeightTable(const KPqxIndexWeightTable &) = delete;
    KPqxIndexWeightTable &operator=(const KPqxIndexWeightTable &) = delete;
    /// Frees every element of both sides, last first.
    ~KPqxIndexWeightTable();

    /// Appends (d, w) to source element s and (s, w) to destination element d; false for an
    /// element outside its side or without memory (then neither side changes).
    bool Add(int pSource, int pDestination, double pWeight);

    /// 0 for a side that is neither.
    int GetElementCount(ESide pSide) const;
    /// -1 for an element outside the side.
    int GetPairCount(ESide pSide, int pElement) const;
    /// Null outside the side or the element.
    const Pair *GetPair(ESide pSide, int pElement, int pPosition) const;
    /// The position of the element's pair that points to the index, -1 when none.
    int FindPair(ESide pSide, int pElement, int pIndex) const;
    /// The sum of the element's weights (of their absolute values when asked); 0 outside.
    double GetWeightSum(ESide pSide, int pElement, bool pAbsolute = false) const;
    /// Divides each weight of each element of the side by the element's sum (of absolute values
    /// when asked; 0 when the sum is 0) and writes the quotient into the pair and into its
    /// counterpart on the other side (its own one also when a pair was added several times).
    void Normalize(ESide pSide, bool pAbsolute = false);

    /// The other's sides, elements and pairs in place of the own ones, as a separate copy;
    /// false without memory (then the table is left empty).
    bool CopyFrom(const KPqxIndexWeightTable &pOther);

private:
    using Element = KPqxArray<Pair>;
    const KPqxArray<Element *> *Side(ESide pSide) const;
    Element *ElementAt(ESide pSide, int pElement) const;
    void FreeAll();
    static bool MakeElements(KPqxArray<Element *> &pSide, int pCount);

    KPqxArray<Element *> mSides[2];
};

} // namespace pqxsdk_2012_0
