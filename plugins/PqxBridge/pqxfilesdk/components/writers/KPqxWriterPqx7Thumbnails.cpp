// The version-7 writer's thumbnails: the "Thumbnail" block that animation stacks and takes
// carry, and thumbnail objects with their header, which leave out the image they share with
// the thumbnail they are instanced from.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "writers/KPqxWriterPqx7State.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// "Format", "Size", "ImageEncoding" 0 and "ImageData"; an image without bytes gets an empty
/// "ImageData" only when asked for.
void Pqx7WriteThumbnailImage(KPqxFile &pFile, const KPqxThumbnail &pThumbnail, bool pEmptyImage)
{
    pFile.FieldWriteIntField("Format", pThumbnail.GetDataFormat());
    pFile.FieldWriteIntField("Size", pThumbnail.GetSize());
    pFile.FieldWriteIntField("ImageEncoding", 0);
    const uint8_t *lImage = pThumbnail.GetThumbnailImage();
    const int lBytes = lImage ? std::max(pThumbnail.GetSizeInBytes(), 0) : 0;
    if (lBytes > 0 || pEmptyImage) {
        pFile.FieldWriteBegin("ImageData");
        pFile.FieldWriteUnsignedByteArray(lBytes, lImage);
        pFile.FieldWriteEnd();
    }
}

/// The same format, size code and pixel bytes.
bool Pqx7SameImage(const KPqxThumbnail &pThumbnail, const KPqxThumbnail &pOther)
{
    if (pThumbnail.GetDataFormat() != pOther.GetDataFormat() || pThumbnail.GetSize() != pOther.GetSize() ||
        pThumbnail.GetSizeInBytes() != pOther.GetSizeInBytes())
        return false;
    const uint8_t *lImage = pThumbnail.GetThumbnailImage();
    const uint8_t *lOther = pOther.GetThumbnailImage();
    if (!lImage || !lOther)
        return lImage == lOther;
    return std::memcmp(lImage, lOther, size_t(pThumbnail.GetSizeInBytes())) == 0;
}

} // namespace

void KPqxWriterPqx7::WriteThumbnailBlock(KPqxThumbnail &pThumbnail)
{
    if (pThumbnail.GetSize() == KPqxThumbnail::eNotSet)
        return;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBegin("Thumbnail");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    Pqx7WriteThumbnailImage(lFile, pThumbnail, true);
    WriteObjectProperties(&pThumbnail);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

bool KPqxWriterPqx7::WriteThumbnailObjectBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lThumbnail = KPqxCast<KPqxThumbnail>(pObject);
    if (!lThumbnail || lThumbnail->GetSize() == KPqxThumbnail::eNotSet)
        return false;
    if (!OpenObjectBlock(pObject, pBlockName))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("Version", 100);
    const auto *lReference = KPqxCast<KPqxThumbnail>(pObject->GetReferencedObject());
    if (!lReference || !Pqx7SameImage(*lThumbnail, *lReference))
        Pqx7WriteThumbnailImage(lFile, *lThumbnail, false);
    WriteObjectProperties(pObject);
    CloseObjectBlock();
    return true;
}

} // namespace pqxsdk_2012_0
