// The preview stand-in: the stamp's pixels at the size asked for (nearest pixel).
#include "objectmodel/VectorDisplacementPreview.h"

#include "Image.h"
#include "ImgTile.h"
#include "Kernel.h"

#include <memory>

namespace kalvex {
namespace {
constinit int s_iPreviewCount = 0;
}

Image *CreateVectorDisplacementPreview(Image *pStamp, int iWidth, int iHeight)
{
    ++s_iPreviewCount;
    if (!pStamp || pStamp->xSize() <= 0 || pStamp->ySize() <= 0)
        return nullptr;
    std::unique_ptr<Image> pCopy(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    if (!pCopy)
        return nullptr;
    const unsigned iStampWidth = unsigned(pStamp->xSize()), iStampHeight = unsigned(pStamp->ySize());
    const unsigned iOutWidth = iWidth > 0 ? unsigned(iWidth) : iStampWidth;
    const unsigned iOutHeight = iHeight > 0 ? unsigned(iHeight) : iStampHeight;
    pCopy->Create(iOutWidth, iOutHeight, unsigned(pStamp->cSize()), pStamp->Format(), false, pStamp->channelOrder());
    if (iOutWidth == iStampWidth && iOutHeight == iStampHeight)
    {
        pCopy->copyTile(pStamp->getBounds(), *pStamp, 0, 0);
        return pCopy.release();
    }
    // Another size: the nearest stamp pixel of each preview pixel.
    for (unsigned y = 0; y < iOutHeight; ++y)
        for (unsigned x = 0; x < iOutWidth; ++x)
        {
            const unsigned sx = unsigned(uint64_t(x) * iStampWidth / iOutWidth);
            const unsigned sy = unsigned(uint64_t(y) * iStampHeight / iOutHeight);
            for (unsigned c = 0; c < unsigned(pStamp->cSize()); ++c)
                pCopy->SetValueAt(x, y, c, pStamp->ValueAt(sx, sy, c));
        }
    return pCopy.release();
}

int detail::VectorDisplacementPreviewCount()
{
    return s_iPreviewCount;
}

} // namespace kalvex
