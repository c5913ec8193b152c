// Images written as OpenEXR files: one channel "Y", or "R", "G", "B" and
// "A", in half floats for 16-bit float images and in full floats for every other format.
#include "ImageStore/ImageStore.h"

#include "Error.h"
#include "PixelConversion.h"

#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cstdio>
#include <exception>
#include <vector>

namespace kalvex {

void ImageStore::SaveExr(const QString &sFileName)
{
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    const bool bConvertible = cOwn.type >= PixelDescriptor::eUChar && cOwn.type <= PixelDescriptor::eFloat &&
                              (cOwn.channels == 1 || cOwn.channels == 3 || cOwn.channels == 4);
    const int iWidth = int(Width());
    const int iHeight = int(Height());
    // Written beside the file and moved over it once complete.
    const QByteArray aFinal = QFile::encodeName(sFileName);
    const QByteArray aPartial = aFinal + QByteArrayLiteral(".partial");
    const auto fFail = [&sFileName, &aPartial]() {
        std::remove(aPartial.constData());
        throw (new Error(QString(), Error::ecGeneral, "ImageStore::Save", "ImageStore", __LINE__))
            ->Format(QCoreApplication::translate("ImageStore", "Unable to save image file %1").arg(sFileName));
    };
    if (!m_pPages || !bConvertible || iWidth <= 0 || iHeight <= 0)
        fFail();

    // Rows of floats in the image's channel order, the file's first scan line first.
    const int iChannels = cOwn.channels;
    const size_t iRowFloats = size_t(iWidth) * size_t(iChannels);
    std::vector<float> aPixels(iRowFloats * size_t(iHeight));
    const PixelDescriptor cFloats(int8_t(iChannels), PixelDescriptor::eFloat, cOwn.order);
    for (int iRow = 0; iRow < iHeight; ++iRow)
        ConvertPixelRun(&aPixels[size_t(iHeight - 1 - iRow) * iRowFloats],
                        static_cast<const Image *>(this)->Data(iRow, true), iWidth, cFloats, &cOwn);

    struct Channel
    {
        const char *pName;
        int iOffset;
    };
    const bool bBlueFirst = cOwn.order == PixelDescriptor::eBGRA;
    std::vector<Channel> aChannels;
    if (iChannels == 1)
        aChannels = {{"Y", 0}};
    else
        aChannels = {{"R", bBlueFirst ? 2 : 0}, {"G", 1}, {"B", bBlueFirst ? 0 : 2}};
    if (iChannels == 4)
        aChannels.push_back({"A", 3});

    // The library converts no pixel types on the way out: half files are written from halves.
    const bool bHalf = cOwn.type == PixelDescriptor::eHalf;
    const Imf::PixelType eFileType = bHalf ? Imf::HALF : Imf::FLOAT;
    std::vector<half> aHalves(bHalf ? aPixels.size() : 0);
    for (size_t i = 0; i < aHalves.size(); ++i)
        aHalves[i] = half(aPixels[i]);
    char *pBase = bHalf ? reinterpret_cast<char *>(aHalves.data()) : reinterpret_cast<char *>(aPixels.data());
    const size_t iValue = bHalf ? sizeof(half) : sizeof(float);
    try
    {
        Imf::Header cHeader(iWidth, iHeight);
        Imf::FrameBuffer cFrame;
        for (const Channel &c : aChannels)
        {
            cHeader.channels().insert(c.pName, Imf::Channel(eFileType));
            cFrame.insert(c.pName, Imf::Slice(eFileType, pBase + iValue * size_t(c.iOffset), iValue * size_t(iChannels),
                                              iValue * iRowFloats));
        }
        Imf::OutputFile cFile(aPartial.constData(), cHeader);
        cFile.setFrameBuffer(cFrame);
        cFile.writePixels(iHeight);
    }
    catch (const std::exception &)
    {
        fFail();
    }
    if (std::rename(aPartial.constData(), aFinal.constData()) != 0)
        fFail();
}

} // namespace kalvex
