// Arbitrary text read as a time under both time-text protocols and every time mode, and as
// paths. A time read back is written and read again: it lands on the frame it lies in and
// stays there; normalising a path, or a joined path, once more changes nothing.
#include "system/KPqxFilePaths.h"
#include "system/KTime.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void CheckTimeText(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

/// Written and read once more; aborts when the text does not read back.
KTime ReadWritten(const KTime &pTime, int pMode, int pProtocol)
{
    KTime lRead(1);
    CheckTimeText(lRead.SetTimeString(pTime.GetTimeString(5, pMode, pProtocol), pMode, pProtocol));
    return lRead;
}

void CheckTime(const std::string &pText, int pMode, int pProtocol)
{
    KTime lTime(1);
    if (!lTime.SetTimeString(pText.c_str(), pMode, pProtocol))
        return;
    const KTime lOnce = ReadWritten(lTime, pMode, pProtocol);
    KTime lFrame;
    CheckTimeText(lFrame.SetTime(0, 0, 0, 1, 0, pMode));
    const int64_t lTicks = lFrame.Get();
    const bool lWholeRate = KTime::kTicksPerSecond % lTicks == 0;
    if (lTime.Get() >= INT64_MAX || lTime.Get() <= -INT64_MAX)
        CheckTimeText(lOnce == lTime);
    else if (pProtocol == KTime::eFrameCount || lWholeRate)
        CheckTimeText(lOnce.Get() == lTime.Get() - lTime.Get() % lTicks);
    // Time code of the rates that are not whole splits seconds first: it settles after one more
    // round.
    const KTime lSettled = lWholeRate ? lOnce : ReadWritten(lOnce, pMode, pProtocol);
    CheckTimeText(ReadWritten(lSettled, pMode, pProtocol) == lSettled);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize == 0)
        return 0;
    const int lMode = 1 + pData[0] % 14;
    const std::string lText(reinterpret_cast<const char *>(pData + 1), pSize - 1);
    if (lText.find('\0') != std::string::npos)
        return 0;
    CheckTime(lText, lMode, KTime::eHMSF);
    CheckTime(lText, lMode, KTime::eFrameCount);

    const KString lFull = KPqxGetFullPath(lText.c_str());
    CheckTimeText(KPqxGetFullPath(lFull) == lFull);
    const size_t lSplit = lText.size() / 2;
    const KString lJoined = KPqxJoinPath(lText.substr(0, lSplit).c_str(), lText.c_str() + lSplit);
    CheckTimeText(KPqxGetFullPath(lJoined) == lJoined);
    return 0;
}
