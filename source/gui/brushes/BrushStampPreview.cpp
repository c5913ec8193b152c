// The stamp preview of the brush page: the current stamp's picture, turned and flipped as
// the brush's stamp configuration says.
#include "gui/brushes/BrushProperties.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushPageControls.h"
#include "interaction/GUIInterface.h"

#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace GUI {
namespace {

// Formats Qt reads poorly or not at all; the image service reads them.
bool StampPreviewThroughService(const QString &sSuffix)
{
    for (const char *pSuffix : {"exr", "tif", "tiff", "tga", "targa"})
        if (sSuffix == QLatin1String(pSuffix))
            return true;
    return false;
}

// The file through the image service, made opaque (a stamp's alpha is not shown); throws
// what the service throws. A null image when the service gives none.
QImage StampPreviewLoad(const QString &sFileName)
{
    kalvex::Node *pNode = kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass());
    std::unique_ptr<kalvex::Image> pImage(dynamic_cast<kalvex::Image *>(pNode));
    if (!pImage)
    {
        delete pNode;
        return QImage();
    }
    pImage->Load(sFileName, 0);
    std::unique_ptr<QImage> pPicture(pImage->ConvertToQImage());
    if (!pPicture || pPicture->isNull())
        return QImage();
    QImage cOpaque = pPicture->depth() == 32 ? *pPicture : pPicture->convertToFormat(QImage::Format_ARGB32);
    uchar *pBits = cOpaque.bits();
    for (qsizetype i = 0, n = qsizetype(cOpaque.width()) * cOpaque.height(); i < n; ++i)
        pBits[4 * i + 3] = 255;
    return cOpaque;
}

} // namespace

void BrushProperties::RefreshStampPreview(const ::Brush &cBrush)
{
    Interface *pInterface = Interface::Current();
    const ::Stamp *pStamp = pInterface ? pInterface->OverlayStamp() : nullptr;
    auto *pPreview = detail::Control<QLabel>(this, "Image");
    auto *pName = detail::Control<QLineEdit>(this, "ImageName");
    if (!pStamp || !pStamp->StampImage())
    {
        m_oPreviewFile = QFileInfo(QString());
        if (pPreview)
            pPreview->setPixmap(QPixmap());
        if (pName)
            pName->setText(QString());
        return;
    }
    // Compared by path: Qt takes two files that do not exist for the same one.
    const QFileInfo cFile(pStamp->m_sFileName);
    if (!m_oPreviewFile.filePath().isEmpty() && cFile.absoluteFilePath() == m_oPreviewFile.absoluteFilePath())
        return;
    QImage cImage;
    if (StampPreviewThroughService(cFile.suffix().toLower()))
    {
        try
        {
            cImage = StampPreviewLoad(pStamp->m_sFileName);
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
            kalvex::Kernel()->Log(
                QStringLiteral("BrushProperties::Refresh: Image (%1) caught an exception loading\n").arg(pStamp->m_sFileName));
            cImage = QImage(pStamp->m_sFileName);
        }
    }
    else
        cImage = QImage(pStamp->m_sFileName);

    if (pPreview && !cImage.isNull())
    {
        cImage = cImage.scaled(pPreview->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const kalvex::StampConfiguration &cConfiguration = cBrush.m_aStampConfiguration.Value();
        QTransform cTransform;
        cTransform.rotateRadians(cConfiguration.m_fRotation, Qt::ZAxis);
        cTransform.scale(cConfiguration.m_bFlipY ? -1.0 : 1.0, cConfiguration.m_bFlipX ? -1.0 : 1.0);
        cImage = cImage.transformed(cTransform, Qt::SmoothTransformation);
    }
    if (pPreview)
        pPreview->setPixmap(cImage.isNull() ? QPixmap() : QPixmap::fromImage(cImage));
    if (pName)
        pName->setText(cFile.baseName());
    m_oPreviewFile = cFile;
}

} // namespace GUI
