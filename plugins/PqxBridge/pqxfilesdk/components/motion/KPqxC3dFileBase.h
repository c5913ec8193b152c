#pragma once
/// \file KPqxC3dFileBase.h
/// The C3D file layer over a C `FILE`: a block-buffered reader of 512-byte blocks, a plain
/// writer, the header block and the parameter records. Every count and size read from a file is
/// bounded by the bytes that hold it before anything is allocated.

#include "motion/KPqxC3dNumbers.h"
#include "motion/KPqxC3dValue.h"

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

struct KPqxC3dEvent
{
    char mLabel[5] = {};
    float mTime = 0.0f;
    int mDisplayed = 0;
};

/// A word written once and rewritten later at its file position.
struct KPqxC3dPatch
{
    off_t mPosition = -1;
    uint16_t mValue = 0;
};

struct KPqxC3dHeader
{
    static constexpr int cMaxEvents = 23; // 302 + 9 x 23 bytes fit the header block
    int mParameterBlock = 0;
    int mPointCount = 0;
    int mAnalogPerFrame = 0;
    int mFirstFrame = 0;
    int mLastFrame = 0;
    int mMaxGap = 0;
    float mScale = 0.0f;
    int mDataBlock = 0;
    int mAnalogSamples = 0;
    float mFrameRate = 0.0f;
    int mEventCount = 0;
    KPqxC3dEvent mEvents[cMaxEvents];
};

class KPqxC3dFileBase
{
public:
    static constexpr int cBlockSize = 512;

    KPqxC3dFileBase() = default;
    KPqxC3dFileBase(const KPqxC3dFileBase &) = delete;
    KPqxC3dFileBase &operator=(const KPqxC3dFileBase &) = delete;
    virtual ~KPqxC3dFileBase();

    bool OpenFile(const char *pPath, const char *pMode);
    /// True when a file was open and closed cleanly.
    bool CloseFile();
    FILE *GetFile() const { return mFile; }

    // Block reader: each returns 0 (false) at the end of the file and sets the end flag.
    /// Block index counted from 0; the position in the block becomes 0.
    bool SeekBlock(int64_t pIndex);
    bool ReadByte(uint8_t &outByte);
    bool ReadChar(char &outChar);
    bool ReadWord(uint16_t &outWord);
    bool ReadFloat(float &outFloat);
    /// Count characters and a terminating zero into a buffer of count + 1.
    bool ReadString(char *outText, int pCount);
    bool Skip(int64_t pCount);
    bool AtEnd() const { return mEnd; }
    /// The file position of the next byte the reader gives.
    off_t ReadPosition() const;

    /// The byte at file offset 515 minus 83, taken as the file's type (anything unknown as the
    /// first); loads the first block. 0 when the byte cannot be read.
    int ReadProcessorType();
    /// The header block from the loaded first block; false for a bad or short header.
    bool ReadHeader();
    /// The next parameter-section record, or null at the section's end or the file's.
    KPqxC3dParameter *ReadRecord();
    /// True once a record said it is the last.
    bool SectionEnded() const { return mSectionEnded; }
    /// Lets the records of the section be read again from its start.
    void RestartSection() { mSectionEnded = false; }

    // Writer: little-endian words, floats in the mid-endian form. Failures clear the write flag.
    void WriteByte(uint8_t pByte);
    void WriteWord(uint16_t pWord);
    void WriteFloat(float pValue);
    void WriteRun(uint8_t pByte, int64_t pCount);
    void WriteBytes(const void *pData, size_t pCount);
    void WritePatch(KPqxC3dPatch &ioPatch, uint16_t pValue);
    /// Rewrites the word at its position and returns to the end of the file.
    void RewritePatch(const KPqxC3dPatch &pPatch);
    /// The header values at the start of the file, padded to one block.
    void WriteHeader();
    /// False (nothing written) for a value type that has no type byte.
    bool WriteRecord(const KPqxC3dParameter &pRecord);
    bool WriteOkSoFar() const { return mWriteOk; }

    KPqxC3dHeader mHeader;
    KPqxC3dPatch mPatchWord0;
    KPqxC3dPatch mPatchWord16;
    int mPointGroup = 1;
    bool mUsesPrefixes = false;
    double mUnitFactor = 0.1;
    int mAxisMap[3] = {1, 3, 2};
    int mFileProcessor = ePqxC3dIntel;
    int mMachineProcessor = ePqxC3dIntel;
    KPqxIOSettings *mIOSettings = nullptr;

private:
    bool Refill();
    bool ReadBytes(uint8_t *outBytes, int64_t pCount);
    /// Reads the bytes, counting them off the record's budget; false when it is spent.
    bool ReadCounted(uint8_t *outBytes, int pCount, int64_t &ioBudget);
    /// False when the value cannot be had from the record's bytes.
    bool ReadValue(KPqxC3dParameter &ioRecord, int64_t &ioBudget);

    FILE *mFile = nullptr;
    uint8_t mBlock[cBlockSize] = {};
    int mPosition = 0;
    int mBytes = 0;
    int64_t mBlockIndex = -1;
    bool mEnd = false;
    bool mSectionEnded = false;
    bool mWriteOk = true;
    bool mTypeRead = false;
};

} // namespace pqxsdk_2012_0
