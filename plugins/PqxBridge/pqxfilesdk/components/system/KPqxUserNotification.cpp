#include "system/KPqxUserNotification.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

struct RegisteredEntry
{
    int mId;
    const char *mTitle;
    const char *mDescription;
};

const RegisteredEntry cRegisteredEntries[] = {
    {KPqxUserNotification::eBindPoseInvalidObject, "BindPose - Invalid BindPose",
     "These poses were checked as bind poses but are rest poses."},
    {KPqxUserNotification::eBindPoseInvalidRoot, "BindPose - Invalid Argument",
     "A bind pose was checked without a root node to check it below."},
    {KPqxUserNotification::eBindPoseMissingAncestors, "BindPose - Incomplete BindPose [nodes parents]",
     "These ancestors of posed nodes are missing from their bind pose."},
    {KPqxUserNotification::eBindPoseMissingLinks, "BindPose - Incomplete BindPose [link nodes]",
     "These nodes deform a posed skin but are missing from its bind pose."},
    {KPqxUserNotification::eBindPoseMissingLinkAncestors, "BindPose - Incomplete BindPose [link nodes parents]",
     "These ancestors of skin link nodes are missing from the bind pose."},
    {KPqxUserNotification::eBindPoseMismatchedMatrices, "BindPose - Mismatched Matrices",
     "For these link nodes the bind pose and the skin clusters place mesh and link differently."},
    {KPqxUserNotification::eReadingOrWritingFile, "Reading or writing file.",
     "While reading or writing a file the following notifications have been raised."},
};

} // namespace

KPqxUserNotification::KPqxUserNotification(KPqxSdkManager *pManager, const char *pLogFileName,
                                           const char *pDescription)
    : mManager(pManager)
    , mLogFileName(pLogFileName)
    , mDescription(pDescription)
{
    for (const RegisteredEntry &lRegistered : cRegisteredEntries) {
        Entry *lEntry = KPqxNew<Entry>();
        if (!lEntry)
            continue;
        lEntry->mId = lRegistered.mId;
        lEntry->mTitle = lRegistered.mTitle;
        lEntry->mDescription = lRegistered.mDescription;
        if (mEntries.Add(lEntry) < 0)
            KPqxDelete(lEntry);
    }
}

KPqxUserNotification::~KPqxUserNotification()
{
    for (int i = mEntries.GetCount() - 1; i >= 0; --i)
        KPqxDelete(mEntries[i]);
}

void KPqxUserNotification::InitAccumulator()
{
    mMessages.Clear();
    for (int i = 0; i < mEntries.GetCount(); ++i) {
        mEntries[i]->mDetails.Clear();
        mEntries[i]->mRaised = false;
    }
}

bool KPqxUserNotification::AddMessage(const char *pMessage)
{
    return mMessages.Add(pMessage ? pMessage : "") >= 0;
}

int KPqxUserNotification::FindEntry(int pEntryId) const
{
    for (int i = 0; i < mEntries.GetCount(); ++i)
        if (mEntries[i]->mId == pEntryId)
            return i;
    return -1;
}

int KPqxUserNotification::AddEntry(int pEntryId, const char *pTitle, const char *pDescription, int pLevel)
{
    if (FindEntry(pEntryId) >= 0)
        return pEntryId;
    Entry *lEntry = KPqxNew<Entry>();
    if (!lEntry)
        return -1;
    lEntry->mId = pEntryId;
    lEntry->mTitle = pTitle ? pTitle : "";
    lEntry->mDescription = pDescription ? pDescription : "";
    lEntry->mLevel = pLevel;
    if (mEntries.Add(lEntry) < 0) {
        KPqxDelete(lEntry);
        return -1;
    }
    return pEntryId;
}

int KPqxUserNotification::AddDetail(int pEntryId, const char *pText)
{
    const int lRecord = FindEntry(pEntryId);
    if (lRecord < 0)
        return -1;
    Entry &lEntry = *mEntries[lRecord];
    lEntry.mRaised = true;
    if (pText && *pText && lEntry.mDetails.Find(pText) < 0 && lEntry.mDetails.Add(pText) < 0)
        return -1;
    return lRecord;
}

int KPqxUserNotification::GetDetailCount(int pEntryId) const
{
    const int lRecord = FindEntry(pEntryId);
    return lRecord < 0 ? 0 : mEntries[lRecord]->mDetails.GetCount();
}

const char *KPqxUserNotification::GetDetail(int pEntryId, int pIndex) const
{
    const int lRecord = FindEntry(pEntryId);
    return lRecord < 0 ? nullptr : mEntries[lRecord]->mDetails.GetStringAt(pIndex);
}

bool KPqxUserNotification::IsRaised(int pEntryId) const
{
    const int lRecord = FindEntry(pEntryId);
    return lRecord >= 0 && mEntries[lRecord]->mRaised;
}

const char *KPqxUserNotification::GetEntryTitle(int pEntryId) const
{
    const int lRecord = FindEntry(pEntryId);
    return lRecord < 0 ? nullptr : mEntries[lRecord]->mTitle.BufferConst();
}

const char *KPqxUserNotification::GetEntryDescription(int pEntryId) const
{
    const int lRecord = FindEntry(pEntryId);
    return lRecord < 0 ? nullptr : mEntries[lRecord]->mDescription.BufferConst();
}

int KPqxUserNotification::GetEntryLevel(int pEntryId) const
{
    const int lRecord = FindEntry(pEntryId);
    return lRecord < 0 ? -1 : mEntries[lRecord]->mLevel;
}

bool KPqxUserNotification::WriteEntries(std::FILE *pFile) const
{
    bool lWritten = true;
    for (int i = 0; lWritten && i < mEntries.GetCount(); ++i) {
        const Entry &lEntry = *mEntries[i];
        if (!lEntry.mRaised)
            continue;
        lWritten = std::fprintf(pFile, "%s\n%s\n", lEntry.mTitle.BufferConst(), lEntry.mDescription.BufferConst()) >= 0;
        for (int d = 0; lWritten && d < lEntry.mDetails.GetCount(); ++d)
            lWritten = std::fprintf(pFile, "    %s\n", lEntry.mDetails.GetStringAt(d)) >= 0;
    }
    return lWritten;
}

bool KPqxUserNotification::Finalize()
{
    bool lRaised = false;
    for (int i = 0; i < mEntries.GetCount(); ++i)
        lRaised = lRaised || mEntries[i]->mRaised;
    if ((mMessages.GetCount() == 0 && !lRaised) || mLogFileName.IsEmpty())
        return true;
    std::FILE *lFile = std::fopen(mLogFileName.BufferConst(), "a");
    if (!lFile)
        return false;
    bool lWritten = true;
    if (!mDescription.IsEmpty())
        lWritten = std::fprintf(lFile, "%s\n", mDescription.BufferConst()) >= 0;
    for (int i = 0; lWritten && i < mMessages.GetCount(); ++i)
        lWritten = std::fprintf(lFile, "%s\n", mMessages.GetStringAt(i)) >= 0;
    lWritten = lWritten && WriteEntries(lFile);
    lWritten = std::fclose(lFile) == 0 && lWritten;
    if (lWritten)
        InitAccumulator();
    return lWritten;
}

} // namespace pqxsdk_2012_0
