// The array readers of the native file: the current value as elements of one type, through
// both entry points of each type.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFilePrivate.h"
#include "system/KPqxParallelRanges.h"

#include <new>
#include <vector>


namespace pqxsdk_2012_0 {

namespace {

/// What an array read answers without an array to give: no elements, and an element to point
/// at all the same.
template <typename T>
const T *PqxReadEmptyArray(int &outCount)
{
    static const T s_aEmpty[1] = {};
    outCount = 0;
    return s_aEmpty;
}

} // namespace

template <typename T>
const T *KPqxFile::ReadBlockArray(KPqxArrayElement pElement, char pCode, int &outCount)
{
    outCount = 0;
    int i = 0;
    KPqxFieldValues *lValues = TakeValue(i);
    if (!lValues)
        return PqxReadEmptyArray<T>(outCount);
    const char lType = lValues->GetValueType(i);
    if (lType != (lValues->IsBinary() ? pCode : 'a'))
        return PqxReadEmptyArray<T>(outCount);
    const void *lItems = lValues->GetArray(pElement, i, ReadSwapped(), mPrivate->mCurrentBlock, outCount);
    return outCount > 0 ? static_cast<const T *>(lItems) : PqxReadEmptyArray<T>(outCount);
}

void KPqxFile::FieldDecodeArraysAhead(const char *const *pNames, const KPqxArrayElement *pElements, int pCount)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock || !lBlock->IsBinary() || !pNames || !pElements || pCount < 2)
        return;
    struct Job
    {
        KPqxFieldValues *mValues;
        KPqxFieldValues::ArrayAhead mAhead;
    };
    std::vector<Job> lJobs;
    try {
        lJobs.reserve(size_t(pCount));
        for (int i = 0; i < pCount; ++i) {
            KPqxFieldInstances *lField = pNames[i] ? lBlock->FindField(pNames[i]) : nullptr;
            KPqxFieldInstance *lInstance = lField ? lField->GetCurrentInstance() : nullptr;
            Job lJob{lInstance ? &lInstance->mValues : nullptr, {}};
            if (lJob.mValues &&
                lJob.mValues->PrepareArrayAhead(pElements[i], 0, ReadSwapped(), lBlock->GetArrayArena(), lJob.mAhead))
                lJobs.push_back(lJob);
        }
    } catch (const std::bad_alloc &) {
        return;
    }
    // The first array inflates here, each other one on a thread of its own (here when none
    // can be started).
    KPqxRunOnThreads(int(lJobs.size()),
                     [&lJobs](int i) { KPqxFieldValues::InflateArrayAhead(lJobs[size_t(i)].mAhead); });
    for (const Job &lJob : lJobs)
        lJob.mValues->FinishArrayAhead(lJob.mAhead);
}

const double *KPqxFile::FieldReadDoubleArray(int &outCount)
{
    return ReadBlockArray<double>(KPqxArrayElement::eDouble, 'd', outCount);
}

const float *KPqxFile::FieldReadFloatArray(int &outCount)
{
    return ReadBlockArray<float>(KPqxArrayElement::eFloat, 'f', outCount);
}

const int32_t *KPqxFile::FieldReadIntArray(int &outCount)
{
    return ReadBlockArray<int32_t>(KPqxArrayElement::eInt, 'i', outCount);
}

const uint32_t *KPqxFile::FieldReadUnsignedIntArray(int &outCount)
{
    return ReadBlockArray<uint32_t>(KPqxArrayElement::eUnsignedInt, 'i', outCount);
}

const int64_t *KPqxFile::FieldReadLongArray(int &outCount)
{
    return ReadBlockArray<int64_t>(KPqxArrayElement::eLong, 'l', outCount);
}


const uint64_t *KPqxFile::FieldReadUnsignedLongArray(int &outCount)
{
    return ReadBlockArray<uint64_t>(KPqxArrayElement::eUnsignedLong, 'l', outCount);
}

const int16_t *KPqxFile::FieldReadShortArray(int &outCount)
{
    return ReadBlockArray<int16_t>(KPqxArrayElement::eShort, 'h', outCount);
}

const uint16_t *KPqxFile::FieldReadUnsignedShortArray(int &outCount)
{
    return ReadBlockArray<uint16_t>(KPqxArrayElement::eUnsignedShort, 'h', outCount);
}

const bool *KPqxFile::FieldReadBoolArray(int &outCount)
{
    return ReadBlockArray<bool>(KPqxArrayElement::eBool, 'b', outCount);
}

const int8_t *KPqxFile::FieldReadByteArray(int &outCount)
{
    return ReadBlockArray<int8_t>(KPqxArrayElement::eByte, 'c', outCount);
}

const uint8_t *KPqxFile::FieldReadUnsignedByteArray(int &outCount)
{
    return ReadBlockArray<uint8_t>(KPqxArrayElement::eUnsignedByte, 'c', outCount);
}

const double *KPqxFile::FieldReadArray(int &outCount, const double *)
{
    return FieldReadDoubleArray(outCount);
}

const float *KPqxFile::FieldReadArray(int &outCount, const float *)
{
    return FieldReadFloatArray(outCount);
}

const int32_t *KPqxFile::FieldReadArray(int &outCount, const int32_t *)
{
    return FieldReadIntArray(outCount);
}

const uint32_t *KPqxFile::FieldReadArray(int &outCount, const uint32_t *)
{
    return FieldReadUnsignedIntArray(outCount);
}

const int64_t *KPqxFile::FieldReadArray(int &outCount, const int64_t *)
{
    return FieldReadLongArray(outCount);
}

const uint64_t *KPqxFile::FieldReadArray(int &outCount, const uint64_t *)
{
    return FieldReadUnsignedLongArray(outCount);
}

const int16_t *KPqxFile::FieldReadArray(int &outCount, const int16_t *)
{
    return FieldReadShortArray(outCount);
}

const uint16_t *KPqxFile::FieldReadArray(int &outCount, const uint16_t *)
{
    return FieldReadUnsignedShortArray(outCount);
}

const bool *KPqxFile::FieldReadArray(int &outCount, const bool *)
{
    return FieldReadBoolArray(outCount);
}

const int8_t *KPqxFile::FieldReadArray(int &outCount, const int8_t *)
{
    return FieldReadByteArray(outCount);
}

const uint8_t *KPqxFile::FieldReadArray(int &outCount, const uint8_t *)
{
    return FieldReadUnsignedByteArray(outCount);
}

} // namespace pqxsdk_2012_0
