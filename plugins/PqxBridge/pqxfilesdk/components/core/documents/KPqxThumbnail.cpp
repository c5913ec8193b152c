// The thumbnail's image record: its size codes, byte sizes and pixel buffer.
#include "core/documents/KPqxThumbnails.h"

#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pqxsdk_2012_0 {

bool KPqxThumbnail::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    CustomHeight.DefineWithDefault(this, DTInteger, "CustomHeight", pForceSet, 100);
    CustomWidth.DefineWithDefault(this, DTInteger, "CustomWidth", pForceSet, 100);
    return true;
}

bool KPqxThumbnail::Construct(const KPqxObject *pFrom)
{
    return Construct(KPqxCast<KPqxThumbnail>(pFrom));
}

bool KPqxThumbnail::Construct(const KPqxThumbnail *pFrom)
{
    const bool lResult = KPqxObject::Construct(pFrom);
    if (!mRecord)
        mRecord = KPqxNew<ImageRecord>();
    return lResult;
}

void KPqxThumbnail::Destruct(bool pRecursive, bool pDependents)
{
    FreeImage();
    KPqxDelete(mRecord);
    mRecord = nullptr;
    KPqxObject::Destruct(pRecursive, pDependents);
}

void KPqxThumbnail::FreeImage()
{
    if (!mRecord)
        return;
    KPqxMemFree(mRecord->mImage);
    mRecord->mImage = nullptr;
    mRecord->mAllocated = 0;
}

KPqxObject &KPqxThumbnail::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const KPqxThumbnail &lOther = static_cast<const KPqxThumbnail &>(pOther);
    SetDataFormat(lOther.GetDataFormat());
    SetSize(lOther.GetSize());
    SetThumbnailImage(lOther.GetThumbnailImage());
    return *this;
}

int KPqxThumbnail::GetDataFormat() const
{
    return mRecord ? mRecord->mDataFormat : 0;
}

void KPqxThumbnail::SetDataFormat(int pFormat)
{
    if (mRecord)
        mRecord->mDataFormat = pFormat;
}

int KPqxThumbnail::GetSize() const
{
    return mRecord ? mRecord->mSizeCode : eNotSet;
}

void KPqxThumbnail::SetSize(int pSizeCode)
{
    if (!mRecord)
        return;
    FreeImage();
    mRecord->mSizeCode = pSizeCode;
    if (pSizeCode == eCustomSize) {
        mRecord->mCustomHeight = CustomHeight.Get();
        mRecord->mCustomWidth = CustomWidth.Get();
    }
    const int lBytes = GetSizeInBytes();
    if (lBytes > 0) {
        mRecord->mImage = static_cast<uint8_t *>(KPqxMemAlloc(static_cast<size_t>(lBytes)));
        // A new image is black until it is filled: unfilled bytes would carry whatever the
        // memory held into the files the thumbnail is written to.
        if (mRecord->mImage) {
            std::memset(mRecord->mImage, 0, static_cast<size_t>(lBytes));
            mRecord->mAllocated = static_cast<size_t>(lBytes);
        }
    }
}

int KPqxThumbnail::GetSizeInBytes() const
{
    if (!mRecord)
        return 0;
    const long long lPixelBytes = mRecord->mDataFormat == 0 ? 3 : 4;
    switch (mRecord->mSizeCode) {
    case e64x64:
        return static_cast<int>(64 * 64 * lPixelBytes);
    case e128x128:
        return static_cast<int>(128 * 128 * lPixelBytes);
    case eCustomSize: {
        // The dimensions come from files: a size that is not positive or does not fit gives no image.
        if (mRecord->mCustomWidth <= 0 || mRecord->mCustomHeight <= 0)
            return 0;
        const long long lBytes = static_cast<long long>(mRecord->mCustomWidth) * mRecord->mCustomHeight * lPixelBytes;
        return lBytes <= INT_MAX ? static_cast<int>(lBytes) : 0;
    }
    default:
        return 0;
    }
}

uint8_t *KPqxThumbnail::GetThumbnailImage() const
{
    return mRecord ? mRecord->mImage : nullptr;
}

bool KPqxThumbnail::SetThumbnailImage(const void *pImage)
{
    if (!mRecord || mRecord->mSizeCode == eNotSet)
        return false;
    // The format may have changed since the size was set: never past the buffer.
    const size_t lBytes = std::min(static_cast<size_t>(GetSizeInBytes()), mRecord->mAllocated);
    if (pImage && mRecord->mImage && lBytes > 0)
        std::memcpy(mRecord->mImage, pImage, lBytes);
    return true;
}

} // namespace pqxsdk_2012_0
