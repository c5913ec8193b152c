#include "3ds/Tk3dsTrackBlocks.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsRecords.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxFileStream.h"

#include <bit>
#include <cstring>
#include <memory>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// A key in the file: its frame, its flags and one float per flag bit 0 to 4 set.
constexpr size_t cKeyHeadBytes3ds = 6;
constexpr int cKeyFloatFields3ds = 5;
constexpr size_t cLargestKeyHeader3ds = cKeyHeadBytes3ds + 4 * cKeyFloatFields3ds;

/// The floats of a value of the kind; -1 for a kind that is not made of floats.
int TrackValueFloats3ds(Tk3dsTrackValue pValue)
{
    return pValue == Tk3dsTrackValue::kMorphName ? -1 : int(Tk3dsTrackValueSize(pValue) / sizeof(float));
}

/// The file's values are little-endian.
template <class T>
T TakeValue3ds(const unsigned char *&ioBytes)
{
    unsigned char lBytes[sizeof(T)];
    std::memcpy(lBytes, ioBytes, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(lBytes[i], lBytes[sizeof(T) - 1 - i]);
    ioBytes += sizeof(T);
    T lValue;
    std::memcpy(&lValue, lBytes, sizeof(T));
    return lValue;
}

template <class T>
void PutValue3ds(unsigned char *&ioBytes, T pValue)
{
    std::memcpy(ioBytes, &pValue, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(ioBytes[i], ioBytes[sizeof(T) - 1 - i]);
    ioBytes += sizeof(T);
}

/// The floats a key's flags bring, for the five low flag bits: a table, as the target may
/// have no population-count instruction and the count is taken for every key.
constexpr uint8_t cKeyFieldCounts3ds[32] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,
                                            1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5};
static_assert([] {
    for (unsigned f = 0; f < 32; ++f)
        if (cKeyFieldCounts3ds[f] != std::popcount(f))
            return false;
    return true;
}());

float *KeyFloatFields3ds(Tk3dsKeyHeader &pKey, int pField)
{
    float *const lFields[cKeyFloatFields3ds] = {&pKey.mTension, &pKey.mContinuity, &pKey.mBias, &pKey.mEaseTo,
                                                &pKey.mEaseFrom};
    return lFields[pField];
}

/// Decodes the whole keys the bytes hold, at most the count, each with Floats floats of value
/// (with Floats 0, pFloats of them); the bytes are left at the first key not decoded. Gives
/// the keys decoded.
template <int Floats>
uint32_t DecodeTrackKeys3ds(Tk3dsKeyHeader *outKeys, float *outValues, uint32_t pCount, const unsigned char *&ioAt,
                            const unsigned char *pEnd, int pFloats = Floats)
{
    const size_t lFloats = size_t(Floats > 0 ? Floats : pFloats);
    const unsigned char *lAt = ioAt;
    uint32_t i = 0;
    for (; i < pCount && size_t(pEnd - lAt) >= cKeyHeadBytes3ds; ++i) {
        const unsigned char *lKeyAt = lAt;
        const uint32_t lFrame = TakeValue3ds<uint32_t>(lKeyAt);
        const uint16_t lFlags = TakeValue3ds<uint16_t>(lKeyAt);
        const size_t lFieldBytes = sizeof(float) * (cKeyFieldCounts3ds[lFlags & 0x1f] + lFloats);
        if (size_t(pEnd - lKeyAt) < lFieldBytes)
            break;
        // The key is written in place, zeroed whole first (padding too, as the array is not
        // cleared beforehand): a key put together aside and copied over would be read back in
        // pieces other than those it was written in.
        Tk3dsKeyHeader &lKey = outKeys[i];
        std::memset(&lKey, 0, sizeof lKey);
        lKey.mFrame = lFrame;
        lKey.mFlags = lFlags;
        if (lFlags & 0x1f)
            for (int f = 0; f < cKeyFloatFields3ds; ++f)
                if (lFlags & (1u << f))
                    *KeyFloatFields3ds(lKey, f) = TakeValue3ds<float>(lKeyAt);
        float *lValue = outValues + size_t(i) * lFloats;
        for (size_t v = 0; v < lFloats; ++v)
            lValue[v] = TakeValue3ds<float>(lKeyAt);
        lAt = lKeyAt;
    }
    ioAt = lAt;
    return i;
}

/// Encodes the keys, each with Floats floats of value (with Floats 0, pFloats of them), into
/// the bytes, which hold them all.
template <int Floats>
void EncodeTrackKeys3ds(unsigned char *outBytes, const Tk3dsKeyHeader *pKeys, const float *pValues, uint32_t pCount,
                        int pFloats = Floats)
{
    const size_t lFloats = size_t(Floats > 0 ? Floats : pFloats);
    unsigned char *lAt = outBytes;
    for (uint32_t i = 0; i < pCount; ++i) {
        Tk3dsKeyHeader lKey = pKeys[i];
        PutValue3ds(lAt, lKey.mFrame);
        PutValue3ds(lAt, lKey.mFlags);
        if (lKey.mFlags & 0x1f)
            for (int f = 0; f < cKeyFloatFields3ds; ++f)
                if (lKey.mFlags & (1u << f))
                    PutValue3ds(lAt, *KeyFloatFields3ds(lKey, f));
        const float *lValue = pValues + size_t(i) * lFloats;
        for (size_t v = 0; v < lFloats; ++v)
            PutValue3ds(lAt, lValue[v]);
    }
}

struct BlockFree3ds
{
    void operator()(unsigned char *pBlock) const { KPqxMemFree(pBlock); }
};
using Block3ds = std::unique_ptr<unsigned char, BlockFree3ds>;

} // namespace

uint32_t Tk3dsReadTrackKeysAsBlock(Tk3dsTrackValue pValue, Tk3dsTrack &ioTrack, uint64_t pAvailable)
{
    const int lFloats = TrackValueFloats3ds(pValue);
    const uint32_t lCount = ioTrack.mHeader.mKeyCount;
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    if (lFloats < 0 || lCount == 0 || !ioTrack.mKeys || (lFloats > 0 && !ioTrack.mValues) || !lStream)
        return 0;
    // No more than the largest keys can take: the block stays within what the key arrays hold.
    const uint64_t lLargest = uint64_t(lCount) * (cLargestKeyHeader3ds + sizeof(float) * size_t(lFloats));
    const size_t lBytes = size_t(pAvailable < lLargest ? pAvailable : lLargest);
    Block3ds lBlock(lBytes > 0 ? static_cast<unsigned char *>(KPqxMemAlloc(lBytes)) : nullptr);
    if (!lBlock)
        return 0;
    const uint32_t lStart = Tk3dsGetFilePosition();
    if (lStream->Read(lBlock.get(), lBytes) != lBytes) {
        Tk3dsSetFilePosition(lStart);
        return 0;
    }
    const unsigned char *lAt = lBlock.get();
    const unsigned char *const lEnd = lBlock.get() + lBytes;
    auto *lValues = static_cast<float *>(ioTrack.mValues);
    uint32_t i = 0;
    // The usual value sizes get loops of a known length.
    switch (lFloats) {
    case 1:
        i = DecodeTrackKeys3ds<1>(ioTrack.mKeys, lValues, lCount, lAt, lEnd);
        break;
    case 3:
        i = DecodeTrackKeys3ds<3>(ioTrack.mKeys, lValues, lCount, lAt, lEnd);
        break;
    case 4:
        i = DecodeTrackKeys3ds<4>(ioTrack.mKeys, lValues, lCount, lAt, lEnd);
        break;
    default:
        i = DecodeTrackKeys3ds<0>(ioTrack.mKeys, lValues, lCount, lAt, lEnd, lFloats);
        break;
    }
    if (lAt != lEnd)
        Tk3dsSetFilePosition(lStart + uint32_t(lAt - lBlock.get()));
    return i;
}

bool Tk3dsWriteTrackKeysAsBlock(Tk3dsTrackValue pValue, const Tk3dsTrack &pTrack)
{
    const int lFloats = TrackValueFloats3ds(pValue);
    const uint32_t lCount = pTrack.mHeader.mKeyCount;
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    if (lFloats < 0 || !lStream)
        return false;
    if (lCount == 0)
        return true;
    size_t lBytes = 0;
    for (uint32_t i = 0; i < lCount; ++i)
        lBytes +=
            cKeyHeadBytes3ds + sizeof(float) * size_t(cKeyFieldCounts3ds[pTrack.mKeys[i].mFlags & 0x1f] + lFloats);
    Block3ds lBlock(static_cast<unsigned char *>(KPqxMemAlloc(lBytes)));
    if (!lBlock)
        return false;
    const auto *lValues = static_cast<const float *>(pTrack.mValues);
    switch (lFloats) {
    case 1:
        EncodeTrackKeys3ds<1>(lBlock.get(), pTrack.mKeys, lValues, lCount);
        break;
    case 3:
        EncodeTrackKeys3ds<3>(lBlock.get(), pTrack.mKeys, lValues, lCount);
        break;
    case 4:
        EncodeTrackKeys3ds<4>(lBlock.get(), pTrack.mKeys, lValues, lCount);
        break;
    default:
        EncodeTrackKeys3ds<0>(lBlock.get(), pTrack.mKeys, lValues, lCount, lFloats);
        break;
    }
    if (lStream->Write(lBlock.get(), lBytes) != lBytes)
        Tk3dsPushError(ERR_WRITING_FILE);
    return true;
}

} // namespace pqxsdk_2012_0
