#pragma once
/// \file KPqxModelTailRuns.h
/// A node block's last fields, "MultiLayer", "MultiTake", "Shading" (for modes that have a
/// letter) and "Culling": written one by one, or as a run recorded once for each combination
/// of values a write meets, which binary files take in one step. And the runs of a node
/// block's fields after its header as a whole, for each shape of block a write meets.

#include "fileio/KPqxRecordedFields.h"
#include "writers/KPqxPropertyRecordRuns.h"

#include <functional>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFile;

/// The values a node block's last fields hold.
struct KPqxModelTailValues
{
    bool mMultiLayer = false;
    int mMultiTake = 0;
    int mShadingMode = 0;
    int mCullingMode = 0;

    bool operator==(const KPqxModelTailValues &) const = default;
};

/// Writes the fields one by one.
void KPqxWriteModelTailFields(KPqxFile &pFile, const KPqxModelTailValues &pValues);
/// "Shading" with the mode's letter; nothing for a mode without one.
void KPqxWriteShadingField(KPqxFile &pFile, int pShadingMode);
void KPqxWriteCullingField(KPqxFile &pFile, int pCullingMode);

class KPqxModelTailRuns
{
public:
    /// Writes the fields: from the combination's run where the file takes it, else one by one.
    void Write(KPqxFile &pFile, const KPqxModelTailValues &pValues);

private:
    /// Past this many combinations the others are written one by one.
    static constexpr size_t kMaxRuns = 16;
    struct Entry
    {
        KPqxModelTailValues mValues;
        KPqxRecordedFields mRun;
    };
    const KPqxRecordedFields *Find(bool pBigEndian, const KPqxModelTailValues &pValues);
    std::vector<Entry> mEntries;
};

/// What decides the bytes of a node block's fields after its header, "Version" to the tail, but
/// the property values: the version, the key of each "P" record of the property block in
/// order (none: no block), the tail's values and the byte order.
struct KPqxModelBodyShape
{
    int mVersion = 0;
    KPqxModelTailValues mTail;
    bool mBigEndian = false;
    int mCount = 0;
    static constexpr int kMaxProperties = 16;
    KPqxPropertyRunKey mKeys[kMaxProperties];

    bool operator==(const KPqxModelBodyShape &pOther) const
    {
        if (mVersion != pOther.mVersion || !(mTail == pOther.mTail) || mBigEndian != pOther.mBigEndian ||
            mCount != pOther.mCount)
            return false;
        for (int i = 0; i < mCount; ++i)
            if (!(mKeys[i] == pOther.mKeys[i]))
                return false;
        return true;
    }
};

class KPqxModelBodyRuns
{
public:
    /// The shape's run (its property values marked to patch, in block order), recorded by
    /// `pRecord` (given the scratch file and the run to mark) on first use; null where it can't
    /// be recorded, or once too many shapes were met. The nodes of a scene mostly share a few
    /// shapes, met one after the other: the shape found last is compared first.
    template <typename Record>
    const KPqxRecordedFields *Find(const KPqxModelBodyShape &pShape, const Record &pRecord)
    {
        const KPqxRecordedFields *lRun = FindRecorded(pShape);
        if (!lRun)
            lRun = RecordShape(pShape, pRecord);
        return lRun && !lRun->IsEmpty() ? lRun : nullptr;
    }

private:
    /// The run of a shape met before (empty where it could not be recorded); null for a new one.
    const KPqxRecordedFields *FindRecorded(const KPqxModelBodyShape &pShape);
    /// Records a new shape's run; null once too many shapes were met.
    const KPqxRecordedFields *RecordShape(const KPqxModelBodyShape &pShape,
                                          const std::function<void(KPqxFile &, KPqxRecordedFields &)> &pRecord);
    /// Past this many shapes the others are written field by field.
    static constexpr size_t kMaxRuns = 64;
    struct Entry
    {
        KPqxModelBodyShape mShape;
        KPqxRecordedFields mRun;
    };
    std::vector<Entry> mEntries;
    /// The entry found last.
    size_t mLast = 0;
};

} // namespace pqxsdk_2012_0
