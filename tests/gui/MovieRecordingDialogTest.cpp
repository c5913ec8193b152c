// The "Record Movie" dialog on real widgets: the preset chosen from the stored size, typing
// and choosing sizes, the rate boxes, the preview's pixels over fixed screenshots, the start
// button's size range and the help button. The dialog reads a preferences node of the test's
// own and writes none.
#include "gui/dialogs/MovieRecordingDialog.h"

#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "gui/dialogs/HelpButton.h"

#include "GuiApplication.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <memory>
#include <vector>

namespace {

// Each picture is one flat colour, so a single pixel of the preview tells which one was drawn: red
// for the main window, blue for the 3D view. Neither is black, the colour of the border and of the
// bars around the picture.
const QColor s_cWindowColour(200, 30, 30);
const QColor s_cViewColour(30, 30, 200);
// 1000 x 700 is the size of no fixed preset, so a stored size equal to it can match entry 0 alone.
constexpr int s_iActualWidth = 1000;
constexpr int s_iActualHeight = 700;

// A new QPixmap holds undefined pixels until it is filled. It also needs a running GUI
// application, so this may be called only after SetUpTestSuite.
QPixmap Picture(const QColor &cColour, int iWidth, int iHeight)
{
    QPixmap cPicture(iWidth, iHeight);
    cPicture.fill(cColour);
    return cPicture;
}

// The fixture has the same name as the dialog it tests, so the dialog has to be written with its
// GUI:: prefix throughout.
class MovieRecordingDialog : public ::testing::Test
{
protected:
    // Runs once, before the first SetUp: the application must exist before a widget or pixmap is
    // made. The temporary folder is static so that it stays on disk for all the tests and is
    // removed when the program ends.
    static void SetUpTestSuite()
    {
        kalvex::test::GuiApplication();
        static QTemporaryDir s_cDocuments;
        kalvex::detail::SetDocumentsFolder(s_cDocuments.path());
    }

    // The dialogs get a raw pointer to this object, so it has to outlive them. It does: a dialog
    // held in a test's body is destroyed before the fixture's members are.
    void SetUp() override { m_pPreferences = std::make_unique<kalvex::Preferences>(); }

    /// A dialog over the stored values, with a 4:3 window picture and a 1:1 view picture.
    std::unique_ptr<GUI::MovieRecordingDialog> Open()
    {
        // The view's picture comes before the window's in the constructor. Both are pixmaps, so
        // swapping them would still compile and show up only as wrong colours in the preview test.
        return std::make_unique<GUI::MovieRecordingDialog>(nullptr, s_iActualWidth, s_iActualHeight,
                                                      Picture(s_cViewColour, 300, 300),
                                                      Picture(s_cWindowColour, 400, 300), m_pPreferences.get());
    }

    // Call this before Open: the tests expect a dialog to take its size from the preferences while
    // it is being built.
    void Store(int iWidth, int iHeight)
    {
        m_pPreferences->moviewidth = iWidth;
        m_pPreferences->movieheight = iHeight;
    }

    // Searches the whole tree below the dialog by type and object name. The result is null when
    // either does not match, and the callers use it unchecked, so a renamed widget ends the test
    // program rather than failing one check.
    template <class T> static T *Child(const GUI::MovieRecordingDialog &cDialog, const char *pName)
    {
        return cDialog.findChild<T *>(QLatin1String(pName));
    }

    // The image is a snapshot and does not follow the label, so it has to be fetched again after
    // each change.
    static QImage Preview(const GUI::MovieRecordingDialog &cDialog)
    {
        return Child<QLabel>(cDialog, "preview")->pixmap().toImage();
    }

    // Found by its standard role, not by its text: the button reads "Start Recording" but is the
    // box's Ok button.
    static QPushButton *StartButton(const GUI::MovieRecordingDialog &cDialog)
    {
        return cDialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    }

    /// Types the text into the editor as a user does, replacing what it held.
    static void Type(QLineEdit *pEditor, const QString &sText)
    {
        // With everything selected, the first key replaces the old text. An empty text would send
        // no key at all, so Backspace removes the selection instead. Each key raises textEdited on
        // its own: typing "320" passes through "3" and "32".
        pEditor->selectAll();
        if (sText.isEmpty())
            QTest::keyClick(pEditor, Qt::Key_Backspace);
        else
            QTest::keyClicks(pEditor, sText);
    }

    std::unique_ptr<kalvex::Preferences> m_pPreferences;
};

// One row for each way a stored size can be resolved: it equals a fixed preset, it equals the
// actual size, or it equals neither and becomes "Custom". In all three the editors and the getters
// must show the stored numbers unchanged.
TEST_F(MovieRecordingDialog, OpensWithThePresetOfTheStoredSize)
{
    const struct
    {
        int m_iWidth, m_iHeight, m_iPreset;
    } aCases[] = {
        {640, 360, 3},                          // "640x360 YouTube HQ Wide"
        {s_iActualWidth, s_iActualHeight, 0},   // the main window's size
        {333, 444, GUI::MovieRecordingDialog::s_iCustomPreset},
    };
    for (const auto &c : aCases)
    {
        Store(c.m_iWidth, c.m_iHeight);
        auto pDialog = Open();
        const QComboBox *pPresets = Child<QComboBox>(*pDialog, "presets");
        EXPECT_EQ(pPresets->currentIndex(), c.m_iPreset) << c.m_iWidth << " x " << c.m_iHeight;
        EXPECT_EQ(pDialog->movieWidth(), c.m_iWidth);
        EXPECT_EQ(pDialog->movieHeight(), c.m_iHeight);
        EXPECT_EQ(Child<QLineEdit>(*pDialog, "width")->text(), QString::number(c.m_iWidth));
        EXPECT_EQ(Child<QLineEdit>(*pDialog, "height")->text(), QString::number(c.m_iHeight));
    }

    // The actual size wins over a later preset of the same size.
    Store(640, 480);
    // Built without Open because the actual size itself has to be 640 x 480. Entries 0 and 4 then
    // both match, and the first must be taken. The preview is not looked at here, so null pixmaps
    // will do.
    auto pDialog = std::make_unique<GUI::MovieRecordingDialog>(nullptr, 640, 480, QPixmap(), QPixmap(), m_pPreferences.get());
    EXPECT_EQ(Child<QComboBox>(*pDialog, "presets")->currentIndex(), 0);

    QStringList aNames;
    const QComboBox *pPresets = Child<QComboBox>(*pDialog, "presets");
    for (int i = 0; i < pPresets->count(); ++i)
        aNames << QStringLiteral("%1 %2x%3").arg(pPresets->itemText(i)).arg(pDialog->Preset(i).m_iWidth).arg(pDialog->Preset(i).m_iHeight);
    // Joins each entry's text with the size from Preset, so a list and a size table that drift
    // apart are caught together. Entry 0 carries the size given to the constructor, and "Custom"
    // has no size of its own.
    EXPECT_EQ(aNames, QStringList({"Actual Size 640x480", "320x240 320x240", "480x360 YouTube HQ 480x360",
                                   "640x360 YouTube HQ Wide 640x360", "640x480 640x480", "720x480 NTSC 720x480",
                                   "852x480 852x480", "720x576 PAL 720x576", "1280x720 YouTube HD 720 1280x720",
                                   "1920x1080 YouTube HD 1080 1920x1080", "Custom 0x0"}));
}

TEST_F(MovieRecordingDialog, TypedSizesAreCustomAndPresetsFillBothEditors)
{
    // This size opens on entry 3, so each index set below is a real change. A combo box sends no
    // change signal when it is given the index it already has.
    Store(640, 360);
    auto pDialog = Open();
    auto *pPresets = Child<QComboBox>(*pDialog, "presets");
    auto *pWidth = Child<QLineEdit>(*pDialog, "width");
    auto *pHeight = Child<QLineEdit>(*pDialog, "height");
    // textEdited is raised by user input and not by setText, which is how the spies tell typing
    // from filling. They are attached after the dialog is built and count from zero.
    QSignalSpy cWidthEdits(pWidth, &QLineEdit::textEdited);
    QSignalSpy cHeightEdits(pHeight, &QLineEdit::textEdited);

    // A preset fills both editors without raising their edit signals.
    pPresets->setCurrentIndex(9);
    EXPECT_EQ(pWidth->text(), "1920");
    EXPECT_EQ(pHeight->text(), "1080");
    EXPECT_EQ(pDialog->movieWidth(), 1920);
    EXPECT_EQ(pDialog->movieHeight(), 1080);
    EXPECT_EQ(cWidthEdits.count() + cHeightEdits.count(), 0);

    // "Custom" keeps the numbers and redraws the preview.
    const qint64 iPreviewBefore = Child<QLabel>(*pDialog, "preview")->pixmap().cacheKey();
    pPresets->setCurrentIndex(GUI::MovieRecordingDialog::s_iCustomPreset);
    // The entry for "Custom" is 0 x 0, so applying it like any other preset would turn the width
    // into 0 here.
    EXPECT_EQ(pDialog->movieWidth(), 1920);
    EXPECT_EQ(pWidth->text(), "1920");
    // The size has not changed, so the new preview may look just like the old one. The cache key
    // differs as soon as the label holds a newly drawn pixmap, which comparing pixels could not
    // show.
    EXPECT_NE(Child<QLabel>(*pDialog, "preview")->pixmap().cacheKey(), iPreviewBefore);

    // Typing a preset's size still shows "Custom".
    pPresets->setCurrentIndex(4);
    // Entry 4 has just taken the box away from "Custom", so the typing has to bring it back. The
    // result, 320 x 240, is the size of entry 1, which must not be selected.
    Type(pWidth, QStringLiteral("320"));
    Type(pHeight, QStringLiteral("240"));
    EXPECT_EQ(pPresets->currentIndex(), GUI::MovieRecordingDialog::s_iCustomPreset);
    EXPECT_EQ(pDialog->movieWidth(), 320);
    EXPECT_EQ(pDialog->movieHeight(), 240);

    // What is not a number is 0.
    for (const char *pText : {"", "12a", "abc"})
    {
        // Calls the slot directly, so the text arrives whatever the editor itself would accept.
        // "12a" must give 0 and not 12: the whole text has to be a number.
        pDialog->widthChanged(QLatin1String(pText));
        EXPECT_EQ(pDialog->movieWidth(), 0) << pText;
    }
}

TEST_F(MovieRecordingDialog, RateBoxesShowTheRateThatIsUsed)
{
    const struct
    {
        // Each half of a row is the stored rate, the expected index and the expected rate. The two
        // boxes have their own lists: 15 is entry 0 for recording but entry 1 for playback, where
        // 30 comes first.
        int m_iStoredRecord, m_iRecordIndex, m_iRecord;
        int m_iStoredPlayback, m_iPlaybackIndex, m_iPlayback;
    } aCases[] = {
        {15, 0, 15, 30, 0, 30},
        {10, 1, 10, 15, 1, 15},
        {2, 2, 5, 7, 3, 5}, // not offered: the last entry and its rate
    };
    for (const auto &c : aCases)
    {
        m_pPreferences->movierecordfps = c.m_iStoredRecord;
        m_pPreferences->movieplaybackfps = c.m_iStoredPlayback;
        auto pDialog = Open();
        EXPECT_EQ(Child<QComboBox>(*pDialog, "recordRate")->currentIndex(), c.m_iRecordIndex) << c.m_iStoredRecord;
        EXPECT_EQ(pDialog->recordRate(), c.m_iRecord) << c.m_iStoredRecord;
        EXPECT_EQ(Child<QComboBox>(*pDialog, "playbackRate")->currentIndex(), c.m_iPlaybackIndex);
        EXPECT_EQ(pDialog->playbackRate(), c.m_iPlayback);
    }

    // Set so that the clicks below turn both values round: true becomes false for the idle box,
    // and false becomes true for the view.
    m_pPreferences->moviepausewhenidle = true;
    m_pPreferences->movieuses3dview = false;
    auto pDialog = Open();
    auto *pRecord = Child<QComboBox>(*pDialog, "recordRate");
    auto *pPlayback = Child<QComboBox>(*pDialog, "playbackRate");
    const auto fItems = [](const QComboBox *pBox) {
        QStringList aItems;
        for (int i = 0; i < pBox->count(); ++i)
            aItems << pBox->itemText(i);
        return aItems;
    };
    EXPECT_EQ(fItems(pRecord), QStringList({"15 frame(s)/second", "10 frame(s)/second", "5 frame(s)/second"}));
    EXPECT_EQ(fItems(pPlayback),
              QStringList({"30 frame(s)/second", "15 frame(s)/second", "10 frame(s)/second", "5 frame(s)/second"}));
    // The same rate at different places: 10 is entry 1 for recording and entry 2 for playback, so
    // reading one box through the other's list would fail.
    pRecord->setCurrentIndex(1);
    pPlayback->setCurrentIndex(2);
    EXPECT_EQ(pDialog->recordRate(), 10);
    EXPECT_EQ(pDialog->playbackRate(), 10);

    // The idle box and the capture buttons follow their fields, and the fields them.
    pDialog->show();
    // A mouse click is sent to a position in the widget, so the window has to be on screen and
    // laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDialog.get()));
    auto *pIdle = Child<QCheckBox>(*pDialog, "pauseWhenIdle");
    EXPECT_EQ(pIdle->text(), "Automatically pause recording when idle");
    EXPECT_TRUE(pIdle->isChecked());
    EXPECT_TRUE(pDialog->pauseWhenIdle());
    // Clicks near the left edge, on the indicator. A check box reacts only over its indicator and
    // text, and the middle of one stretched by its layout can lie beyond both.
    QTest::mouseClick(pIdle, Qt::LeftButton, {}, QPoint(4, pIdle->height() / 2));
    EXPECT_FALSE(pDialog->pauseWhenIdle());
    const QButtonGroup *pGroup = pDialog->findChild<QButtonGroup *>();
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->button(0)->text(), "Kalvex Window");
    EXPECT_EQ(pGroup->button(1)->text(), "3D View Only");
    EXPECT_TRUE(pGroup->button(0)->isChecked());
    EXPECT_FALSE(pDialog->uses3dView());
    pGroup->button(1)->click();
    EXPECT_TRUE(pDialog->uses3dView());

    // Cancel: the dialog itself stores nothing.
    pDialog->reject();
    // 2 and 7 are left over from the last row of the table above. The boxes first showed 5 for
    // both and were then set to 10, so neither the replacement nor the choice was written back.
    EXPECT_EQ(m_pPreferences->movierecordfps.Value(), 2);
    EXPECT_EQ(m_pPreferences->movieplaybackfps.Value(), 7);
    EXPECT_TRUE(m_pPreferences->moviepausewhenidle.Value());
    EXPECT_FALSE(m_pPreferences->movieuses3dview.Value());
    // This test never calls Store, so 640 is the width the preferences object came with.
    EXPECT_EQ(m_pPreferences->moviewidth.Value(), 640);
}

TEST_F(MovieRecordingDialog, PreviewFitsTheFrameAndCentresThePicture)
{
    const struct
    {
        // The longer side of the movie becomes 200 pixels and the other is rounded down: 1080 *
        // 200 / 1920 = 112.5 gives 112.
        int m_iWidth, m_iHeight, m_iFrameWidth, m_iFrameHeight;
    } aCases[] = {{1920, 1080, 200, 112}, {720, 576, 200, 160}, {300, 600, 100, 200}, {500, 500, 200, 200}};
    for (const auto &c : aCases)
    {
        Store(c.m_iWidth, c.m_iHeight);
        m_pPreferences->movieuses3dview = false;
        auto pDialog = Open();
        const QImage cWindow = Preview(*pDialog);
        ASSERT_EQ(cWindow.size(), QSize(202, 202));
        const QColor cBackground = pDialog->palette().color(QPalette::Active, QPalette::Window);
        // The border is one pixel wide and lies just outside the frame. For 1920 x 1080 the top
        // border is row (202 - 112) / 2 - 1 = 44 and the bottom one row 44 + 112 + 1 = 157, with
        // the frame in rows 45 to 156.
        const int iLeft = (202 - c.m_iFrameWidth) / 2 - 1;
        const int iTop = (202 - c.m_iFrameHeight) / 2 - 1;
        const int iRight = iLeft + c.m_iFrameWidth + 1;
        const int iBottom = iTop + c.m_iFrameHeight + 1;
        const QString sCase = QStringLiteral("%1 x %2").arg(c.m_iWidth).arg(c.m_iHeight);
        // The border, and the field just outside it.
        for (const QPoint &cAt : {QPoint(iLeft, iTop), QPoint(iRight, iBottom), QPoint(iLeft, 101), QPoint(101, iBottom)})
            EXPECT_EQ(cWindow.pixelColor(cAt), QColor(Qt::black)) << sCase.toStdString() << " at " << cAt.x() << "," << cAt.y();
        // A frame 200 pixels high puts the border in row 0, and there is no row above it to read.
        // The same holds for the left side below.
        if (iTop > 0)
        {
            EXPECT_EQ(cWindow.pixelColor(101, iTop - 1), cBackground) << sCase.toStdString();
        }
        if (iLeft > 0)
        {
            EXPECT_EQ(cWindow.pixelColor(iLeft - 1, 101), cBackground) << sCase.toStdString();
        }
        EXPECT_EQ(cWindow.pixelColor(101, 101), s_cWindowColour) << sCase.toStdString();

        // The 4:3 window picture fits the frame's height or width and is centred in it.
        const QSize cScaled = QSize(400, 300).scaled(c.m_iFrameWidth, c.m_iFrameHeight, Qt::KeepAspectRatio);
        // For 1920 x 1080 the 400 x 300 picture becomes 149 x 112 and starts at column (202 - 149)
        // / 2 = 26, row 45.
        const int iPictureLeft = (202 - cScaled.width()) / 2;
        const int iPictureTop = (202 - cScaled.height()) / 2;
        EXPECT_EQ(cWindow.pixelColor(iPictureLeft, iPictureTop), s_cWindowColour) << sCase.toStdString();
        EXPECT_EQ(cWindow.pixelColor(iPictureLeft + cScaled.width() - 1, iPictureTop + cScaled.height() - 1),
                  s_cWindowColour)
            << sCase.toStdString();
        // True for 1920 x 1080 alone, where 25 > 0 leaves black bars at the sides. In the other
        // rows the picture is as wide as the frame, and the pixel to its left is the border
        // itself.
        if (iPictureLeft - 1 > iLeft)
        {
            EXPECT_EQ(cWindow.pixelColor(iPictureLeft - 1, 101), QColor(Qt::black)) << sCase.toStdString();
        }

        // The 3D view changes only the picture inside the frame.
        pDialog->findChild<QButtonGroup *>()->button(1)->click();
        const QImage cView = Preview(*pDialog);
        EXPECT_EQ(cView.pixelColor(101, 101), s_cViewColour) << sCase.toStdString();
        // Compares the two border rows over the full width, so the background beside a narrow
        // frame is covered too.
        for (int x = 0; x < 202; ++x)
            for (int y : {iTop, iBottom})
                ASSERT_EQ(cView.pixel(x, y), cWindow.pixel(x, y)) << sCase.toStdString() << " at " << x << "," << y;
    }

    // A size of 0 has no frame: the field only.
    Store(640, 360);
    auto pDialog = Open();
    pDialog->widthChanged(QString());
    const QImage cEmpty = Preview(*pDialog);
    const QColor cBackground = pDialog->palette().color(QPalette::Active, QPalette::Window);
    // Column 0, row 44 is the corner of the border for 640 x 360, so this pixel would stay black
    // if the old frame were still drawn.
    EXPECT_EQ(cEmpty.pixelColor(0, 44), cBackground);
    EXPECT_EQ(cEmpty.pixelColor(101, 101), cBackground);
}

TEST_F(MovieRecordingDialog, StartNeedsBothSizesInRangeAndHelpOpensItsTopic)
{
    Store(640, 360);
    auto pDialog = Open();
    EXPECT_EQ(pDialog->windowTitle(), "Record Movie");
    // The width is 44 times that of the letter m, so it is worked out from the dialog's font and
    // not written as a fixed number.
    EXPECT_EQ(pDialog->size(), QSize(44 * pDialog->fontMetrics().horizontalAdvance(QLatin1Char('m')), 300));
    QPushButton *pStart = StartButton(*pDialog);
    EXPECT_EQ(pStart->text(), "Start Recording");
    EXPECT_TRUE(pStart->isEnabled());
    auto *pWidth = Child<QLineEdit>(*pDialog, "width");
    auto *pHeight = Child<QLineEdit>(*pDialog, "height");
    const struct
    {
        // The rows run in order on one dialog, and each editor keeps its last text. The width has
        // to end at 3000, inside the range, or the button would stay disabled through all the
        // height rows. Both limits, 100 and 3000, are allowed.
        QLineEdit *m_pEditor;
        const char *m_pText;
        bool m_bEnabled;
    } aCases[] = {{pWidth, "99", false}, {pWidth, "100", true}, {pWidth, "", false}, {pWidth, "3000", true},
                  {pHeight, "1", false}, {pHeight, "3000", true}, {pHeight, "99", false}, {pHeight, "100", true}};
    for (const auto &c : aCases)
    {
        Type(c.m_pEditor, QLatin1String(c.m_pText));
        EXPECT_EQ(pStart->isEnabled(), c.m_bEnabled) << c.m_pEditor->objectName().toStdString() << " " << c.m_pText;
    }
    // Passed straight to the slot, so the check does not depend on whether the editor would take
    // 3001. Entry 1 then replaces both numbers with 320 x 240 and enables the button again.
    pDialog->widthChanged(QStringLiteral("3001"));
    EXPECT_FALSE(pStart->isEnabled());
    Child<QComboBox>(*pDialog, "presets")->setCurrentIndex(1);
    EXPECT_TRUE(pStart->isEnabled());

    // Static, so the handler can reach it without a capture. It is cleared because it would keep
    // its entries if the test were run again in the same process.
    static std::vector<QString> s_aOpened;
    s_aOpened.clear();
    kalvex::HelpButton::SetDocumentationHandler([](const QString &sHelpID) { s_aOpened.push_back(sHelpID); });
    auto *pHelp = pDialog->findChild<kalvex::HelpButton *>();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->text(), "Help...");
    EXPECT_EQ(pHelp->width(), 80);
    pHelp->click();
    // The handler is shared by all help buttons, so it is taken out before the test ends.
    kalvex::HelpButton::SetDocumentationHandler(nullptr);
    EXPECT_EQ(s_aOpened, std::vector<QString>{"RecordMovieHelp"});
}

} // namespace
