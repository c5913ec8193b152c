#include "system/KPqxUserNotification.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

KPqxUserNotification::KPqxUserNotification(KPqxSdkManager *pManager, const char *pLogFileName,
                                           const char *pDescription)
    : mManager(pManager)
    , mLogFileName(pLogFileName)
    , mDescription(pDescription)
{
}

void KPqxUserNotification::InitAccumulator()
{
    mMessages.Clear();
}

bool KPqxUserNotification::AddMessage(const char *pMessage)
{
    return mMessages.Add(pMessage ? pMessage : "") >= 0;
}

bool KPqxUserNotification::Finalize()
{
    if (mMessages.GetCount() == 0 || mLogFileName.IsEmpty())
        return true;
    std::FILE *lFile = std::fopen(mLogFileName.BufferConst(), "a");
    if (!lFile)
        return false;
    bool lWritten = true;
    if (!mDescription.IsEmpty())
        lWritten = std::fprintf(lFile, "%s\n", mDescription.BufferConst()) >= 0;
    for (int i = 0; lWritten && i < mMessages.GetCount(); ++i)
        lWritten = std::fprintf(lFile, "%s\n", mMessages.GetStringAt(i)) >= 0;
    lWritten = std::fclose(lFile) == 0 && lWritten;
    if (lWritten)
        mMessages.Clear();
    return lWritten;
}

} // namespace pqxsdk_2012_0
