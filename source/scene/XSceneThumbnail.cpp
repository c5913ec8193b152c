// The square thumbnail of scene files and OBJ exports, cut from the view's current frame.
#include "scene/XScene.h"

#include "Store.h"
#include "scene/SceneFileHooks.h"

#include <QtGui/QImage>

namespace kalvex {

void XScene::MakeThumbnail(QImage &outImage, int iSize)
{
    outImage = QImage();
    Store<unsigned int> aPixels("scene thumbnail pixels");
    int iWidth = 0;
    int iHeight = 0;
    if (!detail::s_cSceneFileHooks.m_pReadViewPixels || !detail::s_cSceneFileHooks.m_pReadViewPixels(aPixels, iWidth, iHeight))
        return;
    if (iWidth <= 0 || iHeight <= 0 || iSize <= 0 || aPixels.ItemCount() < uint32_t(iWidth) * uint32_t(iHeight))
        return;
    // The rows came bottom up as RGBA bytes; the wrapped image reads them as ARGB words.
    const QImage cFrame =
        QImage(reinterpret_cast<const uchar *>(aPixels.begin()), iWidth, iHeight, QImage::Format_ARGB32).mirrored(false, true).rgbSwapped();
    const QImage cScaled = cFrame.scaled(iSize, iSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (cScaled.width() > iSize)
        outImage = cScaled.copy((cScaled.width() - iSize) / 2, 0, iSize, iSize);
    else
        outImage = cScaled.copy(0, (cScaled.height() - iSize) / 2, iSize, iSize);
}

} // namespace kalvex
