/*
 * Exercises the image utilizer without a full extraction run. TileOfOne ties a layout, a component
 * with a chosen description and a utilizer together, and the tests then do a run's work by hand: a
 * section start makes the working image, samples are stored through made-up target locations, and
 * a section end averages them and writes the file. Results are read from the working image, from
 * the file on disk or from the utilizer's attributes. The section start has to come before the
 * first sample, as the image does not exist until then. Questions to the user go to a presenter
 * that answers at once.
 */
#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/TargetLocation.h"

#include "ClassDesc.h"
#include "Color.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "gui/GuiApplication.h"
#include "mesh/XGeometry.h"
#include "objectmodel/MemoryStream.h"
#include "support/ExpectError.h"
#include "support/TestLevels.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A component whose description the test chooses.
class DescribedComponent : public Component
{
public:
    // The word struct is needed in the return type because inside the class the method's name
    // hides the type of the same name.
    struct DataInfo DataInfo() const override { return m_cInfo; }
    // Black with alpha 1. Later checks rely on both: an untouched texel must have alpha 1, and one
    // whose sample was not located must stay at red 0.
    Data DefaultData() const override { return Data{0.0f, 0.0f, 0.0f, 1.0f}; }
    struct DataInfo m_cInfo;
};

/// A utilizer on a W × H image layout of its own, for a component it owns.
struct TileOfOne
{
    // The size, the description and the links are all set before Initialize, so whatever it reads
    // there is already what the test asked for. The defaults describe a plain three-channel map of
    // range kind 0 and data kind 1.
    TileOfOne(int W, int H, int iRangeKind = 0, int iChannels = 3, int iDataKind = 1)
    {
        // The working images are of the program's image class.
        EXPECT_EQ(PreferredDescendant(Image::StaticClass()), ImageStore::StaticClass());
        m_cLayout.m_iWidth.SetValue(W, Attribute::tfSilent);
        m_cLayout.m_iHeight.SetValue(H, Attribute::tfSilent);
        m_cComponent.m_cInfo.m_iRangeKind = iRangeKind;
        m_cComponent.m_cInfo.m_iChannelCount = iChannels;
        m_cComponent.m_cInfo.m_iDataKind = iDataKind;
        m_cComponent.SetName(QStringLiteral("Test Map"));
        // Component and utilizer point at each other with raw pointers into this object, so
        // neither may be used after the fixture is gone.
        m_cUtilizer.m_pComponent = &m_cComponent;
        m_cComponent.m_pUtilizer = &m_cUtilizer;
        m_cUtilizer.Initialize(&m_cLayout, &m_cComponent);
    }
    /// The file written for the mask with the suffix, with the indices of the layout's tile.
    QString Written(const QString &sMask, const QString &sSuffix = QString()) const
    {
        // Takes the tile indices from the layout, so a test finds its file whether or not the name
        // carries a tile tag. The suffix must be given exactly, since it is part of the name
        // looked up.
        return m_cUtilizer.MapFileName(sMask, m_cLayout.FileTileU(), m_cLayout.FileTileV(), sSuffix);
    }
    // Stands in for the layout and the locator. The first layout word packs the texel as x in the
    // low 16 bits and y above them, so texel (1, 2) becomes 1 + 65536 · 2 = 131073; x must stay
    // below 65536. The second word is the sample's number within the texel, 0 being the first.
    // With bLocated false the sample counts as one that found no source.
    void Store(unsigned x, unsigned y, unsigned iSample, const Data &cValue, bool bLocated = true)
    {
        TargetLocation cLocation;
        cLocation.m_aLayoutWords[0] = x + 65536 * y;
        cLocation.m_aLayoutWords[1] = iSample;
        m_cUtilizer.StoreData(cValue, cLocation, bLocated);
    }
    // Members are destroyed in reverse order, so the utilizer goes first, while the layout and the
    // component it points to still exist.
    ImageLayout m_cLayout;
    DescribedComponent m_cComponent;
    ImageUtilizer m_cUtilizer;
};

/// Answers the kernel's boxes with a chosen button and records their titles and texts.
class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    // Installing returns the presenter in place before, which the destructor puts back. The texts
    // and the answer are declared ahead of m_pPrevious and so are already constructed when this
    // object becomes reachable.
    AnsweringPresenter() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~AnsweringPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    // Nothing is shown and nothing waits for a click. Title and text are joined by a bar, so one
    // comparison covers both, as in "Warning|If you are …".
    int Present(QMessageBox &cBox) override
    {
        m_aTexts << cBox.windowTitle() + QLatin1Char('|') + cBox.text();
        return m_iAnswer;
    }
    QStringList m_aTexts;
    int m_iAnswer = QMessageBox::Yes;
    detail::MessageBoxPresenter *m_pPrevious;
};

} // namespace

// Fixes the order of a name's parts: mask, tile tag, suffix, extension. Tile (0, 0) adds no tag,
// while a negative index is written as it is. A mask that doesn't end in an image extension gets
// ".tif": "vd.VDM" keeps its ending after the tag and becomes "vd_u1_v1.VDM.tif". The dot in
// "/maps.old/normal" belongs to the folder and must not be taken for the start of an extension.
TEST(ImageUtilizer, FileNamesCarryTheTileTheGainAndTheTargets)
{
    TileOfOne t(4, 4);
    const struct
    {
        const char *m_pMask;
        int a, b;
        const char *m_pSuffix;
        const char *m_pPath;
    } aCases[] = {
        {"/maps/normal.png", 0, 0, "", "/maps/normal.png"},
        {"/maps/normal.png", 2, 1, "", "/maps/normal_u2_v1.png"},
        {"/maps/disp", 1, 1, "_g2.5", "/maps/disp_u1_v1_g2.5.tif"},
        {"/maps/vd.VDM", 1, 1, "", "/maps/vd_u1_v1.VDM.tif"},
        {"/maps/normal", -1, 1, "", "/maps/normal_u-1_v1.tif"},
        {"/maps.old/normal", 0, 0, "", "/maps.old/normal.tif"},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(t.m_cUtilizer.MapFileName(QString::fromLatin1(c.m_pMask), c.a, c.b, QString::fromLatin1(c.m_pSuffix)),
                  QString::fromLatin1(c.m_pPath))
            << c.m_pMask;

    // "%b" is the test folder, "%s" the names of the container's target geometries.
    Attribute *pFolder = Kernel()->AttributeByID(QStringLiteral("testfolder"));
    // The attribute belongs to the kernel that all tests of the process share, so its value is
    // kept here and restored below. Where there is no such attribute, "%b" is expected to stay in
    // the name unchanged.
    const QString sFolderBefore = pFolder ? pFolder->AsString() : QString();
    if (pFolder)
        pFolder->SetFromString(QStringLiteral("T"), Attribute::tfSilent);
    // The mapper is given levels, yet the names come from the geometries that hold them. They are
    // joined in target order with no separator, so Head and Body give "HeadBody".
    Mapper cMapper;
    XGeometry cHead, cBody;
    cHead.SetName(QStringLiteral("Head"));
    cBody.SetName(QStringLiteral("Body"));
    cHead.AddLevel(MakeLevel(Grid(1, 1)).release(), false);
    cBody.AddLevel(MakeLevel(Grid(1, 1)).release(), false);
    cMapper.SetTargetCount(2);
    cMapper.SetTarget(0, cHead.Level(0));
    cMapper.SetTarget(1, cBody.Level(0));
    // The utilizer reaches the target names only through its component's extraction, so "%s" needs
    // this link.
    t.m_cComponent.m_pExtraction = &cMapper;
    EXPECT_EQ(t.m_cUtilizer.MapFileName(QStringLiteral("%b/%s_normal"), 0, 0, QString()),
              (pFolder ? QStringLiteral("T") : QStringLiteral("%b")) + QStringLiteral("/HeadBody_normal.tif"));
    if (pFolder)
        pFolder->SetFromString(sFolderBefore, Attribute::tfSilent);
    // The fixture was declared before the mapper and outlives it, so the pointer is cleared before
    // the mapper is destroyed.
    t.m_cComponent.m_pExtraction = nullptr;
}

// The format and the alpha flag are read from the words of the filter text, so a short text such
// as "16 bit Integer" works as well as a full file filter.
TEST(ImageUtilizer, AFilterChoosesThePixelFormatAndAlpha)
{
    // The order of the rows matters, because one utilizer goes through them all. The last text
    // names no bit depth and must keep format 4 from the row before, while its "RGBA" still turns
    // alpha on.
    const struct
    {
        const char *m_pFilter;
        int m_iFormat;
        const char *m_pName;
        bool m_bAlpha;
    } aCases[] = {
        {"TIFF [8 bit, RGB] (*.tif)", 0, "8-Bit", false},
        {"TIFF [16 bit, RGB] (*.tif)", 1, "16-Bit", false},
        {"16 bit Integer", 1, "16-Bit", false},
        {"TIFF [16 bit Floating Point, RGBA] (*.tif)", 3, "16-Bit FP", true},
        {"32 bit Integer", 2, "32-Bit", false},
        {"TIFF [32 bit Floating Point, RGB] (*.tif)", 4, "32-Bit FP", false},
        {"Portable Pixmap (*.ppm) RGBA", 4, "32-Bit FP", true},
    };
    ImageUtilizer cUtilizer;
    for (const auto &c : aCases)
    {
        // Set without tfSilent, so that the utilizer is told of the change and parses the text.
        cUtilizer.m_sSelectedFilter.SetValue(QString::fromLatin1(c.m_pFilter), 0);
        EXPECT_EQ(cUtilizer.m_iPixelFormat, c.m_iFormat) << c.m_pFilter << " (a text of none of the words keeps it)";
        EXPECT_EQ(cUtilizer.m_sFileFormat.Value(), QString::fromLatin1(c.m_pName)) << c.m_pFilter;
        EXPECT_EQ(cUtilizer.m_bWriteAlpha, c.m_bAlpha) << c.m_pFilter;
    }
}

TEST(ImageUtilizer, ItOffersTheFormatsTheMapCanBeWrittenIn)
{
    // SupportedExtensions gets the component as an argument, so a temporary utilizer that was
    // never initialized is enough.
    const auto Filters = [](int iChannels, int iDataKind) {
        DescribedComponent cComponent;
        cComponent.m_cInfo.m_iChannelCount = iChannels;
        cComponent.m_cInfo.m_iDataKind = iDataKind;
        return ImageUtilizer().SupportedExtensions(&cComponent);
    };
    // The lists are compared with their order and repeats. Three channels give ten filters. One
    // channel puts a black and white entry before each 16 bit and floating point one, which adds
    // six and makes sixteen. Data kind 2 leaves only 32 bit TIFF.
    const struct
    {
        int m_iChannels;
        int m_iDataKind;
        QStringList m_aFilters;
    } aCases[] = {
        {3, 1,
         {"TIFF [8 bit, RGB] (*.tif)", "TIFF [8 bit, RGBA] (*.tif)", "TIFF [16 bit, RGB] (*.tif)",
          "TIFF [16 bit, RGBA] (*.tif)", "TIFF [32 bit Floating Point, RGB] (*.tif)",
          "TIFF [32 bit Floating Point, RGBA] (*.tif)", "PNG [8 bit, RGB] (*.png)", "PNG [8 bit, RGBA] (*.png)",
          "PNG [16 bit, RGB] (*.png)", "PNG [16 bit, RGBA] (*.png)"}},
        {1, 1,
         {"TIFF [8 bit, RGB] (*.tif)", "TIFF [8 bit, RGBA] (*.tif)", "TIFF [16 bit, Black & White] (*.tif)",
          "TIFF [16 bit, RGB] (*.tif)", "TIFF [16 bit, Black & White] (*.tif)", "TIFF [16 bit, RGBA] (*.tif)",
          "TIFF [32 bit Floating Point, Black & White] (*.tif)", "TIFF [32 bit Floating Point, RGB] (*.tif)",
          "TIFF [32 bit Floating Point, Black & White] (*.tif)", "TIFF [32 bit Floating Point, RGBA] (*.tif)",
          "PNG [8 bit, RGB] (*.png)", "PNG [8 bit, RGBA] (*.png)", "PNG [16 bit, Black & White] (*.png)",
          "PNG [16 bit, RGB] (*.png)", "PNG [16 bit, Black & White] (*.png)", "PNG [16 bit, RGBA] (*.png)"}},
        {3, 2,
         {"TIFF [32 bit, RGB] (*.tif)", "TIFF [32 bit Floating Point, RGB] (*.tif)",
          "TIFF [32 bit Floating Point, RGBA] (*.tif)"}},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(Filters(c.m_iChannels, c.m_iDataKind), c.m_aFilters) << c.m_iChannels << " " << c.m_iDataKind;

    // Every offered filter picks a format of the depth it names.
    ImageUtilizer cUtilizer;
    // Feeds the offered texts back into the parser, so the two sides cannot drift apart. The
    // one-channel list is the longest. It holds no 32 bit integer filter, which is why everything
    // that is neither 8 bit nor 32 bit floating point can be expected to be 16 bit.
    for (const QString &sFilter : Filters(1, 1))
    {
        cUtilizer.m_sSelectedFilter.SetValue(sFilter, 0);
        EXPECT_EQ(cUtilizer.m_sFileFormat.Value(),
                  sFilter.contains(QLatin1String("8 bit"))       ? QStringLiteral("8-Bit")
                  : sFilter.contains(QLatin1String("32 bit F")) ? QStringLiteral("32-Bit FP")
                                                                 : QStringLiteral("16-Bit"))
            << sFilter.toStdString();
    }
}

// Texel (1, 2) gets 0.1, 0.7 and 0.4, whose mean is 1.2 / 3 = 0.4. The missing sample must count
// neither in the sum nor in the divisor: with its 9.0 the mean would be 2.55, and dividing by four
// would give 0.3.
TEST(ImageUtilizer, SamplesAreStoredAndExtraSamplesAveraged)
{
    QTemporaryDir cFolder;
    TileOfOne t(4, 4);
    t.m_cUtilizer.m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("avg.tif")), Attribute::tfSilent);
    // Floating point keeps rounding to integer steps out of the 1e-6 comparison below.
    t.m_cUtilizer.m_iPixelFormat = Image::e32float;
    // Makes the working image and fills it with the component's default data; storing comes after
    // this.
    t.m_cUtilizer.OnPhaseEvent(PhaseSectionStart);
    ASSERT_NE(t.m_cUtilizer.m_pImage, nullptr);
    EXPECT_EQ(t.m_cUtilizer.m_pImage->Width(), 4u);
    EXPECT_EQ(t.m_cUtilizer.m_pImage->ColorAt(2u, 3u).a, 1.0f) << "every texel starts at the default";
    t.Store(1, 2, 0, Data{0.1f, 0.1f, 0.1f, 1.0f});
    // Extra samples in any order, one of them missing.
    t.Store(1, 2, 3, Data{0.7f, 0.7f, 0.7f, 1.0f});
    t.Store(1, 2, 1, Data{0.4f, 0.4f, 0.4f, 1.0f});
    t.Store(1, 2, 2, Data{9.0f, 9.0f, 9.0f, 1.0f}, false);
    // Here the texel's first and only sample is the missing one, so the texel must keep the
    // default and not take 0.9.
    t.Store(3, 0, 0, Data{0.9f, 0.2f, 0.3f, 1.0f}, false);
    // Once this returns, the image holds the averages and the file is on disk.
    t.m_cUtilizer.OnPhaseEvent(PhaseSectionEnd);
    EXPECT_NEAR(t.m_cUtilizer.m_pImage->ColorAt(1u, 2u).r, 0.4f, 1e-6f);
    EXPECT_EQ(t.m_cUtilizer.m_pImage->ColorAt(3u, 0u).r, 0.0f) << "a sample not located is not stored";
    EXPECT_TRUE(QFile::exists(t.Written(cFolder.filePath(QStringLiteral("avg.tif")))));
}

TEST(ImageUtilizer, SamplesFromManyThreadsLandInTheirTexelsInEveryFormat)
{
    // Every texel gets a first sample and 8 extra ones from 4 threads at once; the extra
    // samples of neighbouring texels share their locks' runs.
    for (const int iFormat : {int(Image::e8integer), int(Image::e16integer), int(Image::e16float), int(Image::e32float)})
    {
        QTemporaryDir cFolder;
        TileOfOne t(64, 64);
        t.m_cUtilizer.m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("many.tif")), Attribute::tfSilent);
        t.m_cUtilizer.m_iPixelFormat = iFormat;
        t.m_cUtilizer.OnPhaseEvent(PhaseSectionStart);
        // Makes sure the loop really covers the format it names, and that the image was not made
        // in another one.
        ASSERT_EQ(int(t.m_cUtilizer.m_pImage->Format()), iFormat);
        // Red and green name the texel and are equal for its nine samples, so a sample landing
        // elsewhere shifts them. Blue differs per sample: 0/8 to 8/8 add up to 4.5, and 4.5 / 9 =
        // 0.5 comes out only if each sample counts once.
        const auto Value = [](unsigned x, unsigned y, unsigned iSample) {
            return Data{float(x) / 64.0f, float(y) / 64.0f, float(iSample) / 8.0f, 1.0f};
        };
#pragma omp parallel for num_threads(4) schedule(static, 1)
        // The static schedule with chunks of one deals the iterations out in turn, so the nine
        // samples of a texel are spread over all four threads and do collide.
        for (int i = 0; i < 64 * 64 * 9; ++i)
        {
            // Nine iterations in a row belong to one texel: i = 100 is sample 1 of texel 11, which
            // lies at x = 11, y = 0.
            const unsigned iTexel = unsigned(i) / 9, iSample = unsigned(i) % 9;
            t.Store(iTexel % 64, iTexel / 64, iSample, Value(iTexel % 64, iTexel / 64, iSample));
        }
        t.m_cUtilizer.OnPhaseEvent(PhaseSectionEnd);
        // Two steps of 255 allow for rounding both when storing and when averaging in 8 bit. The
        // other formats are finer: a half float's spacing just below 1 is 2^-11, about 0.0005,
        // which fits into 1e-3.
        const float fTolerance = iFormat == Image::e8integer ? 2.0f / 255.0f : 1e-3f;
        // Wrong texels are counted, so a failure prints one line per format instead of thousands.
        int iWrong = 0;
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x)
            {
                const Color c = t.m_cUtilizer.m_pImage->ColorAt(x, y);
                iWrong += std::abs(c.r - float(x) / 64.0f) > fTolerance || std::abs(c.g - float(y) / 64.0f) > fTolerance ||
                          std::abs(c.b - 0.5f) > fTolerance;
            }
        EXPECT_EQ(iWrong, 0) << "format " << iFormat;
    }
}

// Covers what saving does to the values: the order of rows, the scaling of signed or measured
// one-channel maps into 8 bit, and the vector map that keeps its floats.
TEST(ImageUtilizer, TheFileHoldsTheTopRowFirstScaledWhereTheFormatAsksForIt)
{
    QTemporaryDir cFolder;
    // Stored as it is: 8 bit, the layout's row 0 (highest v) the file's first line.
    {
        TileOfOne t(2, 2);
        t.m_cUtilizer.m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("stored.png")), Attribute::tfSilent);
        t.m_cUtilizer.OnPhaseEvent(PhaseSectionStart);
        t.Store(0, 0, 0, Data{1.0f, 0.0f, 0.0f, 1.0f});
        t.m_cUtilizer.OnPhaseEvent(PhaseSectionEnd);
        // Read with QImage, whose row 0 is the top line, so the order of rows is checked without
        // the program's own image class. Only row 0 was stored; the second line shows the default.
        const QImage cFile(t.Written(cFolder.filePath(QStringLiteral("stored.png"))));
        ASSERT_FALSE(cFile.isNull());
        EXPECT_EQ(cFile.pixelColor(0, 0).red(), 255);
        EXPECT_EQ(cFile.pixelColor(0, 1).red(), 0);
        // Whatever saving does to order or scale the rows must not remain in the image that the
        // run goes on using.
        EXPECT_EQ(t.m_cUtilizer.m_pImage->ColorAt(0u, 0u).r, 1.0f) << "the working image is as before the save";
    }
    // A signed one-channel map written in 8 bit: grey over −m … m with the gain in the name.
    const struct
    {
        // Both range kinds carry "_g1" for the same two values, though they are scaled
        // differently. For the constant map the range has no width to divide by, and mid grey is
        // expected all the same.
        const char *m_pWhat;
        int m_iRangeKind;
        float m_fLow, m_fHigh;
        bool m_bGain;
        const char *m_pSuffix;
        // Compared only for the constant map. The middle of 0 … 255 is 127.5, hence 128 with a
        // tolerance of 1.
        int m_iGreyOfZero;
    } aCases[] = {
        {"range kind 2", 2, -0.5f, 0.25f, true, "_g1", 128},
        {"no gain in the name", 2, -0.5f, 0.25f, false, "", 128},
        {"a constant map", 2, 0.0f, 0.0f, true, "_g0", 128},
        {"a measured range", 1, -0.5f, 0.25f, true, "_g1", 0},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        QTemporaryDir cOut;
        TileOfOne t(2, 1, c.m_iRangeKind, 1);
        t.m_cUtilizer.m_bGainToFileName.SetValue(c.m_bGain, Attribute::tfSilent);
        t.m_cUtilizer.m_sFileMask.SetValue(cOut.filePath(QStringLiteral("bump.png")), Attribute::tfSilent);
        t.m_cUtilizer.OnPhaseEvent(PhaseSectionStart);
        t.Store(0, 0, 0, Data{c.m_fLow, 0, 0, 1});
        t.Store(1, 0, 0, Data{c.m_fHigh, 0, 0, 1});
        t.m_cUtilizer.OnPhaseEvent(PhaseSectionEnd);
        // The suffix is tested by opening the file: with a wrong gain in the name the image comes
        // back null.
        const QImage cFile(t.Written(cOut.filePath(QStringLiteral("bump.png")), QString::fromLatin1(c.m_pSuffix)));
        ASSERT_FALSE(cFile.isNull()) << c.m_pSuffix;
        if (c.m_fLow == c.m_fHigh)
            EXPECT_NEAR(cFile.pixelColor(0, 0).red(), c.m_iGreyOfZero, 1);
        else if (c.m_iRangeKind == 2)
        {
            // Range kind 2 is symmetric about zero, so the larger magnitude, 0.5, sets both ends.
            // 0.25 then lands at (0.25 + 0.5) / 1 · 255 = 191.25.
            EXPECT_EQ(cFile.pixelColor(0, 0).red(), 0) << "−0.5 is the bottom of −0.5 … 0.5";
            EXPECT_NEAR(cFile.pixelColor(1, 0).red(), 191, 1) << "0.25 is three quarters";
        }
        else
        {
            // Range kind 1 runs from the lowest to the highest value found, so −0.5 and 0.25 take
            // the two ends and zero gets no special place.
            EXPECT_EQ(cFile.pixelColor(0, 0).red(), 0) << "the lowest value";
            EXPECT_EQ(cFile.pixelColor(1, 0).red(), 255) << "the highest value";
        }
    }
    // A vector map stays floating point whatever format is stored.
    TileOfOne t(2, 2, 2, 3, 2);
    t.m_cUtilizer.m_sFileMask.SetValue(cFolder.filePath(QStringLiteral("vd")), Attribute::tfSilent);
    // No sample is stored between start and end, so the file is written from the defaults alone.
    // The test sets no pixel format either; the floating point one comes with data kind 2.
    t.m_cUtilizer.OnPhaseEvent(PhaseSectionStart);
    t.m_cUtilizer.OnPhaseEvent(PhaseSectionEnd);
    EXPECT_TRUE(QFile::exists(t.Written(cFolder.filePath(QStringLiteral("vd")))));
    EXPECT_EQ(int(t.m_cUtilizer.m_pImage->Format()), int(Image::e32float));
}

TEST(ImageUtilizer, ItWorksOnlyWithAnImageLayoutAndStoresItsSettings)
{
    ImageUtilizer cUtilizer;
    Layout cOther;
    // The plain base layout has to be refused with an error. No component is needed to get that
    // far.
    ExpectError([&] { cUtilizer.Initialize(&cOther, nullptr); }, QStringLiteral("Invalid map extraction module"),
                "ImageUtilizer::Initialize");
    // The caller owns the new layout. It is of the very kind that Initialize accepts.
    std::unique_ptr<kalvex::Layout> pMade(cUtilizer.CreateLayout());
    EXPECT_NE(dynamic_cast<ImageLayout *>(pMade.get()), nullptr);

    ImageLayout cLayout;
    cUtilizer.m_pLayout = &cLayout;
    // 3 and "16-Bit FP" belong together, as in the filter table above. The attributes are set
    // silently, so the stream gets just these values.
    cUtilizer.m_iPixelFormat = 3;
    cUtilizer.m_bPreview.SetValue(false, Attribute::tfSilent);
    cUtilizer.m_sFileFormat.SetValue(QStringLiteral("16-Bit FP"), Attribute::tfSilent);
    cUtilizer.m_sFileMask.SetValue(QStringLiteral("maps/n.tif"), Attribute::tfSilent);
    detail::MemoryStream cStream;
    // The same method writes and reads, depending on the stream's direction, so the order of
    // fields has to agree. Reopen(false) turns the stream round for reading.
    cUtilizer.Serialize(cStream);
    cStream.Reopen(false);
    ImageUtilizer cRead;
    cRead.Serialize(cStream);
    // All bytes must be used up: a field that is written but not read back would leave some over.
    EXPECT_EQ(cStream.CurrentPosition(), uint64_t(cStream.Bytes().size()));
    EXPECT_EQ(cRead.m_iPixelFormat, 3);
    EXPECT_FALSE(cRead.m_bPreview.Value());
    EXPECT_EQ(cRead.m_sFileFormat.Value(), QStringLiteral("16-Bit FP"));
    // The reference returns as the same layout object, not as a copy.
    EXPECT_EQ(cRead.m_pLayout, &cLayout);
    EXPECT_EQ(cRead.m_sFileMask.Value(), QStringLiteral("maps/n.tif"));
    // Not set anywhere in this test, so true is what a new utilizer starts with.
    EXPECT_TRUE(cRead.m_bGainToFileName.Value());
    EXPECT_FALSE(cRead.m_bGainToFileName.Visible());
}

TEST(ImageUtilizer, ThePanelNamesThePreviewAfterTheMap)
{
    // Qt can't create widgets without an application object, so it has to exist before the panel
    // is built.
    test::GuiApplication();
    for (const int iDataKind : {1, 2})
    {
        TileOfOne t(2, 2, 2, 3, iDataKind);
        // Set after Initialize but before the panel is made, which is when the name is needed. The
        // empty name of the other round leaves the preview editor out.
        t.m_cComponent.m_cInfo.m_sDisplayName = iDataKind == 2 ? QStringLiteral("Vector Displacement Map") : QString();
        // The test owns the panel. Being declared after the fixture, it is deleted before the
        // utilizer whose attributes it edits.
        std::unique_ptr<QWidget> pPanel(t.m_cUtilizer.UserInterface());
        ASSERT_NE(pPanel->layout(), nullptr);
        EXPECT_EQ(pPanel->layout()->count(), iDataKind == 2 ? 2 : 1) << "the preview editor only for a named map";
        if (iDataKind == 2)
        {
            EXPECT_EQ(t.m_cUtilizer.m_bPreview.Name(), QStringLiteral("Preview as Vector Displacement Map"));
            EXPECT_EQ(t.m_cUtilizer.m_bPreview.ToolTip(),
                      QStringLiteral("<body>After generating the Vector Displacement Map(s), apply them as a paint layer on "
                                     "the mesh.</body>"));
            EXPECT_EQ(t.m_cUtilizer.m_iPixelFormat, int(Image::e32float));
            EXPECT_EQ(t.m_cUtilizer.m_sFileFormat.Value(), QStringLiteral("32-Bit"));
        }
    }
}

TEST(ImageUtilizer, AVectorMapMaskTypedInAPanelIsOfferedTheStampSuffixOnce)
{
    test::GuiApplication();
    // The kernel keeps the boxes' "Do not show this again" choices in its preferences.
    QTemporaryDir cSettings;
    // Creating the object makes it the kernel's preferences, as the assertion below confirms. Its
    // path leads to the temporary folder, so choices silenced on this machine can't change the
    // answers, and the test leaves none behind.
    auto pPreferences = std::make_unique<Preferences>();
    pPreferences->pathschanged = false;
    pPreferences->settingspath = cSettings.path();
    ASSERT_EQ(Kernel()->Preferences(), pPreferences.get());
    AnsweringPresenter cBoxes;
    const QString sQuestion = QStringLiteral(
        "Warning|If you are planning to use this Vector Displacement Map in Kalvex as a stamp or a stencil, then the file "
        "name must contain \"_vdm\".\n\nAdd \"_vdm\" to the file name?\n");
    // The suffix goes before the extension, or at the end if the only dot is in the folder. Only
    // Yes adds it. The last row has the same data kind as the others but another type word, which
    // shows that the word decides whether to ask.
    const struct
    {
        const char *m_pTypeWord;
        const char *m_pMask;
        int m_iAnswer;
        const char *m_pResult;
        int m_iQuestions;
    } aCases[] = {
        {"vector displacement", "maps/vd.exr", QMessageBox::Yes, "maps/vd_vdm.exr", 1},
        {"vector displacement", "maps.old/vd", QMessageBox::Yes, "maps.old/vd_vdm", 1},
        {"vector displacement", "maps/vd.exr", QMessageBox::No, "maps/vd.exr", 1},
        // A box the user silenced answers Ok.
        {"vector displacement", "maps/vd.exr", QMessageBox::Ok, "maps/vd.exr", 1},
        {"vector displacement", "maps/vd_vdm.exr", QMessageBox::Yes, "maps/vd_vdm.exr", 0},
        {"displacement", "maps/d.exr", QMessageBox::Yes, "maps/d.exr", 0},
    };
    for (const auto &c : aCases)
    {
        // A new utilizer per case, since a declined mask is remembered: the row answered with Ok
        // uses the mask that the row before it declined, and must still be asked.
        TileOfOne t(2, 2, 2, 3, 2);
        t.m_cComponent.m_cInfo.m_sTypeWord = QLatin1String(c.m_pTypeWord);
        cBoxes.m_aTexts.clear();
        cBoxes.m_iAnswer = c.m_iAnswer;
        // The way a mask typed in the panel takes, as opposed to setting the attribute directly.
        t.m_cUtilizer.EditFileMask(QLatin1String(c.m_pMask));
        EXPECT_EQ(t.m_cUtilizer.m_sFileMask.Value(), QLatin1String(c.m_pResult)) << c.m_pMask;
        ASSERT_EQ(cBoxes.m_aTexts.size(), c.m_iQuestions) << c.m_pMask;
        if (c.m_iQuestions)
        {
            EXPECT_EQ(cBoxes.m_aTexts[0], sQuestion);
        }
        if (c.m_iAnswer == QMessageBox::No)
        {
            // Moves the mask away first, so that typing the declined one again is a real change.
            // The recorded texts are not cleared, so the counts 1 and 2 below are totals.
            t.m_cUtilizer.m_sFileMask.SetValue(QStringLiteral("maps/x.exr"), Attribute::tfSilent);
            t.m_cUtilizer.EditFileMask(QLatin1String(c.m_pMask));
            EXPECT_EQ(cBoxes.m_aTexts.size(), 1) << "the declined mask is not asked again";
            t.m_cUtilizer.EditFileMask(QStringLiteral("maps/other.exr"));
            EXPECT_EQ(cBoxes.m_aTexts.size(), 2) << "a new one is";
        }
    }
    // A mask set by a file, a plug-in or a script never asks.
    TileOfOne t(2, 2, 2, 3, 2);
    t.m_cComponent.m_cInfo.m_sTypeWord = QStringLiteral("vector displacement");
    cBoxes.m_aTexts.clear();
    // Set with notification, unlike the silent calls elsewhere, so a question tied to the
    // attribute's change would show up here.
    t.m_cUtilizer.m_sFileMask.SetValue(QStringLiteral("maps/vd.exr"), 0);
    EXPECT_TRUE(cBoxes.m_aTexts.isEmpty());
    EXPECT_EQ(t.m_cUtilizer.m_sFileMask.Value(), QStringLiteral("maps/vd.exr"));
}
