#pragma once
// Helpers of the field interface tests: files written through the field writers in each
// encoding, and opened again from memory with their main section.
#include "PqxFileFixtures.h"

#include <functional>
#include <memory>

namespace pqxsdk_2012_0::test {

/// An encoding a file is written in.
struct PqxFieldEncoding
{
    bool mBinary;
    bool mBigEndian;
    const char *mName;
};

inline const PqxFieldEncoding kPqxFieldEncodings[] = {
    {true, false, "binary little-endian"}, {true, true, "binary big-endian"}, {false, false, "text"}};

/// The bytes of a file of the version whose section 0 the function writes.
inline std::vector<unsigned char> PqxWriteFields(const PqxFieldEncoding &pEncoding,
                                                 const std::function<void(KPqxFile &)> &pWrite, int pVersion = 7100)
{
    PqxFixedClockScope lClock;
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("fields.pqx");
    KPqxFile lFile;
    lFile.SetVersion7(true);
    EXPECT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, pVersion, pEncoding.mBinary, false));
    lFile.SetBigEndian(pEncoding.mBigEndian);
    EXPECT_TRUE(lFile.ProjectWriteHeader());
    pWrite(lFile);
    EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
    EXPECT_TRUE(lFile.ProjectClose());
    return ReadFileBytes(lPath);
}

/// A file read from its bytes (kept with it) with its main section open.
class PqxOpenedFields
{
public:
    explicit PqxOpenedFields(std::vector<unsigned char> pBytes)
        : mBytes(std::move(pBytes))
    {
        mFile.SetVersion7(true);
        mOpened = mFile.ProjectOpenMemory(mBytes.data(), mBytes.size(), nullptr, false, true);
    }
    PqxOpenedFields(const PqxFieldEncoding &pEncoding, const std::function<void(KPqxFile &)> &pWrite,
                    int pVersion = 7100)
        : PqxOpenedFields(PqxWriteFields(pEncoding, pWrite, pVersion))
    {
    }

    bool IsOpen() const { return mOpened; }
    KPqxFile &File() { return mFile; }
    KPqxFile *operator->() { return &mFile; }

private:
    std::vector<unsigned char> mBytes;
    KPqxFile mFile;
    bool mOpened = false;
};

} // namespace pqxsdk_2012_0::test
