// The preview stand-in: a copy of the stamp at its own size.
#include "objectmodel/VectorDisplacementPreview.h"

#include "Image.h"
#include "ImgTile.h"
#include "Kernel.h"

#include <memory>

namespace kalvex {
namespace {
constinit int s_iPreviewCount = 0;
}

Image *CreateVectorDisplacementPreview(Image *pStamp, int, int)
{
    ++s_iPreviewCount;
    if (!pStamp || pStamp->xSize() <= 0 || pStamp->ySize() <= 0)
        return nullptr;
    std::unique_ptr<Image> pCopy(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    if (!pCopy)
        return nullptr;
    pCopy->Create(unsigned(pStamp->xSize()), unsigned(pStamp->ySize()), unsigned(pStamp->cSize()), pStamp->Format(),
                  false, pStamp->channelOrder());
    pCopy->copyTile(pStamp->getBounds(), *pStamp, 0, 0);
    return pCopy.release();
}

int detail::VectorDisplacementPreviewCount()
{
    return s_iPreviewCount;
}

} // namespace kalvex
