// The tile files of a texture pool: names from plain, pattern and gamma names, the base name
// of a tile's file, texture descriptions, the pixel format by format description and suffix, and writing
// and loading the tiles.
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLTestContext.h"

#include "texture/KalvexTexturePool.h"
#include "texture/TileFileNames.h"

#include "Kernel.h"
#include "Texture.h"
#include "app/KernelFolders.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"

#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <tiffio.h>

#include <gtest/gtest.h>

using namespace kalvex;
using texture::TileNaming;

namespace {

// A small box well inside one cell, away from the borders where rounding could pick a neighbour.
// Cell(1, 0) spans 1.5 to 1.6 by 0.5 to 0.6 and stands for the tile named _u2_v1.
AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u) + 0.5f, float(v) + 0.5f, 0.0f),
                                  Vector(float(u) + 0.6f, float(v) + 0.6f, 0.0f));
}

// Bits per sample and sample format of a TIFF file, read with libtiff itself.
std::pair<int, int> TiffSampleLayout(const QString &sPath)
{
    TIFF *pFile = TIFFOpen(QFile::encodeName(sPath).constData(), "r");
    // {0, 0} matches none of the expected layouts, so a file that cannot be opened fails the
    // comparison instead of crashing the test.
    if (!pFile)
        return {0, 0};
    // libtiff stores both tags through untyped variadic pointers as 16-bit values, so these
    // variables must keep exactly that width. The Defaulted calls fill in the TIFF default where a
    // file lacks the tag.
    uint16_t iBits = 0;
    uint16_t iFormat = 0;
    TIFFGetFieldDefaulted(pFile, TIFFTAG_BITSPERSAMPLE, &iBits);
    TIFFGetFieldDefaulted(pFile, TIFFTAG_SAMPLEFORMAT, &iFormat);
    TIFFClose(pFile);
    return {iBits, iFormat};
}

// The texts and types the status line was given while the object lives.
struct StatusLine
{
    struct Line
    {
        int m_iType;
        QString m_sText;
    };
    // The lines are static and outlive the object, so those of an earlier test are dropped first.
    // The handler captures nothing and writes to the shared list.
    StatusLine()
    {
        Lines().clear();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
            Lines().push_back({iType, sText});
        };
    }
    // Removes the handler instead of putting back an earlier one, so two of these objects must not
    // overlap: the end of the inner one would silence the outer.
    ~StatusLine() { detail::CurrentMainWindowParts().m_pSetStatus = nullptr; }
    // The destructor of a copy would remove the handler while the first object still needs it.
    StatusLine(const StatusLine &) = delete;
    StatusLine &operator=(const StatusLine &) = delete;
    static std::vector<Line> &Lines()
    {
        static std::vector<Line> s_aLines;
        return s_aLines;
    }
    /// The last line, or an empty one of type -1.
    static Line Last() { return Lines().empty() ? Line{-1, QString()} : Lines().back(); }
};

// The scene's files folder set for the lifetime of the object.
struct ProjectFolder
{
    explicit ProjectFolder(const QTemporaryDir &cDir)
    {
        // The folder to create is asked back from the Kernel, so the scene path has to be set
        // before mkpath. The QTemporaryDir must outlive this object and is therefore declared
        // first by the caller.
        detail::SetProjectFilesDirectory(cDir.filePath(QStringLiteral("scene.kvx")));
        QDir().mkpath(Kernel()->ProjectFilesDirectory());
    }
    ~ProjectFolder() { detail::SetProjectFilesDirectory(QString()); }
};

} // namespace

TEST(TileFiles, NamesOfTiles)
{
    QTemporaryDir cDir;
    const QString sFolder = cDir.path();
    // The empty file gives the folder a tile name with another gamma. The case gamma_g2.2.tif must
    // then find _g1.8, while layer_g2.2.tif, which has no such file, keeps its 2.2.
    QFile cOther(sFolder + QStringLiteral("/gamma_u1_v1_g1.8.tif"));
    ASSERT_TRUE(cOther.open(QIODevice::WriteOnly));
    cOther.close();
    struct Case
    {
        // The values after the base name feed the patterns. With 10 as the third value, cell (2,
        // 1) gives %i = 1 * 10 + 2 + 1 = 13, written 0013, while %x and %y give the plain 2 and 1.
        // In the case with 3 and 2, %u and %v give those two numbers rather than the cell, and u =
        // -1 gives %i = 0 * 3 - 1 + 1 = 0.
        TileNaming m_cNaming;
        int u;
        int v;
        // Makes a difference where the second naming value is 1: false keeps the plain name, true
        // adds _u1_v1. Patterns, descriptions in angle brackets and empty names do not depend on
        // it.
        bool m_bAlternative;
        QString m_sName;
    };
    const QString sColor = QStringLiteral("C:/scene-files/color.tif");
    // Suffix numbers start at 1, so cell (1, 2) becomes _u2_v3, but a negative index stays as it
    // is: -1 gives u-1, and 0 does not occur. The suffix goes before the extension and before a
    // gamma part; a dot in a folder name, as in scene.files/color, does not count as an extension.
    const Case aCases[] = {
        {{sColor, 3}, 0, 0, false, QStringLiteral("C:/scene-files/color_u1_v1.tif")},
        {{sColor, 3}, 1, 2, false, QStringLiteral("C:/scene-files/color_u2_v3.tif")},
        {{sColor, 3}, -1, 0, false, QStringLiteral("C:/scene-files/color_u-1_v1.tif")},
        {{sColor, 1}, 0, 0, false, sColor},
        {{sColor, 1}, 0, 0, true, QStringLiteral("C:/scene-files/color_u1_v1.tif")},
        {{QStringLiteral("/home/me/scene.files/color"), 2}, 1, 0, false, QStringLiteral("/home/me/scene.files/color_u2_v1")},
        {{QStringLiteral("C:\\scenes\\color.png"), 2}, 0, 0, false, QStringLiteral("C:\\scenes\\color_u1_v1.png")},
        {{QStringLiteral("layer_g2.2.tif"), 2}, 0, 0, false, QStringLiteral("layer_u1_v1_g2.2.tif")},
        {{sFolder + QStringLiteral("/layer_g2.2.tif"), 2}, 0, 0, false, sFolder + QStringLiteral("/layer_u1_v1_g2.2.tif")},
        {{sFolder + QStringLiteral("/gamma_g2.2.tif"), 2}, 0, 0, false, sFolder + QStringLiteral("/gamma_u1_v1_g1.8.tif")},
        {{QStringLiteral("tiles/diffuse_%i.png"), 4, 10}, 2, 1, false, QStringLiteral("tiles/diffuse_0013.png")},
        {{QStringLiteral("tiles/%x_%y.png"), 4, 10}, 2, 1, true, QStringLiteral("tiles/2_1.png")},
        {{QStringLiteral("%u-%v/%i.tif"), 1, 3, 2}, -1, 0, false, QStringLiteral("3-2/0000.tif")},
        {{QStringLiteral("<256,black,transparent,8>"), 5}, 1, 1, true, QStringLiteral("<256,black,transparent,8>")},
        {{QString(), 5}, 1, 1, true, QString()},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(texture::TileFileNameOf(c.m_cNaming, c.u, c.v, c.m_bAlternative), c.m_sName)
            << c.m_cNaming.base.toStdString() << " (" << c.u << ", " << c.v << ")";

    // The way back: the suffix is cut from the file name only, with negative and multi-digit
    // numbers and in front of a gamma part. A folder that looks like a tile name, a_u1_v1.x, stays
    // untouched.
    const std::pair<QString, QString> aBases[] = {
        {QStringLiteral("C:/scene-files/color_u1_v1.tif"), QStringLiteral("C:/scene-files/color.tif")},
        {QStringLiteral("color_u2_v1_g2.2.tif"), QStringLiteral("color_g2.2.tif")},
        {QStringLiteral("color_u-3_v12.png"), QStringLiteral("color.png")},
        {QStringLiteral("C:/scene-files/color.tif"), QStringLiteral("C:/scene-files/color.tif")},
        {QStringLiteral("C:/a_u1_v1.x/color.tif"), QStringLiteral("C:/a_u1_v1.x/color.tif")},
    };
    for (const auto &[sName, sBase] : aBases)
        EXPECT_EQ(texture::WithoutTileSuffix(sName), sBase) << sName.toStdString();

    // The pool takes the base name and drops its tiles.
    KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<64,gray,opaque,8>"));
    // Gives the next SetFileName a tile to drop; without it the final count of 0 would prove
    // nothing.
    cPool.Tile(Cell(0, 0), false);
    cPool.SetFileName(QStringLiteral("C:/scene-files/color_u1_v1.tif"));
    EXPECT_EQ(cPool.FileName(), QStringLiteral("C:/scene-files/color.tif"));
    EXPECT_EQ(cPool.TileCount(), 0u);
}

TEST(TileFiles, TextureDescriptionsAndSaveFormats)
{
    struct Description
    {
        const char *m_pSpec;
        int m_iSize;
        Color m_cColour;
        // The keyword enum is needed because Image also has a method Format(), which hides the
        // type of the same name.
        enum Image::Format m_eFormat;
    };
    // The fields are size, colour, opacity, bits and an optional extension; a colour triple uses
    // semicolons because commas separate the fields. An unknown colour turns white, 24 bits fall
    // back to e8integer, and a missing opacity means opaque. A size that is no number gives 0, and
    // so does <64>, which has no colour field. Size 0 is what marks a description as invalid when
    // a tile is made.
    const Description aDescriptions[] = {
        {"<1024,black,transparent,8>", 1024, Color(0, 0, 0, 0), Image::e8integer},
        {"<512,(0.2;0.4;0.6),opaque,16>", 512, Color(0.2f, 0.4f, 0.6f, 1), Image::e16float},
        {"<64,gray,opaque,32>", 64, Color(0.5f, 0.5f, 0.5f, 1), Image::e32float},
        {"<64,green,opaque,32,exr>", 64, Color(0, 1, 0, 1), Image::e32float},
        {"<64,purple,opaque,24>", 64, Color(1, 1, 1, 1), Image::e8integer},
        {"<64,red>", 64, Color(1, 0, 0, 1), Image::e8integer},
        {"<big,blue,opaque,8>", 0, Color(0, 0, 1, 1), Image::e8integer},
        {"<64>", 0, Color(1, 1, 1, 1), Image::e8integer},
    };
    for (const Description &c : aDescriptions)
    {
        SCOPED_TRACE(c.m_pSpec);
        const texture::TextureDescription cDescription = texture::ParseTextureDescription(QString::fromLatin1(c.m_pSpec));
        EXPECT_EQ(cDescription.size, c.m_iSize);
        EXPECT_FLOAT_EQ(cDescription.colour.r, c.m_cColour.r);
        EXPECT_FLOAT_EQ(cDescription.colour.g, c.m_cColour.g);
        EXPECT_FLOAT_EQ(cDescription.colour.b, c.m_cColour.b);
        EXPECT_FLOAT_EQ(cDescription.colour.a, c.m_cColour.a);
        EXPECT_EQ(cDescription.format, c.m_eFormat);
    }

    struct Format
    {
        enum Image::Format m_eImage;
        const char *m_pSpec;
        const char *m_pPath;
        enum Image::Format m_eWritten;
    };
    // Without a format text the suffix decides: PNG and JPG take 8 bits, EXR turns integers into
    // floats, TIFF and unknown suffixes keep the image's format. With one, the number sets the
    // bits, but the file type still has its say: "16,fp" gives e16integer in a TIFF and e16float
    // in an EXR. The case of the suffix does not matter.
    const Format aFormats[] = {
        {Image::e32float, "", "x.tif", Image::e32float},     {Image::e32float, "", "x.png", Image::e8integer},
        {Image::e32float, "16,fp", "x.tif", Image::e16integer}, {Image::e32float, "16,fp", "x.exr", Image::e16float},
        {Image::e8integer, "16,i", "x.tif", Image::e16integer}, {Image::e32float, "8,", "x.tif", Image::e8integer},
        {Image::e16float, "32,i", "x.TIFF", Image::e32integer}, {Image::e8integer, "", "x.exr", Image::e16float},
        {Image::e32integer, "", "x.exr", Image::e32float},   {Image::e16float, "", "x.JPG", Image::e8integer},
        {Image::e16float, "", "x.raw", Image::e16float},
    };
    for (const Format &c : aFormats)
        EXPECT_EQ(texture::SaveFormatOf(c.m_eImage, QString::fromLatin1(c.m_pSpec), QString::fromLatin1(c.m_pPath)),
                  c.m_eWritten)
            << c.m_eImage << " '" << c.m_pSpec << "' " << c.m_pPath;
}

// Tiles made from descriptions in memory: their pixels, and the descriptions that describe no texture.
TEST(TileFiles, DescribedTilesAreFilledAndInvalidDescriptionsRefused)
{
    StatusLine cStatus;
    KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<128,(0.2;0.4;0.6),opaque,16>"));
    Texture *pTile = cPool.Tile(Cell(0, 0), false);
    ASSERT_NE(pTile, nullptr);
    const Image *pImage = pTile->AsImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->xSize(), 128);
    EXPECT_EQ(const_cast<Image *>(pImage)->Format(), Image::e16float);
    // Half floats between 0.5 and 1 lie 1/2048 apart, so storing 0.6 is off by at most about
    // 0.00024, within the tolerance of 0.001.
    const float aExpected[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    for (unsigned c = 0; c < 4; ++c)
        EXPECT_NEAR(pImage->ValueAt(100u, 7u, c), aExpected[c], 1e-3f);

    // One size is a written 0, the other is no number and parses to 0; both take the same way to
    // refusal.
    for (const char *pSpec : {"<0,black,transparent,8>", "<huge,black,transparent,8>"})
    {
        SCOPED_TRACE(pSpec);
        // Cleared in each pass, so that Last() cannot return a line left by the pass before.
        StatusLine::Lines().clear();
        test::LogCapture cLog;
        KalvexTexturePool cInvalid;
        cInvalid.SetFileName(QString::fromLatin1(pSpec));
        Texture *pEmpty = cInvalid.Tile(Cell(0, 0), false);
        ASSERT_NE(pEmpty, nullptr) << "the tile stays, empty";
        EXPECT_EQ(pEmpty->Location(), 0u);
        // This struct belongs to no pool, so the texture that LoadTileTexture may put into it even
        // when it fails is the test's to delete.
        KalvexTexturePool::TileStruct cTile{nullptr, AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(1, 1, 1))};
        EXPECT_FALSE(cInvalid.LoadTileTexture(cTile));
        delete cTile.texture;
        const QString sText = QStringLiteral("Invalid texture description %1").arg(QString::fromLatin1(pSpec));
        EXPECT_EQ(StatusLine::Last().m_sText, sText);
        EXPECT_EQ(StatusLine::Last().m_iType, 2);
        EXPECT_TRUE(cLog.Text().contains(sText));
    }
}

// A description larger than the card holds is refused before any storage is made.
TEST(TileFiles, DescriptionsAboveTheCardsLimitAreRefused)
{
    KALVEX_REQUIRE_GL_VIEW();
    StatusLine cStatus;
    test::GLCallRecorder cRecorder;
    // Stands in for the card's own limit, so a description of 512 is too large on any machine. It
    // has to be set before Tile() asks for the texture.
    cRecorder.hooks.maxTextureSize = 256;
    KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<512,black,opaque,8>"));
    Texture *pTile = cPool.Tile(Cell(0, 0), true);
    ASSERT_NE(pTile, nullptr);
    EXPECT_EQ(pTile->OpenGLName(), 0u);
    EXPECT_TRUE(cRecorder.transfers.empty());
    EXPECT_EQ(StatusLine::Last().m_sText, QStringLiteral("Invalid texture description <512,black,opaque,8>"));
}

// Each tile is written in the format the description and suffix choose, and reloads with its pixels.
TEST(TileFiles, TilesAreWrittenInTheChosenFormat)
{
    QTemporaryDir cDir;
    KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<64,(0.2;0.4;0.6),opaque,32>"));
    // With a single tile Save writes to the path exactly as given; a second tile would add a
    // _u1_v1 suffix and the existence check below would fail.
    ASSERT_NE(cPool.Tile(Cell(0, 0), false), nullptr);
    struct Case
    {
        const char *m_pFile;
        const char *m_pFormat;
        int m_iBits;
        int m_iSampleFormat; ///< 0: a PNG file
        float m_fTolerance;
    };
    // The colour values fall on whole steps in both integer depths: 0.2, 0.4 and 0.6 are 51, 102
    // and 153 of 255. The tolerances are half a step for 8 bits, one step for 16 bits, and float
    // rounding for the float file.
    const Case aCases[] = {
        {"float.tif", "", 32, SAMPLEFORMAT_IEEEFP, 1e-6f}, {"eight.png", "", 8, 0, 0.5f / 255.0f},
        {"sixteen-fp.tif", "16,fp", 16, SAMPLEFORMAT_UINT, 1.0f / 65535.0f},
        {"sixteen-i.tif", "16,i", 16, SAMPLEFORMAT_UINT, 1.0f / 65535.0f},
        {"eight.tif", "8,", 8, SAMPLEFORMAT_UINT, 0.5f / 255.0f},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pFile);
        const QString sPath = cDir.filePath(QString::fromLatin1(c.m_pFile));
        cPool.Save(sPath, QString::fromLatin1(c.m_pFormat), nullptr, false);
        ASSERT_TRUE(QFileInfo::exists(sPath));
        if (c.m_iSampleFormat)
            EXPECT_EQ(TiffSampleLayout(sPath), std::make_pair(c.m_iBits, c.m_iSampleFormat));
        else
        {
            QImageReader cReader(sPath);
            EXPECT_EQ(cReader.format(), QByteArray("png"));
            // Four channels of 16 bits would give a depth of 64, so this also catches a PNG
            // written with too many bits.
            EXPECT_EQ(cReader.read().depth(), 32) << "8 bits in each of four channels";
        }
        auto pReloaded = std::unique_ptr<Texture>(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
        // Must come before the load: it keeps the pixels in memory, so the test runs without a GL
        // view.
        pReloaded->SetLive(false);
        ASSERT_TRUE(pReloaded->CreateFromFile(sPath));
        const Image *pImage = pReloaded->AsImage();
        const float aExpected[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        for (unsigned c2 = 0; c2 < 4; ++c2)
            EXPECT_NEAR(pImage->ValueAt(5u, 60u, c2), aExpected[c2], c.m_fTolerance) << "channel " << c2;
    }
}

// Which tiles a save writes, what it leaves dirty, where names without folder go, and what
// a failed write or load tells the user.
TEST(TileFiles, SavesWriteDirtyTilesAndReportFailures)
{
    StatusLine cStatus;
    QTemporaryDir cDir;
    ProjectFolder cProject(cDir);
    // File names are appended to this directly, so the directory has to end in a separator.
    const QString sFiles = Kernel()->ProjectFilesDirectory();
    KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<64,red,opaque,8>"));
    for (int u = 0; u < 3; ++u)
        ASSERT_NE(cPool.Tile(Cell(u, 0), false), nullptr);
    // Turns the zero-based cell into the one-based name on disk: base "color" with u = 1 gives
    // color_u2_v1.png.
    const auto fTileFile = [&](const char *pBase, int u) { return sFiles + QStringLiteral("%1_u%2_v1.png").arg(QLatin1String(pBase)).arg(u + 1); };

    // A new name writes every tile, into the scene's files folder, one progress step each.
    detail::s_cProgressState.m_iCount = 99;
    cPool.Save(QStringLiteral("color.png"), QString(), nullptr, false);
    // One step for each of the three tiles. Save has to replace the 99 put there beforehand, not
    // add to it.
    EXPECT_EQ(detail::s_cProgressState.m_iCount, 3);
    for (int u = 0; u < 3; ++u)
    {
        EXPECT_TRUE(QFileInfo::exists(fTileFile("color", u))) << u;
        EXPECT_FALSE(cPool.Tile(unsigned(u))->IsDirty());
    }
    EXPECT_EQ(cPool.FileName(), QStringLiteral("color.png"));

    // The same name writes only the dirty tile.
    for (int u = 0; u < 3; ++u)
        QFile::remove(fTileFile("color", u));
    // The files of the first save have just been removed, so one that exists after the next save
    // was written by it.
    cPool.Tile(1u)->SetDirty(true);
    cPool.Save(QString(), QString(), nullptr, false);
    EXPECT_FALSE(QFileInfo::exists(fTileFile("color", 0)));
    EXPECT_TRUE(QFileInfo::exists(fTileFile("color", 1)));
    EXPECT_FALSE(cPool.Tile(1u)->IsDirty());

    // An export writes every tile and leaves the name and the dirty marks.
    cPool.Tile(2u)->SetDirty(true);
    cPool.Export(QStringLiteral("copy.png"), QString(), nullptr);
    for (int u = 0; u < 3; ++u)
        EXPECT_TRUE(QFileInfo::exists(fTileFile("copy", u))) << u;
    EXPECT_EQ(cPool.FileName(), QStringLiteral("color.png"));
    // The export must neither clear the mark on tile 2 nor set one on a clean tile.
    EXPECT_FALSE(cPool.Tile(0u)->IsDirty());
    EXPECT_TRUE(cPool.Tile(2u)->IsDirty());

    // A tile whose folder cannot be made (a file stands there) stays dirty; the others are
    // written.
    QFile cBlocker(sFiles + QStringLiteral("1"));
    ASSERT_TRUE(cBlocker.open(QIODevice::WriteOnly));
    cBlocker.close();
    QDir(sFiles).mkpath(QStringLiteral("0"));
    QDir(sFiles).mkpath(QStringLiteral("2"));
    test::LogCapture cLog;
    // All three are marked, so the marks left afterwards show which tiles were really written.
    cPool.SetTilesDirty();
    cPool.Save(sFiles + QStringLiteral("%x/tile.png"), QString(), nullptr, false);
    const QString sFailed = QStringLiteral("Failed to save texture file %1.\n").arg(sFiles + QStringLiteral("1/tile.png"));
    EXPECT_EQ(StatusLine::Last().m_sText, sFailed);
    EXPECT_EQ(StatusLine::Last().m_iType, 2);
    EXPECT_TRUE(cLog.Text().contains(sFailed));
    EXPECT_TRUE(QFileInfo::exists(sFiles + QStringLiteral("0/tile.png")));
    EXPECT_TRUE(QFileInfo::exists(sFiles + QStringLiteral("2/tile.png")));
    EXPECT_FALSE(cPool.Tile(0u)->IsDirty());
    EXPECT_FALSE(cPool.Tile(2u)->IsDirty());
    EXPECT_TRUE(cPool.Tile(1u)->IsDirty()) << "unsaved paint stays marked";

    // Tiles load from the folder of the scene's files; a tile whose files are missing stays.
    KalvexTexturePool cReloaded;
    cReloaded.SetFileName(QStringLiteral("color.png"));
    // Cell (1, 0) is chosen because color_u2_v1.png is the one color file left: all three were
    // removed above and only the dirty tile was written again.
    Texture *pLoaded = cReloaded.Tile(Cell(1, 0), false);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->Location(), 2u);
    ASSERT_NE(pLoaded->AsImage(), nullptr);
    EXPECT_NEAR(pLoaded->AsImage()->ValueAt(3u, 3u, 0u), 1.0f, 1e-6f);
    // The box covers the whole cell from 7 to 8, so the numbered name tried is _u8_v1. The message
    // names both files that were tried, the plain one first.
    KalvexTexturePool::TileStruct cMissing{nullptr, AxisAlignedBoundingBox(Vector(7, 0, 0), Vector(8, 1, 1))};
    StatusLine::Lines().clear();
    EXPECT_FALSE(cReloaded.LoadTileTexture(cMissing));
    ASSERT_NE(cMissing.texture, nullptr);
    delete cMissing.texture;
    EXPECT_EQ(StatusLine::Last().m_sText,
              QStringLiteral("Failed to load texture files both %1 and %2.\n")
                  .arg(sFiles + QStringLiteral("color.png"), sFiles + QStringLiteral("color_u8_v1.png")));

    // Tiles of a name without extension were once all written to that name itself: it is
    // tried last.
    QImage cOld(8, 8, QImage::Format_RGBA8888);
    cOld.fill(Qt::green);
    ASSERT_TRUE(cOld.save(sFiles + QStringLiteral("bare"), "PNG"));
    KalvexTexturePool cBare;
    cBare.SetFileName(QStringLiteral("bare"));
    ASSERT_NE(cBare.Tile(Cell(0, 0), false), nullptr);
    // With a second tile in the pool the numbered name would be bare_u2_v1, which has no file, so
    // the load has to fall back to bare itself. The green channel read below shows that the old
    // image arrived.
    Texture *pSecond = cBare.Tile(Cell(1, 0), false);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->Location(), 2u);
    ASSERT_NE(pSecond->AsImage(), nullptr);
    EXPECT_NEAR(pSecond->AsImage()->ValueAt(1u, 1u, 1u), 1.0f, 1e-6f);
}
