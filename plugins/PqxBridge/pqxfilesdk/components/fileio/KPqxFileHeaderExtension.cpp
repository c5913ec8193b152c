// The header extension of a native file: the block that says which version the file holds,
// whether it is enciphered, which camera resolution the scene uses and who created it when.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"

#include <bit>
#include <memory>

namespace pqxsdk_2012_0 {

namespace {

/// The first value of the first instance of a field of a parsed header block.
class PqxHeaderBlockReader
{
public:
    PqxHeaderBlockReader(KPqxFieldBlock *pBlock, bool pBigEndian)
        : mBlock(pBlock)
        , mSwap(pBigEndian != (std::endian::native == std::endian::big))
    {
    }

    KPqxFieldValues *Values(const char *pName) const
    {
        KPqxFieldInstances *lField = mBlock ? mBlock->FindField(pName) : nullptr;
        KPqxFieldInstance *lInstance = lField ? lField->GetInstance(0) : nullptr;
        return lInstance ? &lInstance->mValues : nullptr;
    }
    bool Has(const char *pName) const { return Values(pName) != nullptr; }
    int Int(const char *pName, int pDefault = 0) const
    {
        KPqxFieldValues *lValues = Values(pName);
        return lValues && lValues->GetValueCount() > 0 ? lValues->GetInt(0, mSwap) : pDefault;
    }
    double Double(const char *pName) const
    {
        KPqxFieldValues *lValues = Values(pName);
        return lValues && lValues->GetValueCount() > 0 ? lValues->GetDouble(0, mSwap) : 0.0;
    }
    KString String(const char *pName) const
    {
        KPqxFieldValues *lValues = Values(pName);
        return lValues && lValues->GetValueCount() > 0 ? KString(lValues->GetString(0, mSwap)) : KString("");
    }
    /// The parsed nested block of the field, owned by this block; null when it has none or it
    /// does not parse.
    KPqxFieldBlock *Child(const char *pName) const
    {
        KPqxFieldValues *lValues = Values(pName);
        if (!lValues || lValues->GetNestedBlock() == 0)
            return nullptr;
        KPqxFieldBlock *lChild = mBlock->CreateChildBlock(lValues->GetNestedBlock());
        return lChild && lChild->Parse() ? lChild : nullptr;
    }
    bool Swap() const { return mSwap; }

private:
    KPqxFieldBlock *mBlock;
    bool mSwap;
};

} // namespace

void KPqxFile::BeginHeaderExtension()
{
    FieldWriteBegin("PQXHeaderExtension");
    FieldWriteBlockBegin();
}

void KPqxFile::EndHeaderExtension()
{
    FieldWriteBlockEnd();
    FieldWriteEnd();
}

void KPqxFile::WriteHeaderExtensionFields(KPqxFileHeaderInfo *pHeaderInfo)
{
    KPqxFilePrivate &p = *mPrivate;
    FieldWriteIntField("PQXHeaderVersion", KPqxFileConstants::kHeaderExtensionVersion);
    FieldWriteIntField("PQXVersion", p.mFileVersion);
    if (p.mBinary)
        FieldWriteIntField("EncryptionType", p.mEncrypted ? 1 : 0);
    if (pHeaderInfo && pHeaderInfo->mDefaultRenderResolution.mIsOK &&
        !pHeaderInfo->mDefaultRenderResolution.mResolutionMode.IsEmpty()) {
        const KPqxDefaultRenderResolution &r = pHeaderInfo->mDefaultRenderResolution;
        FieldWriteBegin("CurrentCameraResolution");
        FieldWriteBlockBegin();
        FieldWriteBegin("CameraName");
        FieldWriteString(r.mCameraName);
        FieldWriteEnd();
        FieldWriteBegin("CameraResolutionMode");
        FieldWriteString(r.mResolutionMode);
        FieldWriteEnd();
        FieldWriteDoubleField("CameraResolutionW", r.mResolutionW);
        FieldWriteDoubleField("CameraResolutionH", r.mResolutionH);
        FieldWriteBlockEnd();
        FieldWriteEnd();
    }
    const KPqxFileTimeStamp &t = p.mTimeStamp;
    FieldWriteBegin("CreationTimeStamp");
    FieldWriteBlockBegin();
    FieldWriteIntField("Version", KPqxFileConstants::kTimeStampBlockVersion);
    FieldWriteIntField("Year", t.mYear);
    FieldWriteIntField("Month", t.mMonth);
    FieldWriteIntField("Day", t.mDay);
    FieldWriteIntField("Hour", t.mHour);
    FieldWriteIntField("Minute", t.mMinute);
    FieldWriteIntField("Second", t.mSecond);
    FieldWriteIntField("Millisecond", t.mMillisecond);
    FieldWriteBlockEnd();
    FieldWriteEnd();
    FieldWriteBegin("Creator");
    FieldWriteString(GetSdkBanner(false));
    FieldWriteEnd();
    // Every writer is built in until the plug-in registry can say otherwise, so "OtherFlags"
    // with "FlagIOPlugin" is never written yet.
}

bool KPqxFile::WriteHeaderExtension(KPqxFileHeaderInfo *pHeaderInfo)
{
    KPqxFilePrivate &p = *mPrivate;
    BeginHeaderExtension();
    WriteHeaderExtensionFields(pHeaderInfo);
    EndHeaderExtension();
    if (p.mBinary)
        WriteNullRecord();
    return p.mError.GetLastErrorID() == -1;
}

bool KPqxFile::ReadHeaderExtension(int64_t &pPosition, KPqxFileHeaderInfo *pHeaderInfo)
{
    KPqxFilePrivate &p = *mPrivate;
    if (pPosition < 0 || pPosition > int64_t(KPqxFileConstants::kMaxOffset))
        return true;
    std::unique_ptr<KPqxFieldBlock> lBlock(
        KPqxFieldBlock::Create(p.mCurrentStream, uint32_t(pPosition), p.mBinary, p.mBigEndian));
    if (!lBlock) {
        p.mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    uint32_t lAfter = 0;
    if (!lBlock->FindSection("PQXHeaderExtension", lAfter)) {
        p.mCurrentStream->SetPosition(pPosition);
        return true;
    }
    if (!lBlock->Parse()) {
        p.mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    if (p.mBinary)
        pPosition = lAfter;

    const PqxHeaderBlockReader lHeader(lBlock.get(), p.mBigEndian);
    const int lHeaderVersion = lHeader.Int("PQXHeaderVersion");
    const int lVersion = lHeader.Int("PQXVersion");
    p.mFileVersion = lVersion;
    if (pHeaderInfo)
        pHeaderInfo->mFileVersion = lVersion;

    bool lResult = true;
    if (p.mBinary) {
        const int lEncryption = lHeader.Int("EncryptionType");
        if (lEncryption == 0 || lEncryption == 1) {
            p.mEncrypted = lEncryption == 1;
        } else {
            p.mError.SetLastErrorWithText(eVersionNotSupportedYet, "Encryption type is not supported");
            lResult = false;
        }
    }
    if (lHeaderVersion > 1000 && pHeaderInfo) {
        if (KPqxFieldBlock *lChild = lHeader.Child("CurrentCameraResolution")) {
            const PqxHeaderBlockReader lCamera(lChild, p.mBigEndian);
            KPqxDefaultRenderResolution &r = pHeaderInfo->mDefaultRenderResolution;
            r.mCameraName = lCamera.String("CameraName");
            r.mResolutionMode = lCamera.String("CameraResolutionMode");
            r.mResolutionW = lCamera.Double("CameraResolutionW");
            r.mResolutionH = lCamera.Double("CameraResolutionH");
            r.mIsOK = true;
        }
    }
    if (lHeaderVersion > 1001 && pHeaderInfo) {
        if (KPqxFieldBlock *lChild = lHeader.Child("CreationTimeStamp")) {
            const PqxHeaderBlockReader lStamp(lChild, p.mBigEndian);
            if (lStamp.Int("Version") > 999) {
                KPqxFileTimeStamp &t = pHeaderInfo->mCreationTimeStamp;
                pHeaderInfo->mCreationTimeStampPresent = true;
                t.mYear = lStamp.Int("Year");
                t.mMonth = lStamp.Int("Month");
                t.mDay = lStamp.Int("Day");
                t.mHour = lStamp.Int("Hour");
                t.mMinute = lStamp.Int("Minute");
                t.mSecond = lStamp.Int("Second");
                t.mMillisecond = lStamp.Int("Millisecond");
            }
        }
        pHeaderInfo->mCreator = lHeader.String("Creator");
    }
    if (lHeaderVersion > 1002 && pHeaderInfo) {
        if (KPqxFieldBlock *lChild = lHeader.Child("OtherFlags")) {
            const PqxHeaderBlockReader lFlags(lChild, p.mBigEndian);
            pHeaderInfo->mPLE = lFlags.Int("FlagPLE") == 1;
            pHeaderInfo->mIOPlugin = lFlags.Int("FlagIOPlugin") == 1;
        }
    }
    if (!lResult)
        return false;
    if (!pHeaderInfo)
        return true;
    // The hook reads the header's own fields (its scene information) through the field
    // interface: the header block is the current one for the call.
    KPqxFieldBlock *lRoot = p.mCurrentSectionRoot;
    KPqxFieldBlock *lCurrent = p.mCurrentBlock;
    const int lDepth = p.mReadDepth;
    p.mCurrentSectionRoot = lBlock.get();
    p.mCurrentBlock = lBlock.get();
    p.mReadDepth = 0;
    KPqxFileUpdateReadInstance(p);
    const bool lValid = pHeaderInfo->IsValid(this);
    p.mCurrentSectionRoot = lRoot;
    p.mCurrentBlock = lCurrent;
    p.mReadDepth = lDepth;
    KPqxFileUpdateReadInstance(p);
    return lValid;
}

} // namespace pqxsdk_2012_0
