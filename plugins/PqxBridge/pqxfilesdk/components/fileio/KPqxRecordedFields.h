#pragma once
// A run of whole fields without blocks, recorded once in the binary encoding, that a binary
// file writes again in one step: its records' end offsets are moved to where the run lands,
// so the bytes equal those of writing the fields one by one.
#include <cstdint>
#include <functional>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFile;

class KPqxRecordedFields
{
public:
    /// Records the fields `pWrite` writes, in the byte order given. False (and empty) when the
    /// writing failed, wrote nothing, or wrote a block: a block's records can't be moved.
    bool Record(bool pBigEndian, const std::function<void(KPqxFile &)> &pWrite);

    bool IsEmpty() const { return mBytes.empty(); }
    bool IsBigEndian() const { return mBigEndian; }
    /// The run's bytes with each record's end offset relative to the run's start.
    const std::vector<unsigned char> &GetBytes() const { return mBytes; }
    /// Where in the bytes each record (and so its end offset) begins.
    const std::vector<uint32_t> &GetRecordStarts() const { return mRecordStarts; }

private:
    std::vector<unsigned char> mBytes;
    std::vector<uint32_t> mRecordStarts;
    bool mBigEndian = false;
};

} // namespace pqxsdk_2012_0
