#pragma once
/// \file KPqxUserNotification.h
/// The user notification of a manager: it collects messages for the user while the SDK works
/// and, when finalised, writes them as lines to its log file. Besides plain messages it holds
/// registered entries, each a title and an explanation by id, under which the SDK lists the
/// details of one kind of finding (the bind-pose check's missing nodes, for example).

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "core/string/KStringList.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

class KPqxMessageSink;
class KPqxSdkManager;

class KPqxUserNotification
{
public:
    KPqxUserNotification(KPqxSdkManager *pManager, const char *pLogFileName, const char *pDescription);
    KPqxUserNotification(const KPqxUserNotification &) = delete;
    KPqxUserNotification &operator=(const KPqxUserNotification &) = delete;
    virtual ~KPqxUserNotification();

    /// The ids of the entries every notification registers.
    enum EEntry
    {
        eBindPoseInvalidObject = 0,
        eBindPoseInvalidRoot = 1,
        eBindPoseMissingAncestors = 2,
        eBindPoseMissingLinks = 3,
        eBindPoseMissingLinkAncestors = 4,
        eBindPoseMismatchedMatrices = 5,
        eReadingOrWritingFile = 6
    };

    /// Starts a new collection: earlier messages and details are dropped.
    void InitAccumulator();
    /// False without memory.
    bool AddMessage(const char *pMessage);
    int GetMessageCount() const { return mMessages.GetCount(); }
    const char *GetMessage(int pIndex) const { return mMessages.GetStringAt(pIndex); }
    /// Appends the description and the collected messages, one a line, to the log file (when
    /// there is one and messages were collected) and empties the collection; false when the
    /// file cannot be written (the messages stay).
    bool Finalize();

    /// Registers an entry of the id with its title, explanation and level unless one with the
    /// id exists (that one stays as it is); the id, or -1 without memory.
    int AddEntry(int pEntryId, const char *pTitle, const char *pDescription, int pLevel);
    /// Lists the text under the entry of the id and marks the entry raised; an empty text, or
    /// one the entry lists already, adds no line. The index of the entry's record, or -1 when
    /// no entry has the id (or without memory).
    int AddDetail(int pEntryId, const char *pText);
    /// 0, or null, for an id without entry or an index outside its details.
    int GetDetailCount(int pEntryId) const;
    const char *GetDetail(int pEntryId, int pIndex) const;
    /// Whether a detail was added under the entry since the collection started.
    bool IsRaised(int pEntryId) const;
    /// The entry's title and explanation; null for an id without entry.
    const char *GetEntryTitle(int pEntryId) const;
    const char *GetEntryDescription(int pEntryId) const;
    /// The entry's level (0 for the entries every notification registers); -1 without entry.
    int GetEntryLevel(int pEntryId) const;

    void SetMessageSink(KPqxMessageSink *pSink) { mSink = pSink; }
    KPqxMessageSink *GetMessageSink() const { return mSink; }
    KPqxSdkManager *GetManager() const { return mManager; }
    const char *GetLogFileName() const { return mLogFileName.BufferConst(); }
    const char *GetDescription() const { return mDescription.BufferConst(); }

private:
    struct Entry
    {
        int mId;
        KString mTitle;
        KString mDescription;
        int mLevel = 0;
        KStringList mDetails;
        bool mRaised = false;
    };
    /// The record index of the id, or -1.
    int FindEntry(int pEntryId) const;
    /// Writes the raised entries, each its title, explanation and details.
    bool WriteEntries(std::FILE *pFile) const;

    KPqxArray<Entry *> mEntries;
    KPqxSdkManager *mManager;
    KString mLogFileName;
    KString mDescription;
    KStringList mMessages;
    KPqxMessageSink *mSink = nullptr;
};

} // namespace pqxsdk_2012_0
