#pragma once
// A run of whole fields, recorded once in the binary encoding, that a binary file writes again
// in one step: its records' end offsets (those inside whole blocks of the run too, where the
// recording allows blocks) are moved to where the run lands, so the bytes equal those of
// writing the fields one by one. Scalar values marked while the
// run is recorded are patched with the values given for each write.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFile;

class KPqxRecordedFields
{
public:
    /// Records the fields `pWrite` writes, in the byte order given. False (and empty) when the
    /// writing failed, wrote nothing, left a block open, or wrote a block while `pBlocks` is
    /// false. A block the run opens and closes is moved with it: its null record stays zeros.
    bool Record(bool pBigEndian, const std::function<void(KPqxFile &)> &pWrite, bool pBlocks = false);
    /// Called while recording, before `pScratch` gets `pCount` scalar values of `pSize` bytes
    /// (4 or 8): those values are patched on every write of the run.
    void MarkScalars(const KPqxFile &pScratch, int pCount, int pSize);

    bool IsEmpty() const { return mBytes.empty(); }
    bool IsBigEndian() const { return mBigEndian; }
    /// The run's bytes with each record's end offset relative to the run's start.
    const std::vector<unsigned char> &GetBytes() const { return mBytes; }
    /// Where in the bytes each record (and so its end offset) begins.
    const std::vector<uint32_t> &GetRecordStarts() const { return mRecordStarts; }

    /// A marked scalar's place in the bytes and its size.
    struct Patch
    {
        uint32_t mAt;
        uint32_t mSize;
    };
    const std::vector<Patch> &GetPatches() const { return mPatches; }

private:
    /// Checks the records between the two places of the bytes, each flat or, `pDepth` levels
    /// down at most, holding a block, and makes their end offsets relative to the run's start.
    bool CheckRecords(size_t pAt, size_t pEnd, uint64_t pScratchStart, bool pBigEndian, int pDepth);

    std::vector<unsigned char> mBytes;
    std::vector<uint32_t> mRecordStarts;
    std::vector<Patch> mPatches;
    /// Where the run begins in the scratch file while it is recorded.
    int64_t mScratchStart = 0;
    bool mBigEndian = false;
};

} // namespace pqxsdk_2012_0
