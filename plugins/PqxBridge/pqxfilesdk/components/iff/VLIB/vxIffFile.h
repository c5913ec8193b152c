#pragma once
/// \file vxIffFile.h
/// `vxIffFile`: holds at most one open `VlibFile` and forwards the writing chunk operations to
/// it; reading goes to the chunk operations on `file()` directly. Destroying it closes a file
/// it still holds.

#include "iff/VLIB/vlibChunk.h"

namespace pqxsdk_2012_0 {

class vxIffFile
{
public:
    /// The size that asks `beginChunk` for a chunk of unknown size.
    static constexpr uint32_t kUnknownSize = 0x80000000u;

    vxIffFile() = default;
    vxIffFile(const vxIffFile &) = delete;
    vxIffFile &operator=(const vxIffFile &) = delete;
    ~vxIffFile();

    VlibFile *file() const { return mFile; }
    /// Holds the file (closing one held before).
    void setFile(VlibFile *pFile);
    /// Closes the held file: the close result, 0 when none was held.
    int close();

    int beginChunk(vxIffTag pTag, uint32_t pSize);
    int writeChunk(vxIffTag pTag, int64_t pCount, const void *pBytes);
    int endChunk();
    int beginGroup(vxIffTag pId, vxIffTag pType);
    int endGroup();
    int writeString(const char *pText);

private:
    VlibFile *mFile = nullptr;
};

} // namespace pqxsdk_2012_0
