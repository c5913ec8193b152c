/*
 * Checks that an AttributeImagebox scales the picture of its image to a thumbnail and fits label
 * and row around it, and that it copes with images that have no size, no picture or no live owner.
 * SizedImage stands in for real images: it makes a picture of any size on request and counts the
 * requests, so tests can tell whether the box asked for one. Values are set with tfSilent before a
 * box is built, so any value event counted afterwards comes from the box.
 */
#include "AttributeImagebox.h"
#include "AttributePointer.h"
#include "Image.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/VectorDisplacementPreview.h"

#include "IconFolder.h"
#include "gui/boxes/BoxFixture.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// An image of a given size whose picture is plain red; a width of 0 has no pixels.
class SizedImage : public Image
{
public:
    SizedImage(unsigned iWidth, unsigned iHeight) : m_iWidth(iWidth), m_iHeight(iHeight) {}
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return m_iHeight; }
    QImage *ConvertToQImage() override
    {
        // Counted before the size check, so a request that ends in null counts too.
        ++m_iConversions;
        if (!m_iWidth || !m_iHeight)
            return nullptr;
        // The image keeps no pointer to the picture, so whoever calls this has to delete it.
        auto *pPicture = new QImage(int(m_iWidth), int(m_iHeight), QImage::Format_ARGB32);
        pPicture->fill(Qt::red);
        return pPicture;
    }
    // Open to the tests, which change the size and then call ContentChanged to announce it.
    unsigned m_iWidth, m_iHeight;
    int m_iConversions = 0;
};

// A stamp node whose file tells what kind of stamp it is.
class StampOwner : public kalvex::test::CountingOwner
{
public:
    // Belongs to the owner of the image pointer, not to the image: the box has to go through the
    // owner to learn the kind of stamp.
    AttributeInstance<QString> m_sFile{this, QStringLiteral("File")};
};

struct ImageCase
{
    const char *m_pName;
    unsigned m_iImageWidth, m_iImageHeight;
    int m_iThumbnailWidth;
    bool m_bOffPicture;      // an "Icons/off.png" of 32 × 16 is there
    QSize m_cPixmap;         // 0 × 0: no picture
    QSize m_cLabel;
    int m_iRowHeight;
};

} // namespace

TEST(AttributeImagebox, ThumbnailLabelAndRowFollowThePicture)
{
    // The height follows the proportions: 200 x 10 at 64 gives 64 * 10 / 200 = 3.2, cut to 3. The
    // label adds a margin of 2 on each side, so 64 x 3 becomes 68 x 7. The row takes the height of
    // the label but at least 20, hence 20 here and 68 for the tall picture. The off picture of 32
    // x 16 is scaled up in the same way, to 64 x 32.
    const ImageCase aCases[] = {
        {"200 x 100 at 64", 200, 100, 64, false, QSize(64, 32), QSize(68, 36), 36},
        {"flat picture", 200, 10, 64, false, QSize(64, 3), QSize(68, 7), 20},
        {"tall picture at 32", 50, 100, 32, false, QSize(32, 64), QSize(36, 68), 68},
        {"no pixels: off picture", 0, 0, 64, true, QSize(64, 32), QSize(68, 36), 36},
        // A picture that cannot be made leaves an empty box of the width, never a division by 0.
        {"no pixels, no off picture", 0, 0, 64, false, QSize(0, 0), QSize(68, 20), 20},
        {"thumbnail width 0", 200, 100, 0, false, QSize(0, 0), QSize(4, 20), 20},
    };
    for (const ImageCase &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        BoxScope s;
        // Made anew for each case, so the "off.png" of one case is not found by the next.
        kalvex::test::IconFolder cIcons;
        if (c.m_bOffPicture)
            cIcons.Add(QStringLiteral("off.png"), Qt::gray, 32, 16);
        SizedImage cImage(c.m_iImageWidth, c.m_iImageHeight);
        AttributePointer<Image> cPicture(&s.m_cOwner, QStringLiteral("picture"));
        cPicture.SetValue(&cImage, Attribute::tfSilent);
        auto pBox = RowOf<AttributeImagebox>(cPicture, c.m_iThumbnailWidth);
        ASSERT_NE(pBox, nullptr);
        QLabel &cLabel = *pBox->Thumbnail();
        EXPECT_EQ(cLabel.pixmap().size(), c.m_cPixmap);
        EXPECT_EQ(cLabel.minimumSize(), c.m_cLabel);
        // Minimum and maximum agree, so a layout can neither stretch nor squeeze the thumbnail.
        EXPECT_EQ(cLabel.maximumSize(), c.m_cLabel);
        EXPECT_EQ(cLabel.frameShape(), QFrame::Box);
        EXPECT_EQ(cLabel.margin(), 2);
        EXPECT_EQ(pBox->RowHeight(), c.m_iRowHeight);
        EXPECT_EQ(pBox->maximumHeight(), c.m_iRowHeight + 2);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0) << "showing writes nothing";
    }
}

TEST(AttributeImagebox, WidthOfTheValueAreaAndContentChanges)
{
    BoxScope s;
    SizedImage cImage(200, 100);
    AttributePointer<Image> cPicture(&s.m_cOwner, QStringLiteral("picture"));
    cPicture.SetValue(&cImage, Attribute::tfSilent);
    auto pBox = RowOf<AttributeImagebox>(cPicture, 40);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->Thumbnail()->pixmap().size(), QSize(40, 20));

    // The arguments are the two ends of the value area, not a start and a width: 10 to 30 leaves
    // 20, and 200 x 100 at 20 gives 20 x 10.
    pBox->MoveValue(10, 30);
    EXPECT_EQ(pBox->ThumbnailWidth(), 20);
    EXPECT_EQ(pBox->Thumbnail()->pixmap().size(), QSize(20, 10));
    pBox->MoveValue(0, 500);
    EXPECT_EQ(pBox->ThumbnailWidth(), 64) << "the thumbnail is at most 64 wide";

    // The image announces new content: the thumbnail is made again from it.
    cImage.m_iHeight = 50;
    // Taken after the moves, which may have asked for pictures themselves. The check below wants
    // only an increase, so the number of requests per update stays open.
    const int iConversions = cImage.m_iConversions;
    cImage.ContentChanged();
    EXPECT_GT(cImage.m_iConversions, iConversions);
    // The new size of 200 x 50 at a width of 64 gives 64 * 50 / 200 = 16.
    EXPECT_EQ(pBox->Thumbnail()->pixmap().size(), QSize(64, 16));
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);
}

TEST(AttributeImagebox, AnImageThatCannotTellItsSizeShowsAsOneWithoutPixels)
{
    // The plain image class answers none of its questions; a panel showing a row of it opens.
    class PlainImage : public Image
    {
    };
    BoxScope s;
    PlainImage cPlain;
    AttributePointer<Image> cPointer(&s.m_cOwner, QStringLiteral("picture"));
    cPointer.SetValue(&cPlain, Attribute::tfSilent);
    std::unique_ptr<AttributeImagebox> pBox;
    // The pointer is declared outside because the macro runs its statement in a block of its own;
    // the box has to outlive it for the checks below.
    EXPECT_NO_THROW(pBox = RowOf<AttributeImagebox>(cPointer, 64));
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->NameLabel().text(), QStringLiteral("picture"));
}

TEST(AttributeImagebox, WithoutImageOrLiveOwnerOnlyTheName)
{
    BoxScope s;
    // Has a live owner but no image, the reverse of cLoose below, so each condition is tried by
    // itself.
    AttributePointer<Image> cEmpty(&s.m_cOwner, QStringLiteral("picture"));
    auto pBox = RowOf<AttributeImagebox>(cEmpty, 64);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->NameLabel().text(), QStringLiteral("picture"));
    EXPECT_TRUE(pBox->Thumbnail()->isHidden());

    SizedImage cImage(200, 100);
    AttributePointer<Image> cLoose(nullptr, QStringLiteral("loose"));
    cLoose.SetValue(&cImage, Attribute::tfSilent);
    // Built directly, since the attribute has no owner. The count staying at 0 shows that the box
    // did not even ask the image for a picture.
    AttributeImagebox cBox(nullptr, 64, &cLoose);
    EXPECT_EQ(cImage.m_iConversions, 0) << "a row without a live owner shows nothing";
}

TEST(AttributeImagebox, AVectorDisplacementStampShowsItsPreviewInTestMode)
{
    BoxScope s;
    StampOwner cStamp;
    SizedImage cImage(200, 100);
    AttributePointer<Image> cPicture(&cStamp, QStringLiteral("picture"));
    cPicture.SetValue(&cImage, Attribute::tfSilent);
    // Returns how many previews the building of one box adds. The counter keeps running across
    // calls, so only the difference means something. Test mode has to be on before the box is
    // built and is switched off right after, so it does not leak into later tests.
    const auto Previews = [&](const QString &sFile, bool bTestMode) {
        cStamp.m_sFile.SetValue(sFile, Attribute::tfSilent);
        detail::SetTestMode(bTestMode);
        const int iBefore = detail::VectorDisplacementPreviewCount();
        AttributeImagebox cBox(nullptr, 64, &cPicture);
        detail::SetTestMode(false);
        return detail::VectorDisplacementPreviewCount() - iBefore;
    };
    // Both conditions are needed: the same file without test mode gives no preview, and neither
    // does another kind of file with it.
    EXPECT_EQ(Previews(QStringLiteral("Stamps/spikes.vdm.exr"), true), 1);
    EXPECT_EQ(Previews(QStringLiteral("Stamps/spikes.vdm.exr"), false), 0);
    EXPECT_EQ(Previews(QStringLiteral("Stamps/dots.png"), true), 0);
}
