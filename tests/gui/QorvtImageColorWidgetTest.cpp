// The picture page: the empty field, the fine pick with its magnifier and its motion, colours
// with alpha, loading through the file chooser, and pictures dropped as data or as files.
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtImageColorWidget.h"
#include "gui/brushes/colour/QorvtImageWidget.h"
#include "objectmodel/KernelFileDialogs.h"

#include "GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

/// A 100 by 50 picture whose pixel (x, y) is (2x, 4y, 0).
QImage Gradient()
{
    // The largest components are 2 * 99 = 198 and 4 * 49 = 196, so none overflows a byte and no
    // two pixels share a colour: a colour read back names its pixel. qRgb sets alpha to 255.
    QImage cImage(100, 50, QImage::Format_ARGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            cImage.setPixel(x, y, qRgb(2 * x, 4 * y, 0));
    return cImage;
}

// The caller owns the data. Used as a temporary it lives to the end of the full expression, which
// covers the call or the synchronous events it is handed to.
std::unique_ptr<QMimeData> ImageData(const QImage &cImage)
{
    auto pData = std::make_unique<QMimeData>();
    pData->setImageData(cImage);
    return pData;
}

/// A picture widget 300 by 150 (the picture is shown at three times 100 by 50), painted once.
class ImageField
{
public:
    // The size is set before the picture, and both before the first showing. A null picture is
    // skipped, so the field stays as constructed; the test of the empty field gets its widget this
    // way.
    explicit ImageField(const QImage &cImage = Gradient())
    {
        m_cField.resize(300, 150);
        if (!cImage.isNull())
            m_cField.setImageFromMime(ImageData(cImage).get());
        m_cField.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cField));
        Picture();
    }

    // grab() renders at once, without waiting for the event loop. Image coordinates equal widget
    // coordinates only at a device pixel ratio of 1, which the checks of single pixels rely on.
    QImage Picture() { return m_cField.grab().toImage(); }
    /// A pointer move to a global position with the left button held.
    void MoveTo(QPoint cGlobal)
    {
        // For a move, the held button belongs in the set of pressed buttons, while the button that
        // caused the event is NoButton. sendEvent returns after the widget has handled the move,
        // so a signal spy can be read right away. The system pointer itself does not move.
        QMouseEvent cEvent(QEvent::MouseMove, QPointF(m_cField.mapFromGlobal(cGlobal)), QPointF(cGlobal),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_cField, &cEvent);
    }

    // Members are built in the order of declaration, so the application must stay above the
    // widget: a QWidget cannot be constructed without one.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtImageWidget m_cField;
};

// Takes the first argument of emission i, counted from 0. The index must exist, so the callers
// assert the spy's count first.
QorvtColor PictureEmitted(const QSignalSpy &cSpy, int i)
{
    return cSpy.at(i).at(0).value<QorvtColor>();
}

/// The colour (2x, 4y, 0) of the gradient's pixel (x, y).
void ExpectGradientPixel(const QorvtColor &c, int x, int y)
{
    // Pixel (51, 25), for example, must give r = 102 / 255 = 0.4 and g = 100 / 255. The
    // coordinates are streamed so that a failure tells which pixel was meant.
    EXPECT_FLOAT_EQ(c.r, float(2 * x) / 255.f) << x;
    EXPECT_FLOAT_EQ(c.g, float(4 * y) / 255.f) << y;
    EXPECT_FLOAT_EQ(c.b, 0.f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
}

/// Replaces the open-file chooser with one that records its caption and folder and answers.
struct OpenChooser
{
    // The table of choosers is global, so its old state is copied first and put back by the
    // destructor. Without that, later tests in the same process would still get this answer.
    OpenChooser() : m_cSaved(kalvex::detail::s_cFileDialogShows)
    {
        // Only the folders are cleared. The answer, caption and filter are static and outlive the
        // object, so a test sets the answer before each click.
        s_aFolders.clear();
        kalvex::detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                            const QString &sFilter, QString *, QFileDialog::Options) {
            s_aFolders.push_back(sFolder);
            s_sCaption = sCaption;
            s_sFilter = sFilter;
            return s_sAnswer;
        };
    }
    ~OpenChooser() { kalvex::detail::s_cFileDialogShows = m_cSaved; }

    static inline QString s_sAnswer, s_sCaption, s_sFilter;
    static inline std::vector<QString> s_aFolders;
    kalvex::detail::FileDialogShows m_cSaved;
};

} // namespace

TEST(QorvtImageColorWidget, WithoutPictureShowsTheHintAndIgnoresPresses)
{
    // The inner braces matter: with round brackets outside, this line would declare a function
    // that returns an ImageField.
    ImageField cField{QImage()};
    QSignalSpy cEdits(&cField.m_cField, &QorvtImageWidget::interactiveEdit);
    const QImage cPicture = cField.Picture();
    EXPECT_EQ(QColor(cPicture.pixel(10, 10)), QColor(Qt::darkGray));
    EXPECT_EQ(QColor(cPicture.pixel(250, 140)), QColor(Qt::darkGray));
    bool bText = false;
    // Looks for one pixel that differs from the background in the ten rows above the baseline.
    // This holds for whatever font is installed, where an exact picture of the text would not.
    for (int x = 80; x < 140 && !bText; ++x)
        for (int y = 60; y < 70 && !bText; ++y)
            bText = QColor(cPicture.pixel(x, y)) != QColor(Qt::darkGray);
    EXPECT_TRUE(bText) << "the hint is drawn with its baseline at (80, 70)";

    QTest::mousePress(&cField.m_cField, Qt::LeftButton, Qt::NoModifier, QPoint(150, 75));
    EXPECT_FALSE(cField.m_cField.isPicking());
    // A move with the button held would emit an edit during a pick. Here it must stay silent, as
    // the press did not start one.
    cField.MoveTo(cField.m_cField.mapToGlobal(QPoint(160, 75)));
    QTest::mouseRelease(&cField.m_cField, Qt::LeftButton, Qt::NoModifier, QPoint(160, 75));
    EXPECT_EQ(cEdits.count(), 0);
}

TEST(QorvtImageColorWidget, FinePickMovesAThirdOfAPixelPerScreenPixel)
{
    ImageField cField;
    QorvtImageWidget &w = cField.m_cField;
    QSignalSpy cEdits(&w, &QorvtImageWidget::interactiveEdit);
    QSignalSpy cChanged(&w, &QorvtImageWidget::colorChanged);
    // The corners are inclusive, so (0, 0) to (299, 149) is 300 by 150: the picture fills the
    // widget and three widget pixels cover one picture pixel.
    EXPECT_EQ(w.magnifiedExtent(), QRect(QPoint(0, 0), QPoint(299, 149)));
    const QImage cIdle = cField.Picture();

    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 75));
    ASSERT_TRUE(w.isPicking());
    EXPECT_EQ(w.pickSpot(), QPoint(150, 75));
    // 150 / 3 = 50 and 75 / 3 = 25.
    EXPECT_EQ(w.pixelAt(w.pickSpot()), QPoint(50, 25));
    EXPECT_EQ(w.cursor().shape(), Qt::BlankCursor);

    // The magnifier shows the picture's own pixels around the spot: target pixel (160, 55)
    // lies 10 right and 20 above the shown spot, so it shows picture pixel (60, 5).
    const QImage cMagnified = cField.Picture();
    EXPECT_EQ(QColor(cMagnified.pixel(160, 55)), QColor(120, 20, 0));
    EXPECT_NE(cMagnified, cIdle);

    const QPoint cStart = w.mapToGlobal(QPoint(150, 75));
    // Three screen pixels move the spot from 150 to 153, and 153 / 3 = 51, so the next picture
    // column is read. The move emits interactiveEdit; colorChanged waits for the release.
    cField.MoveTo(cStart + QPoint(3, 0));
    ASSERT_EQ(cEdits.count(), 1);
    ExpectGradientPixel(PictureEmitted(cEdits, 0), 51, 25);

    // Past the screen's edge the pointer goes back to the centre and the spot stays.
    cField.MoveTo(QPoint(-5000, -5000));
    // The jump off the screen still emits an edit, though the spot keeps its place at (153, 75).
    ASSERT_EQ(cEdits.count(), 2);
    EXPECT_EQ(w.pickSpot(), QPoint(153, 75));

    // The last magnified column reads the picture's last column.
    const QRect cScreen = QGuiApplication::primaryScreen()->geometry();
    // From here on moves are measured from the screen's centre, not from the press. The halves are
    // rounded as in QRect::center(); a centre one pixel off would shift the expected spot.
    const QPoint cCentre((cScreen.left() + cScreen.right()) / 2, (cScreen.top() + cScreen.bottom()) / 2);
    // The step is limited so that the target stays on the screen and does not trigger another
    // return to the centre. On a screen 1920 wide it is min(300, 958) = 300.
    cField.MoveTo(cCentre + QPoint(std::min(300, cScreen.width() / 2 - 2), 0));
    ASSERT_EQ(cEdits.count(), 3);
    // The spot stops at the last column: 153 + 300 = 453 becomes 299, and 299 / 3 = 99. On a very
    // narrow screen the step may not reach the edge, hence the condition on the colour check.
    const int iSpotX = std::min(299, 153 + std::min(300, cScreen.width() / 2 - 2));
    EXPECT_EQ(w.pickSpot(), QPoint(iSpotX, 75));
    if (iSpotX == 299)
        ExpectGradientPixel(PictureEmitted(cEdits, 2), 99, 25);

    // The release position (10, 10) is far from the spot on purpose: the final colour must be that
    // of the last edit, not that of the pixel under the release.
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(PictureEmitted(cChanged, 0).toQColor(), PictureEmitted(cEdits, 2).toQColor());
    EXPECT_FALSE(w.isPicking());
    EXPECT_EQ(w.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(cField.Picture(), cIdle) << "the magnifier is gone";
}

TEST(QorvtImageColorWidget, PressAtTheLeftEdgePicksWithoutMagnifierAndKeepsAlpha)
{
    // ARGB32 keeps the components unmultiplied, so 10, 20, 30 and 128 can be read back exactly.
    // With one colour everywhere, the result does not depend on which pixel is picked.
    QImage cHalf(100, 50, QImage::Format_ARGB32);
    cHalf.fill(qRgba(10, 20, 30, 128));
    ImageField cField(cHalf);
    QorvtImageWidget &w = cField.m_cField;
    QSignalSpy cEdits(&w, &QorvtImageWidget::interactiveEdit);
    const QImage cIdle = cField.Picture();

    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(0, 75));
    EXPECT_TRUE(w.isPicking());
    EXPECT_EQ(cField.Picture(), cIdle);
    cField.MoveTo(w.mapToGlobal(QPoint(1, 75)));
    // The count of 1 also shows that the press alone emitted no edit; the move did.
    ASSERT_EQ(cEdits.count(), 1);
    const QorvtColor c = PictureEmitted(cEdits, 0);
    EXPECT_FLOAT_EQ(c.r, 10.f / 255.f);
    EXPECT_FLOAT_EQ(c.a, 128.f / 255.f);
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(1, 75));
}

TEST(QorvtImageColorWidget, LoadAsksInTheLastFolderWithTheImageFilter)
{
    kalvex::test::GuiApplication();
    QTemporaryDir cDir;
    ASSERT_TRUE(cDir.isValid());
    ASSERT_TRUE(Gradient().save(cDir.filePath("a.png")));
    QFile cBroken(cDir.filePath("sub/broken.png"));
    // The QFile above only holds a name. The folder has to exist before the open, because opening
    // for writing does not create folders.
    QDir(cDir.path()).mkdir("sub");
    ASSERT_TRUE(cBroken.open(QIODevice::WriteOnly));
    cBroken.write("not a picture");
    cBroken.close();

    OpenChooser cChooser;
    QorvtImageColorWidget cPage;
    QString sFilter = QStringLiteral("Image Files (");
    // A blank follows each pattern, the last one too, so the text has the shape "Image Files
    // (*.bmp *.png );;All Files(*)". The order is that of supportedImageFormats().
    for (const QByteArray &sFormat : QImageReader::supportedImageFormats())
        sFilter += "*." + QString::fromLatin1(sFormat) + " ";
    EXPECT_EQ(cPage.fileFilter(), sFilter + ");;All Files(*)");
    EXPECT_EQ(cPage.loadButton()->text(), QStringLiteral("Load..."));

    OpenChooser::s_sAnswer = cDir.filePath("a.png");
    cPage.loadButton()->click();
    EXPECT_TRUE(cPage.imageWidget()->hasImage());
    EXPECT_EQ(cPage.imageWidget()->cursor().shape(), Qt::CrossCursor);

    // A file that does not decode takes the earlier picture away instead of leaving it shown, and
    // the widget gives up its own cursor.
    OpenChooser::s_sAnswer = cDir.filePath("sub/broken.png");
    cPage.loadButton()->click();
    EXPECT_FALSE(cPage.imageWidget()->hasImage());
    EXPECT_FALSE(cPage.imageWidget()->testAttribute(Qt::WA_SetCursor));

    // An empty name is what a cancelled chooser returns. The click still asks, which makes the
    // third recorded folder.
    OpenChooser::s_sAnswer.clear();
    cPage.loadButton()->click();
    ASSERT_EQ(OpenChooser::s_aFolders.size(), 3u);
    EXPECT_EQ(OpenChooser::s_sCaption, QStringLiteral("Load Image"));
    EXPECT_EQ(OpenChooser::s_sFilter, cPage.fileFilter());
    // Each question starts in the folder of the answer before it: none at first, then that of
    // a.png, then "sub". The last shows that a file that failed to load moves the folder too.
    EXPECT_EQ(OpenChooser::s_aFolders[0], QString());
    EXPECT_EQ(OpenChooser::s_aFolders[1], QDir(cDir.path()).absolutePath());
    EXPECT_EQ(OpenChooser::s_aFolders[2], QDir(cDir.filePath("sub")).absolutePath());
    EXPECT_EQ(cPage.lastFolder(), QDir(cDir.filePath("sub")).absolutePath()) << "a cancel keeps the folder";
}

TEST(QorvtImageColorWidget, DroppedPicturesAndFilesAreShown)
{
    kalvex::test::GuiApplication();
    QTemporaryDir cDir;
    ASSERT_TRUE(cDir.isValid());
    QImage cRed(4, 4, QImage::Format_RGB32), cBlue(4, 4, QImage::Format_RGB32);
    cRed.fill(Qt::red);
    cBlue.fill(Qt::blue);
    ASSERT_TRUE(cRed.save(cDir.filePath("a.png"), "PNG"));
    // The upper-case suffix checks that a dropped file is not turned away for the case of its
    // name.
    ASSERT_TRUE(cBlue.save(cDir.filePath("PIC.PNG"), "PNG"));
    QFile cNotes(cDir.filePath("notes.png"));
    ASSERT_TRUE(cNotes.open(QIODevice::WriteOnly));
    cNotes.write("text");
    cNotes.close();

    QorvtImageColorWidget cPage;
    cPage.resize(200, 200);
    cPage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cPage));
    QorvtImageWidget &w = *cPage.imageWidget();
    // Plays a drag as Qt delivers it: the drop follows only if the enter was accepted. The result
    // tells whether the page accepted the enter, not whether a picture was loaded. Both events
    // hold a pointer to the data, which must outlive them.
    auto fDrop = [&cPage](const QMimeData &cData) {
        QDragEnterEvent cEnter(QPoint(20, 20), Qt::CopyAction, &cData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cPage, &cEnter);
        if (!cEnter.isAccepted())
            return false;
        QDropEvent cDrop(QPointF(20, 20), Qt::CopyAction, &cData, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cPage, &cDrop);
        return true;
    };
    auto fShown = [&w]() { return QColor(w.grab().toImage().pixel(1, 1)); };

    QMimeData cText;
    cText.setText("a.png");
    // Text that merely names a picture file is neither image data nor a URL, so it is refused at
    // the enter.
    EXPECT_FALSE(fDrop(cText));

    EXPECT_TRUE(fDrop(*ImageData(cRed)));
    EXPECT_EQ(fShown(), QColor(Qt::red));

    QMimeData cFiles;
    cFiles.setUrls({QUrl::fromLocalFile(cDir.filePath("a.png")), QUrl::fromLocalFile(cDir.filePath("PIC.PNG"))});
    EXPECT_TRUE(fDrop(cFiles));
    EXPECT_EQ(fShown(), QColor(Qt::blue)) << "both load in turn; the second stays";

    QMimeData cNoPicture;
    cNoPicture.setUrls({QUrl::fromLocalFile(cDir.filePath("notes.png"))});
    // The enter is accepted for a file whose content is no picture. Loading fails only at the
    // drop, and the blue picture from before is cleared.
    EXPECT_TRUE(fDrop(cNoPicture));
    EXPECT_FALSE(w.hasImage());
    EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));
}
