// Recording a run of fields: they are written into a scratch binary file in memory after a
// first field of its own, whose header (at offset 0) is never patched, and the run is taken
// from there once the field that follows it has patched the run's last header.
#include "fileio/KPqxRecordedFields.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxByteSwap.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileConstants.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

uint32_t PqxRunOffsetAt(const unsigned char *pAt, bool pBigEndian)
{
    uint32_t lValue = 0;
    std::memcpy(&lValue, pAt, sizeof lValue);
    return KPqxToFileOrder(lValue, pBigEndian);
}

} // namespace

bool KPqxRecordedFields::CheckRecords(size_t pAt, size_t pEnd, uint64_t pScratchStart, bool pBigEndian, int pDepth)
{
    using C = KPqxFileConstants;
    while (pAt < pEnd) {
        if (pAt + C::kNullRecordSize > pEnd)
            return false;
        const uint32_t lEndOffset = PqxRunOffsetAt(&mBytes[pAt], pBigEndian);
        const uint32_t lValueLength = PqxRunOffsetAt(&mBytes[pAt + 8], pBigEndian);
        const size_t lNameLength = mBytes[pAt + C::kNullRecordSize - 1];
        // A null record (offset 0) or one ending before it begins is not a record of the run.
        if (lEndOffset <= pScratchStart + pAt)
            return false;
        const uint64_t lNext = lEndOffset - pScratchStart;
        const uint64_t lValuesEnd = uint64_t(pAt) + C::kNullRecordSize + lNameLength + lValueLength;
        if (lNext > pEnd || lValuesEnd > lNext)
            return false;
        if (lNext != lValuesEnd) {
            // A block: its records, then the null record that closes it.
            if (pDepth <= 0 || lNext < lValuesEnd + C::kNullRecordSize)
                return false;
            for (size_t i = size_t(lNext) - C::kNullRecordSize; i < size_t(lNext); ++i)
                if (mBytes[i] != 0)
                    return false;
            if (!CheckRecords(size_t(lValuesEnd), size_t(lNext) - C::kNullRecordSize, pScratchStart, pBigEndian,
                              pDepth - 1))
                return false;
        }
        mRecordStarts.push_back(uint32_t(pAt));
        const uint32_t lRelative = KPqxToFileOrder(uint32_t(lNext), pBigEndian);
        std::memcpy(&mBytes[pAt], &lRelative, sizeof lRelative);
        pAt = size_t(lNext);
    }
    return pAt == pEnd;
}

bool KPqxRecordedFields::Record(bool pBigEndian, const std::function<void(KPqxFile &)> &pWrite, bool pBlocks)
{
    using C = KPqxFileConstants;
    mBytes.clear();
    mRecordStarts.clear();
    mPatches.clear();
    mBigEndian = pBigEndian;
    KPqxFile lScratch;
    lScratch.SetVersion7(true);
    if (!lScratch.ProjectCreateMemoryDirect(nullptr, 0, nullptr, 7200, true, false))
        return false;
    lScratch.SetBigEndian(pBigEndian);
    lScratch.FieldWriteBegin("-");
    lScratch.FieldWriteEnd();
    const int64_t lStart = lScratch.GetStreamPosition();
    const int lDepth = lScratch.GetBlockDepth();
    mScratchStart = lStart;
    pWrite(lScratch);
    const int64_t lEnd = lScratch.GetStreamPosition();
    const bool lWhole = lScratch.GetLastErrorID() == -1 && lScratch.GetBlockDepth() == lDepth && lEnd > lStart;
    // The next field patches the run's last header.
    lScratch.FieldWriteBegin("-");
    lScratch.FieldWriteEnd();
    void *lMemory = nullptr;
    size_t lSize = 0;
    const bool lClosed = lScratch.ProjectClose(&lMemory, &lSize);
    if (lWhole && lClosed && lMemory && size_t(lEnd) <= lSize) {
        const auto *lBytes = static_cast<const unsigned char *>(lMemory);
        mBytes.assign(lBytes + lStart, lBytes + lEnd);
    }
    KPqxMemFree(lMemory);
    // Each record must end where the next begins and hold only its header, name and values,
    // or, where blocks are allowed, those and a block of such records closed by a null record.
    if (!mBytes.empty() && !CheckRecords(0, mBytes.size(), uint64_t(lStart), pBigEndian, pBlocks ? C::kMaxBlockDepth : 0))
        mBytes.clear();
    // A marked value lies inside the run after the type code of a scalar of its size.
    for (const Patch &lPatch : mPatches) {
        const bool lInside = lPatch.mAt > 0 && size_t(lPatch.mAt) + lPatch.mSize <= mBytes.size();
        const char lCode = lInside ? char(mBytes[lPatch.mAt - 1]) : 0;
        const bool lScalar =
            lPatch.mSize == 8 ? lCode == 'D' || lCode == 'L' : lPatch.mSize == 4 && (lCode == 'I' || lCode == 'F');
        if (!lScalar)
            mBytes.clear();
    }
    if (mBytes.empty()) {
        mRecordStarts.clear();
        mPatches.clear();
    }
    return !mBytes.empty();
}

void KPqxRecordedFields::MarkScalars(const KPqxFile &pScratch, int pCount, int pSize)
{
    // A binary scalar is its type code and then its bytes.
    const int64_t lAt = pScratch.GetStreamPosition() - mScratchStart;
    for (int i = 0; i < pCount; ++i)
        mPatches.push_back({uint32_t(lAt + 1 + int64_t(i) * (1 + pSize)), uint32_t(pSize)});
}

} // namespace pqxsdk_2012_0
