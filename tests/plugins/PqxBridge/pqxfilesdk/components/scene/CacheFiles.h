#pragma once
// Scratch folders for the SDK's file tests, a runner of outside programs, and point-cache files written byte by byte (not through
// the SDK) so that the reader is checked against the layout itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A new empty folder, removed with its files at the end; optionally the working directory
/// for its lifetime.
class ScratchFolder
{
public:
    explicit ScratchFolder(bool pMakeCurrent = false)
    {
        char lTemplate[] = "/tmp/pqx_cache_XXXXXX";
        mPath = mkdtemp(lTemplate);
        if (pMakeCurrent) {
            mPrevious = std::filesystem::current_path();
            std::filesystem::current_path(mPath);
        }
    }
    ~ScratchFolder()
    {
        if (!mPrevious.empty())
            std::filesystem::current_path(mPrevious);
        std::error_code lError;
        std::filesystem::remove_all(mPath, lError);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    std::string Path(const std::string &pName) const { return mPath + "/" + pName; }
    const std::string &Root() const { return mPath; }

private:
    std::string mPath;
    std::filesystem::path mPrevious;
};

/// Runs the program with the arguments (no shell); its exit code, -1 when it did not run.
inline int RunProgram(std::vector<std::string> pArguments)
{
    std::vector<char *> lArgv;
    for (std::string &lArgument : pArguments)
        lArgv.push_back(lArgument.data());
    lArgv.push_back(nullptr);
    const pid_t lChild = fork();
    if (lChild == 0) {
        execvp(lArgv[0], lArgv.data());
        _exit(127);
    }
    int lStatus = 0;
    if (lChild < 0 || waitpid(lChild, &lStatus, 0) != lChild || !WIFEXITED(lStatus))
        return -1;
    return WEXITSTATUS(lStatus);
}

inline void WriteBytes(const std::string &pPath, const std::vector<uint8_t> &pBytes)
{
    std::filesystem::create_directories(std::filesystem::path(pPath).parent_path());
    std::ofstream lFile(pPath, std::ios::binary);
    lFile.write(reinterpret_cast<const char *>(pBytes.data()), std::streamsize(pBytes.size()));
    ASSERT_TRUE(lFile.good()) << pPath;
}

inline std::vector<uint8_t> ReadBytes(const std::string &pPath)
{
    std::ifstream lFile(pPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(lFile), std::istreambuf_iterator<char>());
}

template <typename T>
void AppendValue(std::vector<uint8_t> &pBytes, T pValue)
{
    uint8_t lRaw[sizeof(T)];
    std::memcpy(lRaw, &pValue, sizeof(T));
    pBytes.insert(pBytes.end(), lRaw, lRaw + sizeof(T));
}

template <typename T>
T ValueAt(const std::vector<uint8_t> &pBytes, size_t pOffset)
{
    T lValue{};
    if (pOffset + sizeof(T) <= pBytes.size())
        std::memcpy(&lValue, pBytes.data() + pOffset, sizeof(T));
    return lValue;
}

struct Pc2Header
{
    char mSignature[12] = {'P', 'O', 'I', 'N', 'T', 'C', 'A', 'C', 'H', 'E', '2', '\0'};
    int32_t mVersion = 1;
    int32_t mPointCount = 2;
    float mStartFrame = 0.0f;
    float mSampleRate = 1.0f;
    int32_t mSampleCount = 3;
};

/// Headers a reader must refuse, by name: one per field that can be wrong.
inline std::vector<std::pair<std::string, Pc2Header>> BadPc2Headers()
{
    std::vector<std::pair<std::string, Pc2Header>> lCases;
    Pc2Header lHeader;
    lHeader.mSignature[11] = '!';
    lCases.push_back({"signature", lHeader});
    lHeader = Pc2Header();
    lHeader.mVersion = 2;
    lCases.push_back({"version 2", lHeader});
    lHeader = Pc2Header();
    lHeader.mPointCount = 0;
    lCases.push_back({"no points", lHeader});
    lHeader = Pc2Header();
    lHeader.mPointCount = -4;
    lCases.push_back({"negative points", lHeader});
    lHeader = Pc2Header();
    lHeader.mSampleRate = 0.0f;
    lCases.push_back({"sample rate 0", lHeader});
    lHeader = Pc2Header();
    lHeader.mSampleRate = std::numeric_limits<float>::quiet_NaN();
    lCases.push_back({"sample rate NaN", lHeader});
    lHeader = Pc2Header();
    lHeader.mSampleRate = std::numeric_limits<float>::infinity();
    lCases.push_back({"sample rate infinite", lHeader});
    lHeader = Pc2Header();
    lHeader.mSampleCount = 0;
    lCases.push_back({"no samples", lHeader});
    return lCases;
}

/// The header, then the values as floats (all the samples, or fewer for a short file).
inline std::vector<uint8_t> Pc2Bytes(const Pc2Header &pHeader, const std::vector<float> &pValues)
{
    std::vector<uint8_t> lBytes(pHeader.mSignature, pHeader.mSignature + 12);
    AppendValue(lBytes, pHeader.mVersion);
    AppendValue(lBytes, pHeader.mPointCount);
    AppendValue(lBytes, pHeader.mStartFrame);
    AppendValue(lBytes, pHeader.mSampleRate);
    AppendValue(lBytes, pHeader.mSampleCount);
    for (float lValue : pValues)
        AppendValue(lBytes, lValue);
    return lBytes;
}

/// Values 0.5 x (index + 1) for every coordinate of every sample.
inline std::vector<float> Pc2Values(int pPoints, int pSamples)
{
    std::vector<float> lValues(size_t(pPoints) * 3 * size_t(pSamples));
    for (size_t i = 0; i < lValues.size(); ++i)
        lValues[i] = 0.5f * float(i + 1);
    return lValues;
}

} // namespace pqxsdk_2012_0::test
