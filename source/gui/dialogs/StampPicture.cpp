#include "gui/dialogs/StampPicture.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "objectmodel/VectorDisplacementPreview.h"

#include <QtCore/QFileInfo>

#include <memory>

namespace kalvex {

namespace {

// Formats Qt reads poorly or not at all; the image implementation reads them.
bool ThroughImageImplementation(const QString &sFileName)
{
    const QString sSuffix = QFileInfo(sFileName).suffix().toLower();
    for (const char *pSuffix : {"exr", "tif", "tiff", "tga", "targa"})
        if (sSuffix == QLatin1String(pSuffix))
            return true;
    return false;
}

// The file through the image implementation, made opaque (a stamp's alpha is not shown);
// throws what the implementation throws. A null image when it gives none.
QImage LoadThroughImageImplementation(const QString &sFileName, const QSize &cPreviewSize)
{
    Node *pNode = Kernel()->CreateClassInstance(Image::StaticClass());
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(pNode));
    if (!pImage)
    {
        delete pNode;
        return QImage();
    }
    pImage->Load(sFileName, 0);
    if (cPreviewSize.isValid() && Kernel()->IsTestModeOn() && sFileName.contains(QLatin1String("vdm"), Qt::CaseInsensitive))
        pImage.reset(CreateVectorDisplacementPreview(pImage.get(), cPreviewSize.width(), cPreviewSize.height()));
    if (!pImage)
        return QImage();
    std::unique_ptr<QImage> pPicture(pImage->ConvertToQImage());
    if (!pPicture || pPicture->isNull())
        return QImage();
    // Whatever format the implementation delivers, the alpha bytes are set in 32-bit pixels.
    QImage cOpaque = pPicture->format() == QImage::Format_ARGB32 ? *pPicture
                                                                  : pPicture->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cOpaque.height(); ++y)
    {
        uchar *pLine = cOpaque.scanLine(y);
        for (int x = 0; x < cOpaque.width(); ++x)
            pLine[4 * x + 3] = 255;
    }
    return cOpaque;
}

void LogLoadFailure(const QString &sFileName)
{
    Kernel()->Log(QStringLiteral("BrushProperties::Refresh: Image (%1) caught an exception loading\n").arg(sFileName));
}

} // namespace

QImage ReadStampPicture(const QString &sFileName, const QSize &cPreviewSize)
{
    if (!ThroughImageImplementation(sFileName))
        return QImage(sFileName);
    try
    {
        return LoadThroughImageImplementation(sFileName, cPreviewSize);
    }
    catch (Error *pError)
    {
        pError->Discard();
        LogLoadFailure(sFileName);
    }
    catch (...)
    {
        LogLoadFailure(sFileName);
    }
    return QImage(sFileName);
}

} // namespace kalvex
