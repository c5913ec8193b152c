// The About box: the page of the user's language, its fixed layout, and the build identifier
// in the product line.
#include "ApplicationResources.h"
#include "app/AboutDialog.h"
#include "app/BuildIdentifier.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ModalDialogRunner.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// The default locale for the test's duration.
struct DefaultLocale
{
    // The member m_cPrevious is built before this body runs, and a default-constructed QLocale
    // copies the current default. So it already holds the old locale when setDefault replaces it,
    // and the destructor can put that one back. Setting the default in an initializer ahead of the
    // member would lose it.
    explicit DefaultLocale(const char *pName) { QLocale::setDefault(QLocale(QLatin1String(pName))); }
    ~DefaultLocale() { QLocale::setDefault(m_cPrevious); }
    QLocale m_cPrevious;
};

// Pages go into the "help" subfolder, which mkpath accepts when it already exists, so a test may
// call this repeatedly. The ASSERT leaves only this helper: after a failed open the calling test
// goes on without the page.
void WriteAboutPage(const QTemporaryDir &cFolder, const char *pName, const QByteArray &aText)
{
    QDir(cFolder.path()).mkpath(QStringLiteral("help"));
    QFile cFile(cFolder.filePath(QStringLiteral("help/%1").arg(QLatin1String(pName))));
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aText);
}

} // namespace

TEST(AboutDialog, PageOfTheDefaultLocaleFirst)
{
    DefaultLocale cGerman("de_DE");
    const QStringList aNames = AboutDialog::PageLocales();
    ASSERT_EQ(aNames.size(), 7);
    // The list runs from the most specific name to the least: full locale, bare language, later
    // the English pair and last the empty name. Entries 2 and 3 are not checked.
    EXPECT_EQ(aNames.mid(0, 2), QStringList({"de_DE", "de"}));
    EXPECT_EQ(aNames.mid(4), QStringList({"en_US", "en", ""}));

    QTemporaryDir cFolder;
    EXPECT_EQ(AboutDialog::ReadPage(cFolder.path()), QString()) << "no page: empty";
    WriteAboutPage(cFolder, "about.html", "<p>plain</p>");
    // The literal is split because "b" and "e" are hex digits and would otherwise be read as part
    // of the \x9C escape. The two bytes are the UTF-8 form of U+00DC, which the next check expects
    // decoded.
    WriteAboutPage(cFolder, "about.de.html", "<p>\xC3\x9C" "ber</p>");
    EXPECT_EQ(AboutDialog::ReadPage(cFolder.path()), QStringLiteral("<p>\u00DCber</p>"));
    // With the German page gone, the search falls through to about.html, which was there all along
    // but ranked lower.
    QFile::remove(cFolder.filePath(QStringLiteral("help/about.de.html")));
    EXPECT_EQ(AboutDialog::ReadPage(cFolder.path()), QStringLiteral("<p>plain</p>"));
}

// The dialog's fixed form; without banner and page it is empty, and OK still closes it.
TEST(AboutDialog, LayoutAndOkCloses)
{
    test::GuiApplication();
    QWidget cMainWindow;
    AboutDialog cDialog(&cMainWindow);
    EXPECT_EQ(cDialog.windowFlags() & (Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
              Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    EXPECT_FALSE(cDialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(cDialog.windowTitle(), ApplicationTitle());
    EXPECT_FALSE(cDialog.isSizeGripEnabled());
    EXPECT_TRUE(cDialog.m_pProductLine->isReadOnly());
    EXPECT_EQ(cDialog.m_pProductLine->text(), "Orvantis Kalvex");
    EXPECT_TRUE(cDialog.m_pPage->isReadOnly());
    EXPECT_EQ(cDialog.m_pPage->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(cDialog.m_pPage->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The page is as high as the banner, 0 when the current folder has none.
    const int iBanner = QPixmap(QStringLiteral("Icons/AboutBoxBanner.png")).height();
    EXPECT_EQ(cDialog.m_pPage->minimumSize(), QSize(495, iBanner));
    EXPECT_EQ(cDialog.m_pPage->maximumSize(), QSize(495, iBanner));
    EXPECT_EQ(cDialog.m_pBanner->pixmap().height(), iBanner);

    // Shown without a modal loop, so the test keeps control. click() runs the connected slots
    // before it returns, and the result can be read at once.
    cDialog.show();
    cDialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(cDialog.result(), QDialog::Accepted);
    EXPECT_FALSE(cDialog.isVisible());
}

TEST(AboutDialog, ProductLineShowsTheBuildIdentifier)
{
    test::GuiApplication();
    const QRegularExpression cForm(QStringLiteral("^\\d{12}-\\d{6}$"));
    EXPECT_TRUE(cForm.match(detail::BuildIdentifier()).hasMatch()) << detail::BuildIdentifier().toStdString();

    QString sShown;
    QWidget *pParent = nullptr;
    // The replacement runner looks at the dialog while it exists and returns 1, the value of
    // QDialog::Accepted, so nothing waits for a user. It captures locals by reference and must
    // therefore be replaced by the previous runner before this test ends.
    const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        sShown = cDialog.findChild<QLineEdit *>()->text();
        pParent = cDialog.parentWidget();
        return 1;
    });
    QWidget cMainWindow;
    detail::RunAboutDialog(&cMainWindow);
    GUI::SetModalDialogRunner(fPrevious);
    EXPECT_EQ(sShown, detail::BuildIdentifier());
    EXPECT_EQ(pParent, &cMainWindow);
}
