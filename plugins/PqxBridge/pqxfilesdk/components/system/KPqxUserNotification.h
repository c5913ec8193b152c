#pragma once
/// \file KPqxUserNotification.h
/// The user notification of a manager: it collects messages for the user while the SDK works
/// and, when finalised, writes them as lines to its log file.

#include "core/string/KString.h"
#include "core/string/KStringList.h"

namespace pqxsdk_2012_0 {

class KPqxMessageSink;
class KPqxSdkManager;

class KPqxUserNotification
{
public:
    KPqxUserNotification(KPqxSdkManager *pManager, const char *pLogFileName, const char *pDescription);
    KPqxUserNotification(const KPqxUserNotification &) = delete;
    KPqxUserNotification &operator=(const KPqxUserNotification &) = delete;
    virtual ~KPqxUserNotification() = default;

    /// Starts a new collection: earlier messages are dropped.
    void InitAccumulator();
    /// False without memory.
    bool AddMessage(const char *pMessage);
    int GetMessageCount() const { return mMessages.GetCount(); }
    const char *GetMessage(int pIndex) const { return mMessages.GetStringAt(pIndex); }
    /// Appends the description and the collected messages, one a line, to the log file (when
    /// there is one and messages were collected) and empties the collection; false when the
    /// file cannot be written (the messages stay).
    bool Finalize();

    void SetMessageSink(KPqxMessageSink *pSink) { mSink = pSink; }
    KPqxMessageSink *GetMessageSink() const { return mSink; }
    KPqxSdkManager *GetManager() const { return mManager; }
    const char *GetLogFileName() const { return mLogFileName.BufferConst(); }
    const char *GetDescription() const { return mDescription.BufferConst(); }

private:
    KPqxSdkManager *mManager;
    KString mLogFileName;
    KString mDescription;
    KStringList mMessages;
    KPqxMessageSink *mSink = nullptr;
};

} // namespace pqxsdk_2012_0
