// Images written as OpenEXR files: the channels and their pixel type, read back through the
// library with the row order kept, and a file that cannot be written.
#include "ImageStore/ImageStore.h"

#include "Error.h"

#include "support/ExpectError.h"

#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

/// The channel names of the file with their pixel types (1 half, 2 float), in name order.
QString ExrChannels(const QString &sPath)
{
    // OpenEXR takes a byte string as path, so the QString is encoded the way Qt encodes file
    // names.
    Imf::InputFile cFile(QFile::encodeName(sPath).constData());
    QStringList aChannels;
    // The channel list iterates sorted by name, which makes the joined text independent of the
    // order in which channels were written.
    for (auto it = cFile.header().channels().begin(); it != cFile.header().channels().end(); ++it)
        aChannels << QStringLiteral("%1:%2").arg(QString::fromLatin1(it.name())).arg(int(it.channel().type));
    return aChannels.join(QLatin1Char(' '));
}

/// One channel's values, the file's first scan line first.
std::vector<float> ExrValues(const QString &sPath, const char *pChannel, int iWidth, int iHeight)
{
    Imf::InputFile cFile(QFile::encodeName(sPath).constData());
    std::vector<float> aValues(size_t(iWidth) * size_t(iHeight));
    Imf::FrameBuffer cFrame;
    // The slice asks for floats, so OpenEXR converts half channels while reading. The strides are
    // 4 bytes between pixels and 4 × width between lines, which packs line y, column x at index y
    // × width + x.
    cFrame.insert(pChannel, Imf::Slice(Imf::FLOAT, reinterpret_cast<char *>(aValues.data()), sizeof(float),
                                       sizeof(float) * size_t(iWidth)));
    cFile.setFrameBuffer(cFrame);
    // Both line numbers are inclusive, hence the height less one.
    cFile.readPixels(0, iHeight - 1);
    return aValues;
}

} // namespace

TEST(ImageExrFiles, ChannelsTypesAndRowsFollowTheImage)
{
    QTemporaryDir cDir;
    struct ExrCase
    {
        unsigned iChannels;
        enum Image::Format eFormat;
        PixelDescriptor::MemoryChannelOrder eOrder;
        const char *pChannels;
    };
    // The 8-bit grey case shows that integer pixels are stored as 32-bit float, under the single
    // name Y.
    const ExrCase aCases[] = {
        {4, Image::e16float, PixelDescriptor::eRGBA, "A:1 B:1 G:1 R:1"},
        {3, Image::e32float, PixelDescriptor::eRGBA, "B:2 G:2 R:2"},
        {4, Image::e32float, PixelDescriptor::eBGRA, "A:2 B:2 G:2 R:2"},
        {1, Image::e8integer, PixelDescriptor::eRGBA, "Y:2"},
    };
    for (const ExrCase &c : aCases)
    {
        SCOPED_TRACE(c.pChannels);
        ImageStore cImage;
        cImage.Create(5, 3, c.iChannels, c.eFormat, true, c.eOrder);
        // Red (memory channel 0, or 2 in blue-first order) holds 0.25 in row 0, else 1.5.
        const unsigned iRed = c.eOrder == PixelDescriptor::eBGRA ? 2u : 0u;
        // A grey image has just channel 0, which equals iRed, so its Y values follow the same row
        // pattern as red.
        for (unsigned iY = 0; iY < 3; ++iY)
            for (unsigned iX = 0; iX < 5; ++iX)
                for (unsigned k = 0; k < c.iChannels; ++k)
                    cImage.SetValueAt(iX, iY, k, k == iRed ? (iY == 0 ? 0.25f : 0.5f) : 0.75f);
        const QString sPath = cDir.filePath(QStringLiteral("picture.exr"));
        cImage.Save(sPath, true, nullptr, 0.0f, 0.0f, false);
        EXPECT_EQ(ExrChannels(sPath), QLatin1String(c.pChannels));
        const std::vector<float> aRed = ExrValues(sPath, c.iChannels == 1 ? "Y" : "R", 5, 3);
        // The tolerance covers the 8-bit case: 0.5 becomes 127 or 128 of 255, about 0.498 or
        // 0.502.
        EXPECT_NEAR(aRed[0], 0.5f, 0.004f) << "the first scan line is the image's last row";
        // Index 14 is the last pixel of the third scan line, which holds image row 0.
        EXPECT_NEAR(aRed[2 * 5 + 4], 0.25f, 0.004f);
        EXPECT_FALSE(QFile::exists(sPath + QStringLiteral(".partial")));
    }
}

TEST(ImageExrFiles, AFileThatCannotBeWrittenRaisesAndLeavesNothing)
{
    QTemporaryDir cDir;
    ImageStore cImage;
    cImage.Create(2, 2, 4, Image::e16float, false, PixelDescriptor::eRGBA);
    // The directory "missing" is not created, so the file cannot be opened for writing.
    const QString sPath = cDir.filePath(QStringLiteral("missing/picture.exr"));
    test::ExpectError([&] { cImage.Save(sPath, true, nullptr, 0.0f, 0.0f, false); },
                      QStringLiteral("Unable to save image file ") + sPath, "ImageStore::Save");
    // An empty listing shows that neither the picture, a partial file nor the directory was left
    // behind.
    EXPECT_TRUE(QDir(cDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
