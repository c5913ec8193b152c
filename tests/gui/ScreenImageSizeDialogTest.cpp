// The size dialog of the screen image commands, typed into with QTest, over a view double
// that renders solid frames and records their sizes.
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"

#include "GuiApplication.h"
#include "OptionDialogInput.h"
#include "app/scenerender/RecordingFrameRenderer.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using kalvex::test::Retype;

// Drives the size dialog through its own widgets and checks three things: the field texts, the
// state of the accept button, and the frames that the recording renderer collects. Make() builds
// and shows a dialog, the static finders locate its controls by position or caption, and a click
// or Retype() then changes it. The accepted size and the check boxes live in static state of the
// dialog class, so the fixture forgets them before and after a test, while one test builds several
// dialogs in a row to see them carried over. This colour must stay equal to the bytes that SetUp()
// gives the renderer.
constexpr QRgb s_iRendered = qRgb(40, 160, 90);

class ScreenImageSizeDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application has to exist before a widget or pixmap is made, so this call comes
        // first.
        kalvex::test::GuiApplication();
        // Remembered values win over the screen size given to the constructor. With 1920 × 1080
        // left over, a dialog made for 1000 × 500 would open with the wrong numbers.
        GUI::ScreenImageSizeDialog::ForgetRememberedValues();
        m_cRenderer.emplace();
        // Red, green, blue and alpha of a solid frame; the preview test looks for exactly this
        // colour inside the black line.
        m_cRenderer->m_fPixel = [](size_t, int, int) { return std::array<uint8_t, 4>{40, 160, 90, 255}; };
    }
    // The values are static and outlive both dialog and fixture, so an accepted size would
    // otherwise reach whatever test runs next in this process.
    void TearDown() override { GUI::ScreenImageSizeDialog::ForgetRememberedValues(); }

    /// The save command's dialog, or the PSD export's, shown over a 1000 × 500 screen.
    std::unique_ptr<GUI::ScreenImageSizeDialog> Make(bool bSave, int iWidth = 1000, int iHeight = 500)
    {
        // The last argument follows bSave: with true the dialog has the transparency box, with
        // false it has none. There is no parent, so the returned pointer is the sole owner.
        auto pDialog = bSave ? std::make_unique<GUI::ScreenImageSizeDialog>(nullptr, iWidth, iHeight, "Save Screen Image", "Save Image...",
                                                                            "SaveScreenImageHelp", true)
                             : std::make_unique<GUI::ScreenImageSizeDialog>(nullptr, iWidth, iHeight, "Export Screen Image to PSD",
                                                                            "Export to PSD...", "ExportScreenImagetoPSDHelp", false);
        // show() returns at once where exec() would block, which lets the test go on to click and
        // type.
        pDialog->show();
        return pDialog;
    }
    // Counts line edits in child order: 0 is the width and 1 the height. A further line edit
    // placed before them in the dialog would shift both.
    static QLineEdit *Field(QWidget &cDialog, int i) { return cDialog.findChildren<QLineEdit *>().at(i); }
    // The caption must match in full, dots included, and the first match wins. Null means that no
    // button has this text.
    static QPushButton *Button(QWidget &cDialog, const QString &sText)
    {
        for (QPushButton *pButton : cDialog.findChildren<QPushButton *>())
            if (pButton->text() == sText)
                return pButton;
        return nullptr;
    }
    // Null is a meaningful answer here: the export dialog is expected to have no transparency box.
    static QCheckBox *Box(QWidget &cDialog, const QString &sText)
    {
        for (QCheckBox *pBox : cDialog.findChildren<QCheckBox *>())
            if (pBox->text() == sText)
                return pBox;
        return nullptr;
    }
    /// The labels with a picture: the link first, the preview second.
    static QImage Picture(QWidget &cDialog, int i)
    {
        // Text labels have a null pixmap and drop out, so the index counts pictures alone.
        QList<QImage> aPictures;
        for (const QLabel *pLabel : cDialog.findChildren<QLabel *>())
            if (!pLabel->pixmap().isNull())
                aPictures << pLabel->pixmap().toImage();
        // value() gives a null image for an index past the end, so a picture that was not set
        // fails the caller's size check instead of reading outside the list.
        return aPictures.value(i);
    }

    /// The view double; without it no view renders.
    std::optional<kalvex::test::RecordingFrameRenderer> m_cRenderer;
};

TEST_F(ScreenImageSizeDialog, ControlsOfBothCommands)
{
    for (const bool bSave : {true, false})
    {
        SCOPED_TRACE(bSave);
        auto pDialog = Make(bSave);
        EXPECT_EQ(pDialog->windowTitle(), bSave ? "Save Screen Image" : "Export Screen Image to PSD");
        QPushButton *pOk = Button(*pDialog, bSave ? "Save Image..." : "Export to PSD...");
        ASSERT_NE(pOk, nullptr);
        EXPECT_TRUE(pOk->isDefault());
        EXPECT_TRUE(pOk->isEnabled());
        ASSERT_NE(Button(*pDialog, "Cancel"), nullptr);
        const auto *pHelp = pDialog->findChild<kalvex::HelpButton *>();
        ASSERT_NE(pHelp, nullptr);
        EXPECT_EQ(pHelp->HelpID(), bSave ? "SaveScreenImageHelp" : "ExportScreenImagetoPSDHelp");
        EXPECT_EQ(pHelp->text(), "Help...");
        EXPECT_EQ(pHelp->width(), 80);
        for (const char *pText : {"Use Screen Size", "Use 2X Screen Size", "Use 4X Screen Size"})
            EXPECT_NE(Button(*pDialog, pText), nullptr) << pText;
        QStringList aLabels;
        for (const QLabel *pLabel : pDialog->findChildren<QLabel *>())
            if (!pLabel->text().isEmpty())
                aLabels << pLabel->text();
        // The two picture labels have no text and were left out above; the rest must come in this
        // order.
        EXPECT_EQ(aLabels, QStringList({"Width:", "pixels", "Height:", "pixels"}));
        for (int i = 0; i < 2; ++i)
        {
            const QLineEdit *pField = Field(*pDialog, i);
            // Five digit places, so the largest number that fits is 99999. The maximum length of 5
            // follows from the mask.
            EXPECT_EQ(pField->inputMask(), "99999");
            EXPECT_EQ(pField->maxLength(), 5);
            EXPECT_EQ(pField->maximumWidth(), 50);
        }
        EXPECT_EQ(Field(*pDialog, 0)->text(), "1000");
        EXPECT_EQ(Field(*pDialog, 1)->text(), "500");
        ASSERT_NE(Box(*pDialog, "Constrain Proportions"), nullptr);
        EXPECT_TRUE(Box(*pDialog, "Constrain Proportions")->isChecked());
        QCheckBox *pTransparency = Box(*pDialog, "Save with transparency");
        EXPECT_EQ(pTransparency != nullptr, bSave);
        // Holds for both commands: without the box the answer is still true.
        EXPECT_TRUE(pDialog->SaveWithTransparency());
        // The export dialog is done here; the checks below would go through a null pointer.
        if (!pTransparency)
            continue;
        EXPECT_TRUE(pTransparency->isChecked());
        EXPECT_EQ(pTransparency->toolTip(), "When this is checked, the background will be saved as transparent in image file types that "
                                            "support transparency. (JPEG files do not.)<p>If you are using viewport filters, note that "
                                            "some of them remove transparency from the view.");
        QTest::mouseClick(pTransparency, Qt::LeftButton);
        // The getter follows the box at once, before the dialog is accepted. This dialog is then
        // destroyed unaccepted, and the next round expects true again.
        EXPECT_FALSE(pDialog->SaveWithTransparency());
    }
}

TEST_F(ScreenImageSizeDialog, EditsKeepOkForSizesThatCanBeRendered)
{
    // Each case types into the fields and may press a button; then the fields and OK.
    const struct
    {
        const char *m_pName;
        // False makes the test click the box off first, since a fresh dialog starts locked.
        bool m_bLocked;
        const char *m_pWidth;  ///< typed into the width after the height, when set
        const char *m_pHeight; ///< typed into the height first, when set
        const char *m_pButton;
        // Compared as text, so that an empty field and a 0 stay different results.
        const char *m_pWidthShown;
        // While locked, the other field follows the 1000:500 ratio: a width of 1920 gives 960, a
        // height of 300 gives a width of 600. A width of 0 or none gives 1, not 0.
        const char *m_pHeightShown;
        // Both sides must be above zero and width / height must lie within 0.01 to 100. 20000 /
        // 100 is 200 and 1 / 200 is 0.005, so both turn the button off; 1000 / 300 is fine.
        bool m_bOk;
    } aCases[] = {
        {"locked width 0", true, "0", nullptr, nullptr, "0", "1", false},
        {"locked width empty", true, "", nullptr, nullptr, "", "1", false},
        {"locked width", true, "1920", nullptr, nullptr, "1920", "960", true},
        {"locked height", true, nullptr, "300", nullptr, "600", "300", true},
        {"unlocked height cleared", false, "1200", "", nullptr, "1200", "", false},
        {"unlocked height cleared, 2X", false, "1200", "", "Use 2X Screen Size", "2000", "1000", true},
        {"unlocked height 0", false, nullptr, "0", nullptr, "1000", "0", false},
        {"unlocked ratio above 100", false, "20000", "100", nullptr, "20000", "100", false},
        {"unlocked ratio above 100, 4X", false, "20000", "100", "Use 4X Screen Size", "4000", "2000", true},
        {"unlocked ratio below 0.01", false, "1", "200", nullptr, "1", "200", false},
        {"unlocked ratio back in range", false, "1000", "300", nullptr, "1000", "300", true},
        {"unlocked screen size", false, "7", "7", "Use Screen Size", "1000", "500", true},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // A new dialog per case; none is accepted, so each case starts again at 1000 × 500,
        // locked.
        auto pDialog = Make(true);
        // Must come before the typing. With the lock on, the second edit would rewrite the field
        // typed first.
        if (!c.m_bLocked)
            QTest::mouseClick(Box(*pDialog, "Constrain Proportions"), Qt::LeftButton);
        if (c.m_pHeight)
            Retype(*Field(*pDialog, 1), QString::fromLatin1(c.m_pHeight));
        if (c.m_pWidth)
            Retype(*Field(*pDialog, 0), QString::fromLatin1(c.m_pWidth));
        // Counted after the typing, because edits draw previews too.
        const size_t iFrames = m_cRenderer->m_aFrames.size();
        if (c.m_pButton)
        {
            // The buttons multiply the screen size, not the typed one: after 1200 and an empty
            // height, 2X gives 2000 × 1000. Both fields change, yet one frame is expected.
            QTest::mouseClick(Button(*pDialog, QString::fromLatin1(c.m_pButton)), Qt::LeftButton);
            EXPECT_EQ(m_cRenderer->m_aFrames.size(), iFrames + 1) << "the preview is drawn again";
        }
        EXPECT_EQ(Field(*pDialog, 0)->text(), c.m_pWidthShown);
        EXPECT_EQ(Field(*pDialog, 1)->text(), c.m_pHeightShown);
        EXPECT_EQ(Button(*pDialog, "Save Image...")->isEnabled(), c.m_bOk);
    }
}

TEST_F(ScreenImageSizeDialog, AnAcceptedSizeAndLockStartTheNextDialogOfEitherCommand)
{
    {
        auto pDialog = Make(true);
        // Unlocked first, or typing 1080 at the 2:1 ratio would turn the width into 2160.
        QTest::mouseClick(Box(*pDialog, "Constrain Proportions"), Qt::LeftButton);
        QTest::mouseClick(Box(*pDialog, "Save with transparency"), Qt::LeftButton);
        Retype(*Field(*pDialog, 0), "1920");
        Retype(*Field(*pDialog, 1), "1080");
        // Accepting is what stores the size, the lock and the transparency choice.
        QTest::mouseClick(Button(*pDialog, "Save Image..."), Qt::LeftButton);
        EXPECT_EQ(pDialog->result(), QDialog::Accepted);
    }
    // The accessors are static; the dialog that set the values is already destroyed.
    EXPECT_EQ(GUI::ScreenImageSizeDialog::Width(), 1920);
    EXPECT_EQ(GUI::ScreenImageSizeDialog::Height(), 1080);
    {
        // The other command, again told that the screen is 1000 × 500, must open with the accepted
        // size.
        auto pDialog = Make(false);
        EXPECT_EQ(Field(*pDialog, 0)->text(), "1920");
        EXPECT_EQ(Field(*pDialog, 1)->text(), "1080");
        EXPECT_FALSE(Box(*pDialog, "Constrain Proportions")->isChecked());
        // Locked again, the ratio in force is the remembered one, not the screen's.
        QTest::mouseClick(Box(*pDialog, "Constrain Proportions"), Qt::LeftButton);
        // 960 × 1080 / 1920 is 540; the screen's ratio would give 480.
        Retype(*Field(*pDialog, 0), "960");
        EXPECT_EQ(Field(*pDialog, 1)->text(), "540");
        // Cancel remembers nothing.
        QTest::mouseClick(Button(*pDialog, "Cancel"), Qt::LeftButton);
        EXPECT_EQ(pDialog->result(), QDialog::Rejected);
    }
    auto pDialog = Make(true);
    // Still off, although the cancelled dialog had switched the lock on again.
    EXPECT_FALSE(Box(*pDialog, "Constrain Proportions")->isChecked());
    // This choice came through the export dialog in between, which has no such box.
    EXPECT_FALSE(Box(*pDialog, "Save with transparency")->isChecked());
    EXPECT_EQ(GUI::ScreenImageSizeDialog::Width(), 1920);
}

TEST_F(ScreenImageSizeDialog, ThePreviewIsTheViewAtTheRatioFramedOnItsCanvas)
{
    auto pDialog = Make(true);
    // back() on an empty list is undefined, so the test stops here if showing the dialog rendered
    // nothing.
    ASSERT_FALSE(m_cRenderer->m_aFrames.empty());
    // The longer side is rendered at 800 and the other follows the ratio: 1000 × 500 gives 800 ×
    // 400.
    EXPECT_EQ(m_cRenderer->m_aFrames.back().m_iWidth, 800);
    EXPECT_EQ(m_cRenderer->m_aFrames.back().m_iHeight, 400);
    const QRgb iWindow = pDialog->palette().color(QPalette::Active, QPalette::Window).rgb();
    const QImage cPreview = Picture(*pDialog, 1);
    // 200 pixels for the picture and one for the line on either side.
    ASSERT_EQ(cPreview.size(), QSize(202, 202));
    // The 200 × 100 picture at (1, 51), a black line around it, the window colour outside.
    const struct
    {
        int x, y;
        QRgb iColour;
    } aPixels[] = {{1, 51, s_iRendered},  {200, 150, s_iRendered}, {100, 100, s_iRendered}, {0, 50, qRgb(0, 0, 0)},
                   {201, 151, qRgb(0, 0, 0)}, {100, 50, qRgb(0, 0, 0)},   {0, 100, qRgb(0, 0, 0)}, {0, 49, iWindow},
                   {100, 152, iWindow},       {100, 10, iWindow}};
    // The alpha bits are forced on so that the colour alone decides. Rows 50 and 151 carry the
    // line, and rows 49 and 152 lie just outside it.
    for (const auto &p : aPixels)
        EXPECT_EQ(cPreview.pixel(p.x, p.y) | 0xff000000u, p.iColour) << p.x << ", " << p.y;

    // A tall ratio renders 800 high.
    QTest::mouseClick(Box(*pDialog, "Constrain Proportions"), Qt::LeftButton);
    Retype(*Field(*pDialog, 1), "1000");
    EXPECT_EQ(m_cRenderer->m_aFrames.back().m_iWidth, 800);
    EXPECT_EQ(m_cRenderer->m_aFrames.back().m_iHeight, 800);
    // 250 / 1000 is a quarter, so the width is 800 / 4 = 200.
    Retype(*Field(*pDialog, 0), "250");
    EXPECT_EQ(m_cRenderer->m_aFrames.back().m_iWidth, 200);
    EXPECT_EQ(m_cRenderer->m_aFrames.back().m_iHeight, 800);
}

TEST_F(ScreenImageSizeDialog, WithoutARenderThePreviewIsTheFramedEmptyCanvas)
{
    // Has to happen before Make(), which already draws the first preview.
    m_cRenderer.reset();
    auto pDialog = Make(true);
    const QImage cPreview = Picture(*pDialog, 1);
    ASSERT_EQ(cPreview.size(), QSize(202, 202));
    const QRgb iWindow = pDialog->palette().color(QPalette::Active, QPalette::Window).rgb();
    EXPECT_EQ(cPreview.pixel(0, 50) | 0xff000000u, qRgb(0, 0, 0));
    // The middle, where the picture would be, is black like the line, while the canvas keeps its
    // size and outer colour.
    EXPECT_EQ(cPreview.pixel(100, 100) | 0xff000000u, qRgb(0, 0, 0));
    EXPECT_EQ(cPreview.pixel(100, 10) | 0xff000000u, iWindow);
}

TEST_F(ScreenImageSizeDialog, TheLinkPictureShowsTheBracketWhileLocked)
{
    auto pDialog = Make(true);
    const QRgb iWindow = pDialog->palette().color(QPalette::Window).rgb();
    for (const bool bLocked : {true, false})
    {
        SCOPED_TRACE(bLocked);
        // Fetched again in each round, since the click below changes what the label shows.
        const QImage cLink = Picture(*pDialog, 0);
        ASSERT_EQ(cLink.size(), QSize(20, 32));
        // Unlocked, the same points must have the window colour: the bracket is gone, not merely
        // paler.
        const QRgb iLine = bLocked ? qRgb(0, 0, 0) : iWindow;
        // Top edge, upright at x = 10 and bottom edge of the bracket, which opens to the left.
        for (const QPoint &cPoint : {QPoint(0, 0), QPoint(10, 0), QPoint(10, 16), QPoint(10, 31), QPoint(0, 31)})
            EXPECT_EQ(cLink.pixel(cPoint) | 0xff000000u, iLine) << cPoint.x() << ", " << cPoint.y();
        // Inside the bracket and to its right; these stay window-coloured in both states.
        for (const QPoint &cPoint : {QPoint(5, 16), QPoint(11, 0), QPoint(19, 31)})
            EXPECT_EQ(cLink.pixel(cPoint) | 0xff000000u, iWindow) << cPoint.x() << ", " << cPoint.y();
        QTest::mouseClick(Box(*pDialog, "Constrain Proportions"), Qt::LeftButton);
    }
}

} // namespace
