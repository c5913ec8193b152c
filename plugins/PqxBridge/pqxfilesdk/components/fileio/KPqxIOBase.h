#pragma once
/// \file KPqxIOBase.h
/// What importers and exporters share: the file name, an error holder on the I/O texts below,
/// the message text the last reader or writer left, and the manager that made the object.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

/// The I/O error codes, indices of `KPqxIO::cErrorTexts`.
enum KPqxIOError
{
    eIOFileCorrupted,
    eIOFileVersionNotSupportedYet,
    eIOFileVersionNotSupportedAnymore,
    eIOFileNotOpened,
    eIOFileNotCreated,
    eIOOutOfDiskSpace,
    eIOUninitializedFilename,
    eIOUnidentifiedError,
    eIOIndexOutOfRange,
    eIOPasswordError,
    eIOEmbeddedOutOfMemory,
    eIOErrorCount
};

class KPqxIO : public KPqxObjectOf<KPqxIO, KPqxObject>
{
public:
    static const char *const cErrorTexts[eIOErrorCount];

    KPqxIO(KPqxSdkManager *pManager, const char *pName);

    /// Stores the name as UTF-8 text (null stores an empty name); true.
    virtual bool SetFileName(const char *pFileName);
    virtual KString GetFileName();

    /// After a failed import or export the holder is the reader's or writer's as a whole, so
    /// its message count tells which table the code belongs to.
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }
    KString &GetMessageText(KString &outText) const
    {
        outText = mMessageText;
        return outText;
    }

protected:
    ~KPqxIO() override = default;

    KPqxError mError;
    KString mFileName;
    KPqxSdkManager *mManager;
    KString mMessageText;
};

} // namespace pqxsdk_2012_0
