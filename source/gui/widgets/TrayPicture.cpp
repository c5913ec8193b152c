/*
 * Picks by file suffix how a tray button gets its picture: some files go straight to QIcon, others
 * are loaded through kalvex::Image and turned into a thumbnail, and unknown suffixes give none.
 * Files named as vector displacement maps are turned into a preview or normalised before
 * conversion. An unreadable file or a kalvex::Error gives a default-made result instead of
 * reaching the caller.
 */
#include "gui/widgets/TrayPicture.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "objectmodel/VectorDisplacementPreview.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace GUI {
namespace {

/// The opaque picture of the image's samples, 64 pixels wide; null for an empty picture.
QIcon ImageThumbnail(const QString &sImageFile)
{
    // pNode owns the object and pImage only borrows it, so it is freed on every way out, including
    // an exception from Load.
    std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
    auto *pImage = dynamic_cast<kalvex::Image *>(pNode.get());
    if (!pImage)
        return QIcon();
    pImage->Load(sImageFile, 0);
    std::unique_ptr<kalvex::Image> pPreview;
    // The whole path is searched, ignoring case: "rock.vdm.exr" and "rock_VDM2.tif" both match.
    if (sImageFile.contains(QLatin1String(".VDM."), Qt::CaseInsensitive) ||
        sImageFile.contains(QLatin1String("_vdm"), Qt::CaseInsensitive))
    {
        if (kalvex::Kernel()->IsTestModeOn())
            pPreview.reset(kalvex::CreateVectorDisplacementPreview(pImage, 64, 64));
        else
            NormaliseOnGreen(*pImage);
    }
    // Falls back to the loaded image when no preview was asked for or none could be made.
    std::unique_ptr<QImage> pPicture((pPreview ? pPreview.get() : pImage)->ConvertToQImage());
    if (!pPicture || pPicture->isNull())
        return QIcon();
    // This format stores each pixel as one 32-bit QRgb, which the loop relies on. Setting the top
    // byte turns 0x40102030 into 0xff102030.
    QImage cOpaque = pPicture->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cOpaque.height(); ++y)
    {
        auto *pLine = reinterpret_cast<QRgb *>(cOpaque.scanLine(y));
        for (int x = 0; x < cOpaque.width(); ++x)
            pLine[x] |= 0xff000000u;
    }
    // The height follows the proportions: 256 by 128 becomes 64 by 32.
    return QIcon(QPixmap::fromImage(cOpaque).scaledToWidth(64, Qt::FastTransformation));
}

} // namespace

// The first pass finds the range of channel 1, the second applies it to red, green and blue alike.
// With a range of 0.2 to 0.6, 0.4 becomes 0.5 and 0.0 also becomes 0.5, since the sign is dropped;
// 1.0 becomes 2.0, as nothing is clamped.
void NormaliseOnGreen(kalvex::Image &cImage)
{
    const unsigned iWidth = cImage.Width();
    const unsigned iHeight = cImage.Height();
    // Starting from the opposite extremes lets the first pixel set both limits.
    float fLow = std::numeric_limits<float>::max();
    float fHigh = std::numeric_limits<float>::lowest();
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            const float fValue = cImage.ValueAt(x, y, 1u);
            fLow = std::min(fLow, fValue);
            fHigh = std::max(fHigh, fValue);
        }
    const float fRange = fHigh - fLow;
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            kalvex::Color cColor = cImage.ColorAt(x, y);
            // A constant channel 1 has no range to divide by; the three colours then become 0.
            const auto Spread = [&](float fValue) { return fRange > 0.0f ? std::fabs((fValue - fLow) / fRange) : 0.0f; };
            cColor.r = Spread(cColor.r);
            cColor.g = Spread(cColor.g);
            cColor.b = Spread(cColor.b);
            cImage.SetColorAt(x, y, cColor);
        }
}

TrayThumbnail TrayPicture(const QString &sImageFile)
{
    const QString sSuffix = QFileInfo(sImageFile).suffix().toLower();
    static const QStringList s_aReadByImage = {QStringLiteral("exr"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                               QStringLiteral("tga"), QStringLiteral("targa")};
    static const QStringList s_aReadAsIs = {QStringLiteral("jpg"),      QStringLiteral("jpeg"),    QStringLiteral("png"),
                                            QStringLiteral("bmp"),      QString(),                 QStringLiteral("falloff"),
                                            QStringLiteral("material"), QStringLiteral("camera"), QStringLiteral("lighting")};
    if (s_aReadAsIs.contains(sSuffix))
    {
        // No path at all still counts as Source::File, so InsertItem does not treat the item as a
        // placeholder.
        if (sImageFile.isEmpty())
            return {QIcon(), TrayThumbnail::Source::File};
        // A missing or unreadable file would make a blank button nobody can see.
        if (!QImageReader(sImageFile).canRead())
            return {};
        return {QIcon(sImageFile), TrayThumbnail::Source::File};
    }
    if (!s_aReadByImage.contains(sSuffix))
        return {};
    try
    {
        QIcon cIcon = ImageThumbnail(sImageFile);
        if (cIcon.isNull())
            return {};
        return {cIcon, TrayThumbnail::Source::Image};
    }
    catch (kalvex::Error *pError)
    {
        // The error arrives as a pointer, so it has to be released here through Discard.
        pError->Discard();
        return {};
    }
}

} // namespace GUI
