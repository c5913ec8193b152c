#pragma once
/// \file KPqxModelTailRuns.h
/// A node block's last fields, "MultiLayer", "MultiTake", "Shading" (for modes that have a
/// letter) and "Culling": written one by one, or as a run recorded once for each combination
/// of values a write meets, which binary files take in one step.

#include "fileio/KPqxRecordedFields.h"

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

} // namespace pqxsdk_2012_0
