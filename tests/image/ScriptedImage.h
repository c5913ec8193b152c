#pragma once
// An image double that the class registry prefers: `Load` takes its pixels from pictures the
// test registers under a file name, stored bottom row first as the image files of the system
// are, so that the browser's vertical flip is part of what the tests see.

#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstring>
#include <mutex>
#include <vector>

namespace kalvex::test {

struct Picture
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iChannels = 0;
    enum Image::Format m_eFormat = Image::e8integer;
    std::vector<unsigned char> m_aTopRowFirst; ///< rows from the top, samples side by side
    bool m_bTiled = false;                     ///< load as an image without one pixel block
};

class ScriptedImage : public Image
{
public:
    /// The descriptor, registered on first use with a priority above every other image;
    /// it stays registered for the process.
    static const ClassDesc *Class()
    {
        static const ClassDesc *s_pClass = new ClassDesc(Image::StaticClass(), Image::StaticClass(), QStringLiteral("ScriptedImage"),
                                                         QStringLiteral("ScriptedImage"), &CreateInstances, 100, 0);
        return s_pClass;
    }
    const ClassDesc *RuntimeClass() const override { return Class(); }
    static Node *CreateInstances(unsigned) { return new ScriptedImage; }

    /// Registers a picture for later loads; any thread.
    static void Register(const QString &sFile, const Picture &cPicture)
    {
        Class();
        std::lock_guard cLock(Mutex());
        Pictures().insert(sFile, cPicture);
    }

    ScriptedImage() { m_eType = eRowAccess; }

    void Load(const QString &sFile, int) override
    {
        Picture cPicture;
        {
            std::lock_guard cLock(Mutex());
            if (!Pictures().contains(sFile))
                throw (new Error(QString(), Error::ecGeneral, "ScriptedImage::Load", "test", 0))
                    ->Format(QStringLiteral("Unable to load image file %1").arg(sFile));
            cPicture = Pictures().value(sFile);
        }
        Create(unsigned(cPicture.m_iWidth), unsigned(cPicture.m_iHeight), unsigned(cPicture.m_iChannels), cPicture.m_eFormat,
               cPicture.m_bTiled, PixelDescriptor::eRGBA);
        const size_t iRow = RowBytes();
        for (int y = 0; y < cPicture.m_iHeight; ++y)
            std::memcpy(&m_aBytes[size_t(cPicture.m_iHeight - 1 - y) * iRow], &cPicture.m_aTopRowFirst[size_t(y) * iRow], iRow);
    }
    void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Format eFormat, bool bTiled,
                PixelDescriptor::MemoryChannelOrder eOrder) override
    {
        static constexpr PixelDescriptor::ChannelType s_aTypes[5] = {PixelDescriptor::eUChar, PixelDescriptor::eUShort,
                                                                    PixelDescriptor::ChannelType(6), PixelDescriptor::eHalf,
                                                                    PixelDescriptor::eFloat};
        m_eFormat = eFormat;
        m_bTiled = bTiled;
        m_cDescriptor.pixel = PixelDescriptor(int8_t(iChannels), s_aTypes[int(eFormat) % 5], eOrder);
        m_cDescriptor.bounds = ImgTile(0, 0, int(iWidth), int(iHeight));
        m_aBytes.assign(RowBytes() * iHeight, 0);
    }
    void VerticalFlip() override
    {
        const size_t iRow = RowBytes();
        std::vector<unsigned char> aTemp(iRow);
        for (int i = 0, j = ySize() - 1; i < j; ++i, --j)
        {
            std::memcpy(aTemp.data(), &m_aBytes[size_t(i) * iRow], iRow);
            std::memcpy(&m_aBytes[size_t(i) * iRow], &m_aBytes[size_t(j) * iRow], iRow);
            std::memcpy(&m_aBytes[size_t(j) * iRow], aTemp.data(), iRow);
        }
    }
    void copyTile(const ImgTile &, Image &cSource, int, int) override
    {
        m_aBytes = static_cast<ScriptedImage &>(cSource).m_aBytes;
    }
    enum Format Format() override { return m_eFormat; }
    unsigned Width() const override { return unsigned(xSize()); }
    unsigned Height() const override { return unsigned(ySize()); }
    unsigned ChannelCount() const override { return unsigned(cSize()); }
    bool Tiled() const override { return m_bTiled; }
    const void *Data(int iRow, bool) const override
    {
        if (iRow == -1)
            return m_bTiled ? nullptr : m_aBytes.data();
        return iRow >= 0 && iRow < ySize() ? &m_aBytes[size_t(iRow) * RowBytes()] : nullptr;
    }
    void *Data(int iRow, bool b) override { return const_cast<void *>(static_cast<const ScriptedImage *>(this)->Data(iRow, b)); }
    /// The stored sample as a float: integers as they are stored, halves as their bits.
    float ValueAt(unsigned iX, unsigned iY, unsigned iChannel) const override
    {
        const size_t iIndex = (size_t(iY) * Width() + iX) * ChannelCount() + iChannel;
        switch (m_eFormat)
        {
        case e8integer:
            return m_aBytes[iIndex];
        case e32float:
        {
            float f;
            std::memcpy(&f, &m_aBytes[iIndex * 4], 4);
            return f;
        }
        default:
        {
            uint16_t i;
            std::memcpy(&i, &m_aBytes[iIndex * 2], 2);
            return float(i);
        }
        }
    }
    using Image::ValueAt;

private:
    size_t RowBytes() const { return size_t(xSize()) * size_t(getDescriptor().BytesPerPixel()); }
    static std::mutex &Mutex()
    {
        static std::mutex s_cMutex;
        return s_cMutex;
    }
    static QHash<QString, Picture> &Pictures()
    {
        static QHash<QString, Picture> s_aPictures;
        return s_aPictures;
    }

    std::vector<unsigned char> m_aBytes;
    enum Image::Format m_eFormat = e8integer;
    bool m_bTiled = false;
};

} // namespace kalvex::test
