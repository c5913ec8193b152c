/*
 * Reads and writes a cache data file as nested IFF chunks, with all steps sharing the position of
 * one vxIffFile. A writer opens the file, writes the header, then for each block begins it, adds
 * the name and array of each channel, and ends it. For a reader, open already consumes the header;
 * it then enters a block, searches for a channel name and takes the element count before the
 * array. Searches run forward, so going back means reopening the file. Typed array methods differ
 * just in tag and sizes and share one write and one read routine.
 */
#include "vxCache/vxCacheFileIffIO.h"

#include "vxCache/vxCacheByteOrder.h"
#include "vxCache/vxCacheDataType.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

/// A programming error: names the place and the expression on the standard error stream and
/// aborts.
#define VX_CACHE_ASSERT(pExpression)                                                                                   \
    do {                                                                                                               \
        if (!(pExpression)) {                                                                                          \
            std::fprintf(stderr, "pqxfilesdk/components/vxCache/vxCacheFileIffIO:%d assertion failed (%s)\n", __LINE__, \
                         #pExpression);                                                                                \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace pqxsdk_2012_0 {

namespace {

// Writing and reading share these tags, so changing one makes existing files unreadable. DBLA,
// FBCA and INTA hold plain doubles, floats and 32-bit integers; DVCA and FVCA hold triples of
// doubles and floats.
constexpr vxIffTag kVxFor4 = vxIffTagOf("FOR4"), kVxCach = vxIffTagOf("CACH"), kVxVrsn = vxIffTagOf("VRSN"),
                   kVxStim = vxIffTagOf("STIM"), kVxEtim = vxIffTagOf("ETIM"), kVxMych = vxIffTagOf("MYCH"),
                   kVxTime = vxIffTagOf("TIME"), kVxChnm = vxIffTagOf("CHNM"), kVxSize = vxIffTagOf("SIZE"),
                   kVxDbla = vxIffTagOf("DBLA"), kVxFbca = vxIffTagOf("FBCA"), kVxInta = vxIffTagOf("INTA"),
                   kVxDvca = vxIffTagOf("DVCA"), kVxFvca = vxIffTagOf("FVCA");

/// The largest data a chunk may hold.
constexpr uint64_t kVxLargestChunkData = 0x7FFFFFFF - 8;
/// Pieces in which a text chunk is read.
constexpr int32_t kVxTextPiece = 4096;

} // namespace

vxCacheFileIffIO::~vxCacheFileIffIO()
{
    // Inside a destructor this virtual call resolves to this class's own close, so the file is
    // released here.
    close();
}

bool vxCacheFileIffIO::open(const vxUtil::WString &pFileName)
{
    const vxUtil::WString &fileName = pFileName;
    VX_CACHE_ASSERT((fileName.length() > 0));
    // Whatever file was open before is given up first, even if the new one then fails to open.
    close();
    mFileName = pFileName;
    const char *lName = mFileName.toLocal();
    VlibFile *lFile = nullptr;
    if (mode() == ModeWrite)
        lFile = vlibOpen(lName, "w");
    else if (mode() == ModeAppend)
        lFile = vlibOpen(lName, "r+");
    else
        lFile = vlibOpen(lName, "r");
    if (!lFile)
        return false;
    // "r+" starts at the beginning of the file, where new blocks would overwrite the header. Until
    // setFile takes the handle, a failure has to close it here.
    if (mode() == ModeAppend && vlibSeek(lFile, 0, 2) != 0) {
        vlibClose(lFile);
        return false;
    }
    mIff.setFile(lFile);
    // Reading leaves the position just behind the header, ready for findNextTimeBlock. When
    // writing, the header is left to the caller.
    return mode() == ModeRead ? readHeader() : true;
}

void vxCacheFileIffIO::close()
{
    mIff.close();
}

bool vxCacheFileIffIO::reopen()
{
    if (!isOpen())
        return false;
    close();
    // open assigns its argument to mFileName, so it gets a copy and not a reference to that same
    // member.
    const vxUtil::WString lName = mFileName;
    return open(lName);
}

bool vxCacheFileIffIO::readText(vxIffTag pTag, vxUtil::WString &pText)
{
    VlibFile *lFile = mIff.file();
    vxIffTag lId = 0;
    uint32_t lSize = 0;
    if (!lFile || vlibReadChunkHeader(lFile, &lId, &lSize) != 0)
        return false;
    // The chunk is skipped even when refused, so the next read starts at the chunk after it. pText
    // keeps its old value.
    if (lSize == 0 || (lSize & 0x80000000u) || lId != pTag) {
        vlibSkipChunk(lFile);
        return false;
    }
    // The text is read as it arrives, so a false size allocates nothing in advance; it ends at
    // its zero, a line end, or size - 1 characters.
    std::string lText;
    // One byte of the size is for the closing zero. A size of 5000 leaves 4999 characters: the
    // first piece has capacity 4096 and brings 4095, the second has capacity 905 and brings the
    // other 904.
    int64_t lLeft = int64_t(lSize) - 1;
    char lPiece[kVxTextPiece];
    while (lLeft > 0) {
        const int32_t lCapacity = int32_t(std::min<int64_t>(lLeft + 1, kVxTextPiece));
        if (!vlibReadString(lFile, lPiece, lCapacity))
            break;
        const size_t lLength = std::strlen(lPiece);
        lText.append(lPiece, lLength);
        lLeft -= int64_t(lLength);
        // A piece shorter than its capacity allows has met the closing zero, and one ending in a
        // line end is complete too; just a full piece can have more text behind it.
        if (int32_t(lLength) < lCapacity - 1 || (lLength > 0 && (lPiece[lLength - 1] == '\n' || lPiece[lLength - 1] == '\r')))
            break;
    }
    pText = vxUtil::WString(lText.c_str(), vxUtil::EncodingUtf8);
    vlibSkipChunk(lFile);
    return true;
}

bool vxCacheFileIffIO::writeText(vxIffTag pTag, const vxUtil::WString &pText)
{
    return mIff.beginChunk(pTag, vxIffFile::kUnknownSize) == 0 && mIff.writeString(pText.toUtf8()) == 0 &&
           mIff.endChunk() == 0;
}

bool vxCacheFileIffIO::writeNumberChunk(vxIffTag pTag, uint32_t pValue)
{
    uint8_t lBytes[4];
    vxIffPut32(pValue, lBytes);
    return mIff.writeChunk(pTag, 4, lBytes) == 0;
}

// The chunk must hold exactly four bytes. On failure pValue is untouched, but the chunk has been
// consumed.
bool vxCacheFileIffIO::readNumberChunk(vxIffTag pTag, uint32_t &pValue)
{
    vxIffTag lId = 0;
    uint32_t lSize = 0;
    const void *lData = mIff.file() ? vlibReadChunk(mIff.file(), &lId, &lSize) : nullptr;
    if (!lData || lId != pTag || lSize != 4)
        return false;
    pValue = vxIffGet32(static_cast<const uint8_t *>(lData));
    return true;
}

bool vxCacheFileIffIO::readHeader()
{
    VlibFile *lFile = mIff.file();
    vxIffTag lId = 0, lType = 0;
    if (!lFile || mode() == ModeWrite || vlibReadGroupHeader(lFile, &lId, &lType) != 0 || lType != kVxCach)
        return false;
    // The version may be empty but its chunk must be present: readText consumes whatever chunk it
    // meets, so without VRSN it would swallow STIM and the start time could not be read.
    if (!readText(kVxVrsn, mVersion))
        mVersion = vxUtil::WString();
    uint32_t lStart = 0, lEnd = 0;
    if (!readNumberChunk(kVxStim, lStart) || !readNumberChunk(kVxEtim, lEnd))
        return false;
    // Times travel as unsigned 32-bit patterns and the cast restores the sign: -24 is stored as
    // 0xFFFFFFE8.
    mStartTime = int32_t(lStart);
    mEndTime = int32_t(lEnd);
    // Leaving the header group puts the reader back at the top level, where the time blocks are.
    return vlibEndGroup(lFile) == 0;
}

bool vxCacheFileIffIO::writeHeader(const vxUtil::WString &pVersion, int32_t pStart, int32_t pEnd)
{
    // The chunks must come in the order readHeader takes them. The first step that fails stops the
    // rest.
    return mIff.beginGroup(kVxFor4, kVxCach) == 0 && writeText(kVxVrsn, pVersion) &&
           writeNumberChunk(kVxStim, uint32_t(pStart)) && writeNumberChunk(kVxEtim, uint32_t(pEnd)) &&
           mIff.endGroup() == 0;
}

// Answers 0 on success, unlike the bool methods around it. In a file read with findTime, the TIME
// chunk must come first in the block.
int vxCacheFileIffIO::beginTimeBlock()
{
    return mIff.beginGroup(kVxFor4, kVxMych);
}

int vxCacheFileIffIO::endTimeBlock()
{
    return mIff.endGroup();
}

// On success the reader is inside the block, and leaveTimeBlock must be called before the next
// search. Groups of other types, and loose chunks between groups, are passed over.
bool vxCacheFileIffIO::findNextTimeBlock()
{
    VlibFile *lFile = mIff.file();
    if (!lFile)
        return false;
    for (;;) {
        vxIffTag lId = 0, lType = 0;
        const int lResult = vlibReadGroupHeader(lFile, &lId, &lType);
        if (lResult == VlibChunkNotAGroup) {
            // An id still set after the skip means the chunk was not passed; going on could meet
            // it again without end.
            if (vlibSkipChunk(lFile) != 0 || lFile->currentLevel->id)
                return false;
            continue;
        }
        if (lResult != 0)
            return false;
        if (lType == kVxMych)
            return true;
        if (vlibEndGroup(lFile) != 0)
            return false;
    }
}

int vxCacheFileIffIO::leaveTimeBlock()
{
    return mIff.file() ? vlibEndGroup(mIff.file()) : VlibErrorBadArgument;
}

bool vxCacheFileIffIO::writeTime(int32_t pTime)
{
    return writeNumberChunk(kVxTime, uint32_t(pTime));
}

bool vxCacheFileIffIO::readTime(int32_t &pTime)
{
    uint32_t lValue = 0;
    if (!readNumberChunk(kVxTime, lValue))
        return false;
    pTime = int32_t(lValue);
    return true;
}

// Unlike readTime, this sets pTime to 0 when the read fails.
bool vxCacheFileIffIO::readTimeValue(int32_t &pTime)
{
    int32_t lTime = 0;
    const bool lRead = readTime(lTime);
    pTime = lTime;
    return lRead;
}

// On success the reader stands behind the block's TIME chunk, ready for findChannel. With blocks
// at 0, 10 and 20 and the reader behind 20, asking for 10 finds no further block, reopens, leaves
// block 0 and stops in block 10.
bool vxCacheFileIffIO::findTime(int32_t pTime, int32_t &pFound)
{
    bool lFirst = true, lRewound = false;
    for (;;) {
        if (!findNextTimeBlock()) {
            // Going back helps only if no block was left during this call; otherwise the search
            // has already covered the later times.
            if (!lFirst || lRewound || !reopen() || !findNextTimeBlock())
                return false;
            lRewound = true;
        }
        int32_t lTime = 0;
        if (!readTime(lTime))
            return false;
        if (lTime == pTime) {
            pFound = lTime;
            return true;
        }
        // A later time in the first block looked at may mean the wanted one lies earlier, so the
        // search restarts once. After an earlier block it proves a gap: with blocks at 0 and 10,
        // asking for 5 ends at 10.
        if (lTime > pTime) {
            if (!lFirst || lRewound || !reopen())
                return false;
            lRewound = true;
            continue;
        }
        if (leaveTimeBlock() != 0)
            return false;
        lFirst = false;
    }
}

// Gives 0 for an empty array and for a missing or malformed SIZE chunk alike.
uint32_t vxCacheFileIffIO::readElementCount()
{
    uint32_t lCount = 0;
    return readNumberChunk(kVxSize, lCount) ? lCount : 0;
}

// pElementSize covers a whole element and pNumberSize one number within it, the unit whose bytes
// are turned. Ten float vectors are 120 bytes, turned as 30 numbers of 4.
bool vxCacheFileIffIO::writeArray(vxIffTag pTag, const void *pElements, uint32_t pCount, size_t pElementSize,
                                  size_t pNumberSize)
{
    if (!writeNumberChunk(kVxSize, pCount))
        return false;
    // Widened before multiplying: 200,000,000 double vectors take 4,800,000,000 bytes, more than
    // 32 bits can hold.
    const uint64_t lBytes = uint64_t(pCount) * pElementSize;
    if (lBytes > kVxLargestChunkData || (lBytes > 0 && !pElements))
        return false;
    // At least one byte is requested, so an empty array still has a buffer and null means that
    // memory ran out. The copy keeps the caller's numbers unchanged.
    std::unique_ptr<uint8_t[]> lData(new (std::nothrow) uint8_t[std::max<uint64_t>(lBytes, 1)]);
    if (!lData)
        return false;
    if (lBytes > 0)
        vxCacheSwapNumbers(static_cast<const uint8_t *>(pElements), lData.get(), size_t(lBytes / pNumberSize),
                           pNumberSize);
    return mIff.writeChunk(pTag, int64_t(lBytes), lData.get()) == 0;
}

bool vxCacheFileIffIO::readArray(vxIffTag pTag, void *pElements, uint32_t pCount, size_t pElementSize,
                                 size_t pNumberSize, bool pSwap)
{
    VlibFile *lFile = mIff.file();
    const uint64_t lBytes = uint64_t(pCount) * pElementSize;
    if (!lFile)
        return false;
    // With nowhere to put the data, the chunk is still read, so that the reader moves past it.
    if (lBytes > 0 && !pElements) {
        vlibReadChunk(lFile, nullptr, nullptr);
        return false;
    }
    // An empty array has a chunk too; it must be consumed, and must carry the right tag and no
    // data.
    if (lBytes == 0) {
        vxIffTag lId = 0;
        uint32_t lSize = 0;
        return vlibReadChunk(lFile, &lId, &lSize) && lId == pTag && lSize == 0;
    }
    if (!vlibReadChunkInto(lFile, pTag, pElements, lBytes))
        return false;
    // The numbers are turned in place, with the caller's buffer as both source and target.
    if (pSwap)
        vxCacheSwapNumbers(static_cast<uint8_t *>(pElements), static_cast<uint8_t *>(pElements),
                           size_t(lBytes / pNumberSize), pNumberSize);
    return true;
}

// Tags and sizes must stay in step with the typed read methods below. An unsupported type returns
// before any chunk is consumed.
bool vxCacheFileIffIO::readStoredArray(int pDataType, void *pElements, uint32_t pCount)
{
    switch (pDataType) {
    case vxCacheDoubleArray:
        return readArray(kVxDbla, pElements, pCount, 8, 8, false);
    case vxCacheDoubleVectorArray:
        return readArray(kVxDvca, pElements, pCount, 24, 8, false);
    case vxCacheInt32Array:
        return readArray(kVxInta, pElements, pCount, 4, 4, false);
    case vxCacheFloatArray:
        return readArray(kVxFbca, pElements, pCount, 4, 4, false);
    case vxCacheFloatVectorArray:
        return readArray(kVxFvca, pElements, pCount, 12, 4, false);
    default:
        return false;
    }
}

bool vxCacheFileIffIO::writeDoubleArray(const double *pElements, uint32_t pCount)
{
    return writeArray(kVxDbla, pElements, pCount, 8, 8);
}

bool vxCacheFileIffIO::readDoubleArray(double *pElements, uint32_t pCount)
{
    return readArray(kVxDbla, pElements, pCount, 8, 8);
}

bool vxCacheFileIffIO::writeFloatArray(const float *pElements, uint32_t pCount)
{
    return writeArray(kVxFbca, pElements, pCount, 4, 4);
}

bool vxCacheFileIffIO::readFloatArray(float *pElements, uint32_t pCount)
{
    return readArray(kVxFbca, pElements, pCount, 4, 4);
}

bool vxCacheFileIffIO::writeInt32Array(const int32_t *pElements, uint32_t pCount)
{
    return writeArray(kVxInta, pElements, pCount, 4, 4);
}

bool vxCacheFileIffIO::readInt32Array(int32_t *pElements, uint32_t pCount)
{
    return readArray(kVxInta, pElements, pCount, 4, 4);
}

bool vxCacheFileIffIO::writeDoubleVectorArray(const double *pElements, uint32_t pCount)
{
    return writeArray(kVxDvca, pElements, pCount, 24, 8);
}

bool vxCacheFileIffIO::readDoubleVectorArray(double *pElements, uint32_t pCount)
{
    return readArray(kVxDvca, pElements, pCount, 24, 8);
}

bool vxCacheFileIffIO::writeFloatVectorArray(const float *pElements, uint32_t pCount)
{
    return writeArray(kVxFvca, pElements, pCount, 12, 4);
}

bool vxCacheFileIffIO::readFloatVectorArray(float *pElements, uint32_t pCount)
{
    return readArray(kVxFvca, pElements, pCount, 12, 4);
}

bool vxCacheFileIffIO::writeChannelName(const vxUtil::WString &pName)
{
    return writeText(kVxChnm, pName);
}

bool vxCacheFileIffIO::readChannelName(vxUtil::WString &pName)
{
    return readText(kVxChnm, pName);
}

// Looks from the current position to the end of the block, so a channel stored earlier in it is
// not found. On success the next chunk is the channel's SIZE, for readElementCount.
bool vxCacheFileIffIO::findChannel(const vxUtil::WString &pName)
{
    VlibFile *lFile = mIff.file();
    if (!lFile)
        return false;
    for (;;) {
        vxIffTag lId = 0, lType = 0;
        uint32_t lSize = 0;
        // Reading the header does not pass the chunk: readText or the skip below still starts from
        // it.
        const int lResult = vlibReadChunkHeader(lFile, &lId, &lSize);
        if (lResult == VlibChunkGroupHeader) {
            // A nested group is entered and left at once, which passes over its contents.
            if (vlibReadGroupHeader(lFile, &lId, &lType) != 0 || vlibEndGroup(lFile) != 0)
                return false;
            continue;
        }
        if (lResult != 0)
            return false;
        // This also passes the SIZE and array chunks of channels whose names did not match.
        if (lId != kVxChnm) {
            if (vlibSkipChunk(lFile) != 0)
                return false;
            continue;
        }
        vxUtil::WString lName;
        if (readText(kVxChnm, lName) && lName == pName)
            return true;
        // A name chunk that could not be passed ends the search.
        if (lFile->currentLevel->id)
            return false;
    }
}

} // namespace pqxsdk_2012_0
