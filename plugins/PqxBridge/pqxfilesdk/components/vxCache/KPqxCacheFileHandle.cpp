/*
 * Puts one cache accessor behind calls that deal in ints, bools and C strings; a forwarding call
 * on a handle without an accessor answers false or 0. The constructor takes the accessor from a
 * process-wide factory and the destructor deletes it. Sample and channel calls go through the
 * general accessor interface, while the folder, base name, read-ahead and I/O calls need
 * FileAccessor(), which can be null even on a valid handle. Text and times are fetched into locals
 * first and copied to the caller only on success. A writer calls CreateForWrite, AddChannel, then
 * BeginFrame, AddChannelData and EndFrame for each frame, and WriteDescription last.
 */
#include "vxCache/KPqxCacheFileHandle.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"
#include "iff/VLIB/vxWString.h"
#include "vxCache/KPqxVxCacheAccessor.h"
#include "vxCache/vxCacheFileAccessor.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <cstdlib>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

KPqxCacheAccessor *CreateFileAccessor()
{
    return KPqxNew<KPqxVxCacheAccessor>();
}

// Shared by the whole process and never null: KPqxSetCacheAccessorFactory puts the default back
// when it is given null, so KPqxCreateCacheAccessor can call it unchecked.
KPqxCacheAccessorFactory s_Factory = &CreateFileAccessor;

/// A new copy of the text on the C heap; false when there is no out pointer or no memory.
bool KPqxHandOut(const char *pText, char **outText)
{
    if (!outText)
        return false;
    // The extra byte carries the terminating NUL: "abc" has length 3, so 4 bytes are allocated and
    // copied.
    const size_t lLength = std::strlen(pText);
    *outText = static_cast<char *>(std::malloc(lLength + 1));
    if (!*outText)
        return false;
    std::memcpy(*outText, pText, lLength + 1);
    return true;
}

// pText is a reference because the argument that computes pFound also fills the string, in
// whichever order the arguments are evaluated. When nothing was found, *outText is left as it was,
// so callers must look at the result before they use or free the pointer.
bool KPqxHandOutString(bool pFound, const KString &pText, char **outText)
{
    return pFound && KPqxHandOut(pText.BufferConst(), outText);
}

bool KPqxHandOutWide(const vxUtil::WString &pText, char **outText)
{
    return KPqxHandOut(pText.toUtf8(), outText);
}

/// The value is taken by reference: it is read only after the call that fills it.
bool KPqxCopyOut(bool pFound, const int64_t &pValue, int *pOut)
{
    // A null pOut counts as failure even when the value was found, and a failed call leaves *pOut
    // unchanged. The accessor interface carries 64-bit times while the handle hands out int;
    // KPqxVxCacheAccessor fills them from int values, so the narrowing below keeps those exact.
    if (!pFound || !pOut)
        return false;
    *pOut = int(pValue);
    return true;
}

} // namespace

KPqxCacheAccessor *KPqxCreateCacheAccessor()
{
    return s_Factory();
}

// Affects only handles constructed afterwards, since each keeps the accessor it was made with. The
// previous factory is returned so that a temporary replacement can be undone: pass the returned
// value back in when done.
KPqxCacheAccessorFactory KPqxSetCacheAccessorFactory(KPqxCacheAccessorFactory pFactory)
{
    const KPqxCacheAccessorFactory lPrevious = s_Factory;
    s_Factory = pFactory ? pFactory : &CreateFileAccessor;
    return lPrevious;
}

// The factory may return null; the handle then still constructs, IsValid() is false and the
// forwarding calls fail.
KPqxCacheFileHandle::KPqxCacheFileHandle()
    : mAccessor(KPqxCreateCacheAccessor())
{
}

KPqxCacheFileHandle::~KPqxCacheFileHandle()
{
    // An accessor that offers no vxCacheFileAccessor has no read-ahead to end from here and goes
    // straight to deletion.
    if (vxCacheFileAccessor *lFile = FileAccessor()) {
        lFile->stopMultiThreadRead();
        lFile->waitForMultiThreadRead();
    }
    // Counterpart of KPqxNew in CreateFileAccessor: an accessor from a replacement factory must be
    // one that KPqxDelete can destroy.
    KPqxDelete(mAccessor);
}

// Takes the base name first and the folder second, the reverse of CreateForWrite. Both are plain C
// strings, so the compiler does not notice swapped arguments.
bool KPqxCacheFileHandle::OpenForRead(const char *pBaseName, const char *pFolder)
{
    return mAccessor && pBaseName && pFolder && mAccessor->OpenForRead(pBaseName, pFolder);
}

bool KPqxCacheFileHandle::CreateForWrite(const char *pFolder, const char *pBaseName, int pFileMode,
                                         int64_t pTimePerFrame)
{
    // The mode is checked here as well as in KPqxVxCacheAccessor, so the rule holds for accessors
    // from a replacement factory too.
    if (!mAccessor || !pFolder || !pBaseName || (pFileMode != 0 && pFileMode != 1))
        return false;
    return mAccessor->CreateForWrite(pFolder, pBaseName, pFileMode, pTimePerFrame);
}

bool KPqxCacheFileHandle::AddChannel(const char *pName, const char *pInterpretation, int pDataType, int *pIndex)
{
    return mAccessor && mAccessor->AddChannel(pName, pInterpretation, pDataType, pIndex);
}

bool KPqxCacheFileHandle::BeginFrame(int pTime)
{
    return mAccessor && mAccessor->BeginFrame(pTime);
}

bool KPqxCacheFileHandle::AddChannelData(int pChannel, int pTime, const void *pValues, unsigned pCount)
{
    return mAccessor && mAccessor->AddChannelData(pChannel, pTime, pValues, pCount);
}

bool KPqxCacheFileHandle::EndFrame()
{
    return mAccessor && mAccessor->EndFrame();
}

bool KPqxCacheFileHandle::WriteDescription()
{
    return mAccessor && mAccessor->WriteDescription();
}

// 0 without an accessor, so a loop over the channels simply does not run.
int KPqxCacheFileHandle::ChannelCount() const
{
    return mAccessor ? mAccessor->ChannelCount() : 0;
}

bool KPqxCacheFileHandle::FindChannel(const char *pName, int *pIndex) const
{
    return mAccessor && mAccessor->FindChannel(pName, pIndex);
}

bool KPqxCacheFileHandle::ChannelName(int pChannel, char **outName) const
{
    KString lName;
    // The call fills lName before KPqxHandOutString reads it, and the local lives until the malloc
    // copy is made; the caller never holds memory of the accessor.
    return mAccessor && KPqxHandOutString(mAccessor->ChannelName(pChannel, lName), lName, outName);
}

bool KPqxCacheFileHandle::ChannelInterpretation(int pChannel, char **outText) const
{
    KString lText;
    return mAccessor && KPqxHandOutString(mAccessor->ChannelInterpretation(pChannel, lText), lText, outText);
}

int KPqxCacheFileHandle::ChannelDataType(int pChannel) const
{
    return mAccessor ? mAccessor->ChannelDataType(pChannel) : 0;
}

bool KPqxCacheFileHandle::IsChannelRegular(int pChannel) const
{
    return mAccessor && mAccessor->IsChannelRegular(pChannel);
}

bool KPqxCacheFileHandle::ChannelSamplingRate(int pChannel, int *pRate) const
{
    int64_t lRate = 0;
    // lRate is both the output of the inner call and a reference argument of KPqxCopyOut. Passed
    // by value, it could be read as 0 before the inner call stored the rate. The time getters
    // below rely on the same rule.
    return mAccessor && KPqxCopyOut(mAccessor->ChannelSamplingRate(pChannel, &lRate), lRate, pRate);
}

bool KPqxCacheFileHandle::ChannelStartTime(int pChannel, int *pTime) const
{
    int64_t lTime = 0;
    return mAccessor && KPqxCopyOut(mAccessor->ChannelStartTime(pChannel, &lTime), lTime, pTime);
}

bool KPqxCacheFileHandle::ChannelEndTime(int pChannel, int *pTime) const
{
    int64_t lTime = 0;
    return mAccessor && KPqxCopyOut(mAccessor->ChannelEndTime(pChannel, &lTime), lTime, pTime);
}

int KPqxCacheFileHandle::ChannelSampleCount(int pChannel) const
{
    return mAccessor ? mAccessor->ChannelSampleCount(pChannel) : 0;
}

bool KPqxCacheFileHandle::ChannelSampleTime(int pChannel, int pIndex, int *pTime) const
{
    int64_t lTime = 0;
    return mAccessor && KPqxCopyOut(mAccessor->ChannelSampleTime(pChannel, pIndex, &lTime), lTime, pTime);
}

bool KPqxCacheFileHandle::ChannelNextTime(int pChannel, int pTime, int *pNext) const
{
    int64_t lNext = 0;
    return mAccessor && KPqxCopyOut(mAccessor->ChannelNextTime(pChannel, pTime, &lNext), lNext, pNext);
}

bool KPqxCacheFileHandle::NextTime(int pTime, int *pNext) const
{
    int64_t lNext = 0;
    return mAccessor && KPqxCopyOut(mAccessor->NextTime(pTime, &lNext), lNext, pNext);
}

bool KPqxCacheFileHandle::ElementCount(int pChannel, int pTime, unsigned *pCount) const
{
    return mAccessor && mAccessor->ElementCount(pChannel, pTime, pCount);
}

bool KPqxCacheFileHandle::Read(int pChannel, int pTime, void *pValues, unsigned pCount, unsigned *pRead)
{
    return mAccessor && mAccessor->Read(pChannel, pTime, pValues, pCount, pRead);
}

bool KPqxCacheFileHandle::Directory(char **outDirectory) const
{
    vxCacheFileAccessor *lFile = FileAccessor();
    vxUtil::WString lText;
    // The text is fetched only when there is a library accessor; without one the return below
    // stops before the empty string could be handed out as a folder.
    if (lFile)
        lFile->directory(lText);
    return lFile && KPqxHandOutWide(lText, outDirectory);
}

bool KPqxCacheFileHandle::BaseName(char **outBaseName) const
{
    vxCacheFileAccessor *lFile = FileAccessor();
    vxUtil::WString lText;
    if (lFile)
        lFile->baseName(lText);
    return lFile && KPqxHandOutWide(lText, outBaseName);
}

// False also for a handle without an accessor, so this alone does not prove that a one-file cache
// is open.
bool KPqxCacheFileHandle::IsPerFrame() const
{
    return mAccessor && mAccessor->IsPerFrame();
}

int KPqxCacheFileHandle::TimePerFrame() const
{
    return mAccessor ? int(mAccessor->TimePerFrame()) : 0;
}

int KPqxCacheFileHandle::FileCount() const
{
    return mAccessor ? mAccessor->FileCount() : 0;
}

bool KPqxCacheFileHandle::FileName(int pIndex, char **outName) const
{
    KString lName;
    return mAccessor && KPqxHandOutString(mAccessor->FileName(pIndex, lName), lName, outName);
}

bool KPqxCacheFileHandle::SetBufferedRead(bool pOn)
{
    vxCacheFileAccessor *lFile = FileAccessor();
    return lFile && lFile->setBufferedRead(pOn);
}

bool KPqxCacheFileHandle::StartMultiThreadRead(bool pVerbose)
{
    vxCacheFileAccessor *lFile = FileAccessor();
    return lFile && lFile->startMultiThreadRead(pVerbose);
}

// Makes only the stop call; the wait for the thread is made in the destructor.
// IsMultiThreadReadRunning tells the current state.
bool KPqxCacheFileHandle::StopMultiThreadRead()
{
    vxCacheFileAccessor *lFile = FileAccessor();
    return lFile && lFile->stopMultiThreadRead();
}

bool KPqxCacheFileHandle::IsMultiThreadReadRunning() const
{
    vxCacheFileAccessor *lFile = FileAccessor();
    return lFile && lFile->isMultiThreadReadRunning();
}

bool KPqxCacheFileHandle::SetBufferSize(unsigned pFrames)
{
    // The result says only that there was an accessor to take the size, not what the library made
    // of the value.
    vxCacheFileAccessor *lFile = FileAccessor();
    if (lFile)
        lFile->setBufferSize(pFrames);
    return lFile != nullptr;
}

bool KPqxCacheFileHandle::ReplaceDataFileIO()
{
    vxCacheFileAccessor *lFile = FileAccessor();
    if (!lFile)
        return false;
    // Ownership passes to the accessor only when it accepts the object. After a refusal nobody
    // else holds it, so it is deleted here.
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeWrite);
    if (lFile->replaceDataFileIO(lIO))
        return true;
    delete lIO;
    return false;
}

bool KPqxCopyCacheChannelData(KPqxCacheFileHandle &pSource, int pSourceChannel, KPqxCacheFileHandle &pTarget,
                              int pTargetChannel, int pTime)
{
    // IsValid() must come first because Accessor() dereferences the pointer. Each channel index
    // counts in its own cache, while the one pTime serves for both.
    vxCacheFileAccessor *lSource = pSource.IsValid() ? pSource.Accessor().FileAccessor() : nullptr;
    vxCacheFileAccessor *lTarget = pTarget.IsValid() ? pTarget.Accessor().FileAccessor() : nullptr;
    return lSource && lTarget &&
           vxCacheFileAccessor::copyChannelData(*lSource, pSourceChannel, *lTarget, pTargetChannel, pTime, false);
}

} // namespace pqxsdk_2012_0
