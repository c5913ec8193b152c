// The identity of a native file: the creator banner, the time stamp texts, the byte chain of
// the identity values, the footer identifier and the password scrambling.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

KString KPqxFile::GetSdkBanner(bool pWithBuild)
{
    std::string lBanner = std::string("PQX SDK/PQX Plugins") + " version " + "2012.0";
    if (pWithBuild)
        lBanner += std::string(" build=") + std::to_string(20110110);
    return KString(lBanner.c_str());
}

KString KPqxFile::GetTimeStampText() const
{
    const KPqxFileTimeStamp &t = mPrivate->mTimeStamp;
    // Sized for any int values, so that stamps parsed from a file cannot overflow it.
    char lText[128];
    std::snprintf(lText, sizeof lText, "%04d-%02d-%02d %02d:%02d:%02d:%03d", t.mYear, t.mMonth, t.mDay, t.mHour,
                  t.mMinute, t.mSecond, t.mMillisecond);
    return KString(lText);
}

bool KPqxFile::SetTimeStampFromText(const char *pText)
{
    if (!pText)
        return false;
    KPqxFileTimeStamp t;
    if (std::sscanf(pText, "%d-%d-%d %d:%d:%d:%d", &t.mYear, &t.mMonth, &t.mDay, &t.mHour, &t.mMinute, &t.mSecond,
                    &t.mMillisecond) != 7)
        return false;
    mPrivate->mTimeStamp = t;
    return true;
}

KString KPqxFile::GetTimeKeyText() const
{
    const KPqxFileTimeStamp &t = mPrivate->mTimeStamp;
    char lText[128];
    std::snprintf(lText, sizeof lText, "%02d%02d%02d%02d%02d%04d%02d", t.mSecond, t.mMonth, t.mHour, t.mDay,
                  t.mMillisecond / 10, t.mYear, t.mMinute);
    return KString(lText);
}

void KPqxFile::GetTimeKeyBytes(unsigned char outKey[16]) const
{
    const KString lText = GetTimeKeyText();
    std::memset(outKey, 0, 16);
    std::memcpy(outKey, lText.BufferConst(), std::min<size_t>(16, std::strlen(lText.BufferConst())));
}

void KPqxFile::EncodeIdBytes(const unsigned char pIn[16], const unsigned char pKey[16], unsigned char outId[16])
{
    unsigned char lPrevious = KPqxFileIdentityKeys::Current().mStartByte;
    for (int i = 0; i < 16; ++i) {
        outId[i] = pIn[i] ^ pKey[i] ^ lPrevious;
        lPrevious = outId[i];
    }
}

void KPqxFile::DecodeIdBytes(const unsigned char pIn[16], const unsigned char pKey[16], unsigned char outId[16])
{
    unsigned char lPrevious = KPqxFileIdentityKeys::Current().mStartByte;
    for (int i = 0; i < 16; ++i) {
        const unsigned char lIn = pIn[i];
        outId[i] = lIn ^ pKey[i] ^ lPrevious;
        lPrevious = lIn;
    }
}

namespace {

std::string PqxScramblePassword(const std::string &pText, bool pEncode)
{
    const KPqxFileIdentityKeys &lKeys = KPqxFileIdentityKeys::Current();
    std::string lOut(pText.size(), '\0');
    for (size_t i = 0; i < pText.size(); ++i) {
        if (i == 0) {
            lOut[0] = char(pText[0] ^ lKeys.mStartByte);
            continue;
        }
        const char lPrevious = pEncode ? lOut[i - 1] : pText[i - 1];
        lOut[i] = char(pText[i] ^ lKeys.mPasswordKey[i % 5] ^ lPrevious);
    }
    return lOut;
}

} // namespace

std::string KPqxFile::EncodePasswordText(const std::string &pText)
{
    return PqxScramblePassword(pText, true);
}

std::string KPqxFile::DecodePasswordText(const std::string &pText)
{
    return PqxScramblePassword(pText, false);
}

void KPqxFile::BuildFooterId(unsigned char outId[16]) const
{
    const KPqxFileIdentityKeys &lKeys = KPqxFileIdentityKeys::Current();
    unsigned char lKey[16];
    GetTimeKeyBytes(lKey);
    unsigned char lFirst[16];
    unsigned char lSecond[16];
    EncodeIdBytes(lKeys.mIdentity, lKey, lFirst);
    EncodeIdBytes(lFirst, lKeys.mSecondTable, lSecond);
    EncodeIdBytes(lSecond, lKey, outId);
}

bool KPqxFile::CompareFooterId(const unsigned char pFooterId[16], const unsigned char pFileId[16]) const
{
    const KPqxFileIdentityKeys &lKeys = KPqxFileIdentityKeys::Current();
    unsigned char lKey[16];
    GetTimeKeyBytes(lKey);
    unsigned char lFirst[16];
    unsigned char lSecond[16];
    unsigned char lFooter[16];
    unsigned char lFile[16];
    DecodeIdBytes(pFooterId, lKey, lFirst);
    DecodeIdBytes(lFirst, lKeys.mSecondTable, lSecond);
    DecodeIdBytes(lSecond, lKey, lFooter);
    DecodeIdBytes(pFileId, lKey, lFile);
    return std::memcmp(lFooter, lFile, 16) == 0;
}

bool KPqxFile::WriteFileIdentity()
{
    KPqxFilePrivate &p = *mPrivate;
    if (!p.mBinary)
        return p.mError.GetLastErrorID() == -1;
    unsigned char lKey[16];
    GetTimeKeyBytes(lKey);
    unsigned char lId[16];
    EncodeIdBytes(KPqxFileIdentityKeys::Current().mIdentity, lKey, lId);
    FieldWriteBegin("FileId");
    FieldWriteRaw(lId, sizeof lId);
    FieldWriteEnd();
    FieldWriteBegin("CreationTime");
    FieldWriteString(GetTimeStampText());
    FieldWriteEnd();
    FieldWriteBegin("Creator");
    FieldWriteString(GetSdkBanner(true));
    FieldWriteEnd();
    return p.mError.GetLastErrorID() == -1;
}

bool KPqxFile::CheckFileIdentity()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxFieldBlock *lRoot = p.mCurrentSectionRoot;
    if (!p.mBinary || !lRoot || !p.mCurrentStream)
        return true;
    // Both values are copied at most 16 bytes long, zero-padded: a short one cannot be read
    // past its end.
    unsigned char lFileId[16] = {};
    bool lHasId = false;
    if (FieldReadBegin("FileId")) {
        int lSize = 0;
        const void *lData = FieldReadRaw(lSize);
        if (lData && lSize > 0)
            std::memcpy(lFileId, lData, std::min<size_t>(16, size_t(lSize)));
        FieldReadEnd();
        lHasId = true;
    } else if (FieldReadBegin("Source")) {
        const char *lSource = FieldReadString();
        std::memcpy(lFileId, lSource, std::min<size_t>(16, std::strlen(lSource)));
        FieldReadEnd();
        lHasId = true;
    }
    bool lHasTime = false;
    if (FieldReadBegin("CreationTime")) {
        SetTimeStampFromText(FieldReadString());
        FieldReadEnd();
        lHasTime = true;
    }
    FieldReadResetPosition();

    unsigned char lFooterId[16] = {};
    int lRead = 0;
    if (p.mCurrentStream->SetPosition(int64_t(lRoot->GetBlockEnd())) == 0)
        lRead = PeekBytes16(lFooterId);
    p.mCurrentStream->ClearError();
    if (lHasId && lHasTime)
        return lRead == 16 && CompareFooterId(lFooterId, lFileId);
    if (!lHasId && !lHasTime)
        return size_t(p.mCurrentSection) + 1 < p.mSectionStarts.size() || lRead == 0;
    return false;
}

} // namespace pqxsdk_2012_0
