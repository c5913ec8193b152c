// The generators of thumbnails: releasing what they made, and the raw image an object
// thumbnail generator makes for its target.
#include "core/documents/KPqxThumbnails.h"

#include "system/KPqxImages.h"

namespace pqxsdk_2012_0 {

bool KPqxThumbnailGenerator::ReleaseThumbnail(KPqxObject *pThumbnail)
{
    // Null is accepted and also answers true; there is just nothing to destroy.
    if (pThumbnail)
        pThumbnail->Destroy(false, false);
    return true;
}

KPqxObject *KPqxObjectThumbnailGenerator::Generate()
{
    KPqxObject *lTarget = GetTargetObject();
    if (!lTarget)
        return nullptr;
    KPqxRawImage *lImage = KPqxRawImage::Create(lTarget->GetPqxSdkManager(), "ThumbnailPreview");
    if (lImage)
        lImage->Initialize(KPqxRawImage::e8Bit, KPqxRawImage::eRGBA, 100, 100);
    return lImage;
}

bool KPqxObjectThumbnailGenerator::IsEqual(const KPqxObject *pOther) const
{
    // Only the class is compared, so two generators with different targets count as equal.
    return KPqxCast<KPqxObjectThumbnailGenerator>(pOther) != nullptr;
}

bool KPqxObjectThumbnailGenerator::CanGenerateThumbnail(KPqxPreviewKind pKind, const KPqxObject *pObject)
{
    // The answer is worked out first because the comparison still needs the kind, which is
    // released on every path, whatever the answer.
    const bool lCan = pKind == KPqxThumbnailPreviewKind() && pObject && pObject->FindProperty("thumbnail", true).IsValid();
    pKind.Release();
    return lCan;
}

KPqxPreviewGenerator *KPqxObjectThumbnailGenerator::CreateObjectThumbnailGenerator(KPqxObject *pOwner,
                                                                                    KPqxPreviewKind pKind, bool)
{
    // The kind is released before the owner is tested, so this happens without an owner too. It is
    // not compared here: a caller who needs that asks CanGenerateThumbnail.
    pKind.Release();
    return pOwner ? Create(pOwner->GetPqxSdkManager(), "") : nullptr;
}

} // namespace pqxsdk_2012_0
