// The splash: its picture, its messages and their re-translation, and its closing.
#include "app/KalvexSplash.h"
#include "gui/GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// Translates the one start-up message of the main window's context.
class GermanSplashTranslator : public QTranslator
{
public:
    // The null string for any other text lets Qt go on to the next translator and finally to the
    // source text.
    QString translate(const char *pContext, const char *pSource, const char *, int) const override
    {
        if (qstrcmp(pContext, "Kalvex") == 0 && qstrcmp(pSource, "Loading application...") == 0)
            return QStringLiteral("Anwendung wird geladen...");
        return QString();
    }
    // No file is loaded, so the base class would report an empty translator, and installTranslator
    // would then send no language change event.
    bool isEmpty() const override { return false; }
};

// A working folder with "Icons/splashScreen.png" of the given size (none for an empty size).
struct SplashFolder
{
    // The picture is found by a path relative to the working folder, so the folder is switched
    // before the picture is saved. QSize() counts as empty and writes no picture.
    explicit SplashFolder(const QSize &cSize)
    {
        m_sPrevious = QDir::currentPath();
        QDir::setCurrent(m_cFolder.path());
        if (!cSize.isEmpty())
        {
            QDir().mkpath(QStringLiteral("Icons"));
            QImage cImage(cSize, QImage::Format_RGB32);
            cImage.fill(Qt::white);
            cImage.save(QStringLiteral("Icons/splashScreen.png"));
        }
    }
    ~SplashFolder()
    {
        // The body runs before the members are destroyed: the splash goes first, then the working
        // folder is left, and only then does QTemporaryDir delete it.
        detail::CloseSplash();
        QDir::setCurrent(m_sPrevious);
    }
    QTemporaryDir m_cFolder;
    QString m_sPrevious;
};

// Dark pixels in the left and in the right third of the splash.
std::pair<int, int> DarkPixelsLeftAndRight(KalvexSplash &cSplash)
{
    // Grabbing renders the widget with its message into an image, so the count does not depend on
    // other windows.
    const QImage cImage = cSplash.grab().toImage();
    int iLeft = 0, iRight = 0;
    for (int y = 0; y < cImage.height(); ++y)
        for (int x = 0; x < cImage.width(); ++x)
            if (qGray(cImage.pixel(x, y)) < 96)
            {
                if (x < cImage.width() / 3)
                    ++iLeft;
                else if (x >= 2 * cImage.width() / 3)
                    ++iRight;
            }
    return {iLeft, iRight};
}

} // namespace

TEST(KalvexSplash, MissingPictureFallsBackToTheShippedOne)
{
    GuiApplication();
    SplashFolder cFolder(QSize(300, 120));
    // This path does not exist, so the size 300 x 120 can only come from the picture in the
    // working folder.
    detail::CreateSplash(cFolder.m_cFolder.filePath(QStringLiteral("KalvexCommunity/splash/none/splashScreen.png")));
    ASSERT_TRUE(detail::HasSplash());
    EXPECT_EQ(detail::Splash()->pixmap().size(), QSize(300, 120));
    // A picture that exists is taken as it is.
    QImage(QSize(64, 32), QImage::Format_RGB32).save(cFolder.m_cFolder.filePath(QStringLiteral("own.png")));
    // The second call replaces the first splash without a close in between.
    detail::CreateSplash(cFolder.m_cFolder.filePath(QStringLiteral("own.png")));
    EXPECT_EQ(detail::Splash()->pixmap().size(), QSize(64, 32));
}

TEST(KalvexSplash, NoPictureAtAllGivesAnEmptySplash)
{
    GuiApplication();
    SplashFolder cFolder{QSize()};
    detail::CreateSplash(QStringLiteral("missing.png"));
    ASSERT_TRUE(detail::HasSplash());
    // The splash object exists even with a null pixmap.
    EXPECT_TRUE(detail::Splash()->pixmap().isNull());
}

TEST(KalvexSplash, MessagesAreLeftAlignedBlackAndTranslatedAgainOnALanguageChange)
{
    GuiApplication();
    SplashFolder cFolder(QSize(480, 80));
    // The fallback picture is plain white, so dark pixels must belong to the message.
    detail::CreateSplash(QStringLiteral("missing.png"));
    ASSERT_TRUE(detail::HasSplash());
    KalvexSplash &cSplash = *detail::Splash();
    cSplash.show();
    detail::ShowSplashMessage("Loading application...");
    EXPECT_EQ(cSplash.message, QStringLiteral("Loading application..."));
    const auto [iLeft, iRight] = DarkPixelsLeftAndRight(cSplash);
    EXPECT_GT(iLeft, 20) << "the text is dark and starts at the left";
    EXPECT_EQ(iRight, 0);

    GermanSplashTranslator cGerman;
    QCoreApplication::installTranslator(&cGerman);
    // Qt posts the language change to the top-level widgets, so the events have to be processed
    // before the new text can be seen.
    QCoreApplication::processEvents();
    // The class name is needed because the member "message" hides the base class function. The
    // member keeps the source text, the function gives the text on display.
    EXPECT_EQ(cSplash.QSplashScreen::message(), QStringLiteral("Anwendung wird geladen..."));
    EXPECT_EQ(cSplash.message, QStringLiteral("Loading application...")) << "the stored message stays";
    // Going back to English works because the splash translates from the stored source text and
    // not from the German one on display.
    QCoreApplication::removeTranslator(&cGerman);
    QCoreApplication::processEvents();
    EXPECT_EQ(cSplash.QSplashScreen::message(), QStringLiteral("Loading application..."));
}

TEST(KalvexSplash, ClosingDeletesTheSplashAndLaterMessagesAreSkipped)
{
    GuiApplication();
    SplashFolder cFolder(QSize(100, 50));
    detail::CreateSplash(QStringLiteral("missing.png"));
    // A QPointer turns null when its object is deleted. No events run between the close and the
    // check, so the deletion has to be immediate.
    QPointer<KalvexSplash> pSplash = detail::Splash();
    pSplash->show();
    detail::CloseSplash();
    EXPECT_FALSE(detail::HasSplash());
    EXPECT_TRUE(pSplash.isNull());
    // With no splash left, these three calls must do nothing; the folder's destructor closes once
    // more.
    detail::ShowSplashMessage("Loading preferences...");
    detail::RetranslateSplash();
    detail::CloseSplash();
}

} // namespace kalvex::test
