// The count of readers holding each toolkit file context.
#include "3ds/access/KPqx3dsSharedFiles.h"

#include "3ds/Tk3dsFile.h"

#include <cstdint>
#include <map>

namespace pqxsdk_2012_0 {

namespace {

std::map<Tk3dsFile *, int> &SharedFileHolds()
{
    static std::map<Tk3dsFile *, int> sHolds;
    return sHolds;
}

/// Whether some toolkit file is open, ours or another user's.
bool AnyToolkitFileOpen()
{
    for (int i = 0; i < Tk3dsFileTableCount(); ++i)
        if (Tk3dsIsFileIndexOpen(uint8_t(i)))
            return true;
    return false;
}

} // namespace

Tk3dsFile *KPqx3dsOpenShared(const char *pPath)
{
    Tk3dsFile *lFile = Tk3dsOpenFile(pPath, "rb");
    if (lFile)
        ++SharedFileHolds()[lFile];
    return lFile;
}

void KPqx3dsCloseShared(Tk3dsFile *pFile)
{
    std::map<Tk3dsFile *, int> &lHolds = SharedFileHolds();
    const auto lHold = lHolds.find(pFile);
    if (lHold == lHolds.end())
        return;
    if (--lHold->second > 0)
        return;
    lHolds.erase(lHold);
    KPqx3dsCloseUnshared(pFile);
}

void KPqx3dsCloseUnshared(Tk3dsFile *pFile)
{
    if (!pFile)
        return;
    Tk3dsCloseFile(pFile);
    if (!AnyToolkitFileOpen())
        Tk3dsCloseAllFiles();
}

} // namespace pqxsdk_2012_0
