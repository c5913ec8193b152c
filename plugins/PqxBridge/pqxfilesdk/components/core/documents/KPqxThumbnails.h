#pragma once
/// \file KPqxThumbnails.h
/// Thumbnails of documents and objects, and the generators that make them.
///
/// A thumbnail holds one small picture as raw pixel bytes: 3 bytes a pixel for data format 0,
/// 4 for any other, in a buffer whose size the size code sets (64 or 128 pixels square, or the
/// custom size of its two properties for -1). Nothing here reads the pixels; readers and
/// writers move the bytes as they are.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "system/KPqxPreviewGenerator.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxThumbnail : public KPqxObjectOf<KPqxThumbnail, KPqxObject>
{
public:
    /// The size codes; any other code gives an image of 0 bytes.
    enum ESize
    {
        eNotSet = 0,
        e64x64 = 64,
        e128x128 = 128,
        eCustomSize = -1
    };

    using KPqxObjectOf::KPqxObjectOf;

    KPqxObject &Copy(const KPqxObject &pOther) override;
    bool ConstructProperties(bool pForceSet) override;
    bool Construct(const KPqxObject *pFrom) override;
    /// The thumbnail's own construction step, with the clone source or null: the object's step,
    /// then an empty image record (format 0, no size, no bytes). The source's pixels come
    /// through `Copy`.
    virtual bool Construct(const KPqxThumbnail *pFrom);

    int GetDataFormat() const;
    /// Changes only the format: the buffer keeps the size the last `SetSize` gave it.
    void SetDataFormat(int pFormat);
    int GetSize() const;
    /// Frees the current bytes, stores the code (reading the custom size from the properties
    /// for -1) and allocates a buffer of the new byte size, none for 0 bytes.
    void SetSize(int pSizeCode);
    /// From the current format, size code and custom size; 0 for a custom size whose width or
    /// height is not positive or whose byte count does not fit in an int.
    int GetSizeInBytes() const;
    /// Null while there is no image.
    uint8_t *GetThumbnailImage() const;
    /// False while no size is set; otherwise copies the byte size, never more than the buffer
    /// holds, from the bytes (nothing for null or without a buffer) and answers true.
    bool SetThumbnailImage(const void *pImage);

    KPqxTypedProperty<int, ePqxInt> CustomHeight;
    KPqxTypedProperty<int, ePqxInt> CustomWidth;

protected:
    ~KPqxThumbnail() override = default;
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    struct ImageRecord
    {
        int mDataFormat = 0;
        int mSizeCode = 0;
        uint8_t *mImage = nullptr;
        /// The bytes the image buffer holds.
        size_t mAllocated = 0;
        int mCustomHeight = 0;
        int mCustomWidth = 0;
    };
    void FreeImage();

    ImageRecord *mRecord = nullptr;
};

/// The base of the generators that make thumbnails; generating stays with the derived class.
class KPqxThumbnailGenerator : public KPqxObjectOf<KPqxThumbnailGenerator, KPqxPreviewGenerator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Destroys an object a thumbnail generator made; true.
    virtual bool ReleaseThumbnail(KPqxObject *pThumbnail);

protected:
    ~KPqxThumbnailGenerator() override = default;
};

/// Makes a 100 by 100 "8bit" "RGBA" raw image, its pixels not filled, as the thumbnail of its
/// target object.
class KPqxObjectThumbnailGenerator : public KPqxObjectOf<KPqxObjectThumbnailGenerator, KPqxThumbnailGenerator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// A `KPqxRawImage` named "ThumbnailPreview" made through the target's manager; null
    /// without a target.
    KPqxObject *Generate() override;
    /// True for any object thumbnail generator.
    bool IsEqual(const KPqxObject *pOther) const override;

    /// True for the thumbnail preview kind and an object with a "thumbnail" property.
    static bool CanGenerateThumbnail(KPqxPreviewKind pKind, const KPqxObject *pObject);
    /// A new generator without name through the owner's manager; null without owner.
    static KPqxPreviewGenerator *CreateObjectThumbnailGenerator(KPqxObject *pOwner, KPqxPreviewKind pKind,
                                                                 bool pFlag);

protected:
    ~KPqxObjectThumbnailGenerator() override = default;
};

class KPqxImageWidgetPreviewGenerator : public KPqxObjectOf<KPqxImageWidgetPreviewGenerator, KPqxThumbnailGenerator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
