// The help system: the address of a help page from each of the three help sources, the boxes
// that report a help that cannot be found, the links of the Help menu and the what's-this
// texts. No name look-up leaves the machine: "localhost" resolves locally and a name under
// ".invalid" never resolves.
#include "Kernel.h"
#include "Preferences.h"
#include "app/AppResources.h"
#include "app/HelpLinks.h"
#include "app/HelpSystem.h"
#include "app/RecordingBoxes.h"
#include "app/UrlOpener.h"
#include "gui/GuiApplication.h"
#include "objectmodel/ApplicationServices.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// The boxes show this address with "-enu" added. The expected texts below spell the result out, so
// they must be changed together with it.
const char *const s_pDownload = "https://download.test/kalvex-help";

// Makes the missing parent folders first, so a test can name a page at any depth. The ASSERT
// leaves only this helper, not the calling test. The text reaches the disk when cFile is destroyed
// at the end.
void WriteHelpFile(const QString &sPath, const QByteArray &aText)
{
    QDir().mkpath(QFileInfo(sPath).path());
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aText);
}

// Sets an environment variable for the fixture's lifetime.
class HelpEnvironmentSetting
{
public:
    // The old state is read in the initialisers, before the body overwrites the variable. The flag
    // is needed beside the old value because qgetenv gives an empty array both for an unset
    // variable and for an empty one.
    HelpEnvironmentSetting(const char *pName, const QByteArray &aValue)
        : m_pName(pName), m_bHad(qEnvironmentVariableIsSet(pName)), m_aPrevious(qgetenv(pName))
    {
        qputenv(pName, aValue);
    }
    ~HelpEnvironmentSetting()
    {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (m_bHad)
            qputenv(m_pName, m_aPrevious);
        else
            qunsetenv(m_pName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the fixture passes string
    // literals.
    const char *m_pName;
    bool m_bHad;
    QByteArray m_aPrevious;
};

// Help tables with the three links and one help item, English help, the common data folder
// in a temporary folder, and the boxes and opened addresses recorded.
struct HelpSystem : testing::Test
{
    // The members are complete when this body runs, so both environment variables already name the
    // temporary folder. The tables and the opener are global, so their old state is kept for the
    // destructor.
    HelpSystem()
    {
        test::GuiApplication();
        detail::AppResourceTables &cTables = detail::CurrentAppResources();
        m_cPreviousTables = cTables;
        // Replaces the whole English link map, so a name not listed here is absent until SetLink
        // adds it. The "agorix" and "helpmovies" cases depend on that.
        cTables.m_aLinks[QStringLiteral("en")] = {{QStringLiteral("document1"), QStringLiteral("localhost")},
                                                  {QStringLiteral("document2"), QStringLiteral("http://help.test/kalvex")},
                                                  {QStringLiteral("helpdownload"), QString::fromLatin1(s_pDownload)},
                                                  {QStringLiteral("store"), QStringLiteral("http://store.test/")}};
        // The stored page starts with a slash. The expected addresses still have a single slash
        // between location and page, whether or not the location ends in one.
        cTables.m_aContextHelps = {{QStringLiteral("brush"), QStringLiteral("/brush.html")}};
        m_pPreferences->langhelp.SetValue(QStringLiteral("en"), Attribute::tfSilent);
        // The lambda captures this fixture, so it must not stay installed after the fixture is
        // gone; the destructor puts the previous opener back.
        m_fPreviousOpener = detail::SetUrlOpener([this](const QUrl &cUrl) { m_aOpened << cUrl; });
    }
    ~HelpSystem() override
    {
        detail::SetUrlOpener(m_fPreviousOpener);
        detail::CurrentAppResources() = m_cPreviousTables;
    }

    // The type selects the source: 0 is the web, 1 the installed help and 2 a custom location. The
    // table below gives a location only with type 2.
    void SetSource(int iType, const QString &sLocation)
    {
        m_pPreferences->helptype.SetValue(iType, Attribute::tfSilent);
        m_pPreferences->helplocation.SetValue(sLocation, Attribute::tfSilent);
    }
    // Adds the link or overwrites it. The change lasts until the destructor puts the saved tables
    // back, so a loop over cases must set the link again for each case.
    void SetLink(const char *pName, const QString &sValue)
    {
        detail::CurrentAppResources().m_aLinks[QStringLiteral("en")][QLatin1String(pName)] = sValue;
    }
    // The file whose "Path=" line tells where the installed help lies. It is inside the temporary
    // data folder, so a fresh fixture starts without one.
    QString PointerFile() const
    {
        return m_cData.filePath(QLatin1String(detail::s_pInstalledHelpPointer));
    }

    test::ServiceFixture m_cServices;
    // Declared after the services, so the preferences are created after them and destroyed before
    // them.
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    detail::AppResourceTables m_cPreviousTables;
    // Must stay declared before the two environment settings, whose initialisers read its path.
    // Destruction runs in reverse, so the environment is restored before the folder is removed.
    QTemporaryDir m_cData;
    QTemporaryDir m_cHelp;
    HelpEnvironmentSetting m_cDataHome{"XDG_DATA_HOME", m_cData.path().toUtf8()};
    // Both variables name the same temporary folder, so neither leads the search to a help that is
    // installed on the machine running the test.
    HelpEnvironmentSetting m_cDataDirs{"XDG_DATA_DIRS", m_cData.path().toUtf8()};
    test::RecordingBoxes m_cBoxes;
    QList<QUrl> m_aOpened;
    detail::UrlOpener m_fPreviousOpener;
};

// Expected when the server named by the "document1" link cannot be resolved.
const QString s_sOnlineError = QStringLiteral(
    "<html>Kalvex cannot connect to the internet to display the Help<br>or the Orvantis web server is currently "
    "unavailable at this time.<p>Confirm that you have internet access from this computer.<p>Note: A local version of "
    "the Kalvex Help can be installed from:<p><a href=\"https://download.test/kalvex-help-enu\">"
    "https://download.test/kalvex-help-enu</a><p>You must have access to the internet to perform the download.</html>");
// Expected for both failures of the installed help: no pointer file, and a pointer to a folder
// that holds no pages.
const QString s_sInstalledError = QStringLiteral(
    "<html>Kalvex Help does not appear to be installed on this computer<br>or the Help Language setting is incorrect "
    "in the Help preferences.<p>You can install the help from here:<p><a href=\"https://download.test/kalvex-help-enu\">"
    "https://download.test/kalvex-help-enu</a><p>Confirm that the Help Language preference is set correctly "
    "here:<p>Windows>Preferences>Help</html>");

// The path is the full page path, not just the location. It keeps the location's kind of
// separator: "C:\Help" gives "C:\Help\index.html", while a folder written with slashes gets
// "/index.html".
QString CustomError(const QString &sPath)
{
    return QStringLiteral("<html>Kalvex Help cannot be found at the specified path:<p>%1<p>Confirm that the Help is "
                          "installed at the specified path.<br>If required, you can download and install the Help from "
                          "here:<p><a href=\"https://download.test/kalvex-help-enu\">https://download.test/kalvex-help-enu"
                          "</a><p>If this computer has internet access you can view the Help by setting the Help Location "
                          "preference to Orvantis Web Site.</html>")
        .arg(sPath);
}

} // namespace

// One table over the three sources: the address, or the box that says why there is none.
TEST_F(HelpSystem, AddressOrBoxForEverySource)
{
    const QString sHelp = m_cHelp.path();
    // The installed help has a language folder, "en", below its docs folder; a custom location
    // holds its pages directly. The custom folder gets no brush.html, which the missing page case
    // needs.
    WriteHelpFile(sHelp + QStringLiteral("/docs/en/index.html"), "start");
    WriteHelpFile(sHelp + QStringLiteral("/docs/en/brush.html"), "brush");
    WriteHelpFile(sHelp + QStringLiteral("/custom/index.html"), "start");
    const QString sNotFound = QStringLiteral("Can not find help item pen !");
    enum Pointer
    {
        NoPointer,
        QuotedPointer,
        PointerToNothing
    };
    const struct
    {
        const char *m_pWhat;
        int m_iType;
        QString m_sLocation;
        QString m_sServer; ///< the "document1" link
        Pointer m_ePointer;
        const char *m_pID;
        // Left empty in the rows that expect a box, since a failed look-up must return an empty
        // address.
        QUrl m_cUrl;
        QString m_sBoxTitle; ///< empty: no box
        QString m_sBoxText;
    } aCases[] = {
        {"web, no server", 0, {}, "kalvex-help.invalid", NoPointer, "", {}, "Help Location Error", s_sOnlineError},
        {"web, start page", 0, {}, "localhost", NoPointer, "", QUrl("http://help.test/kalvex/index.html"), {}, {}},
        {"web, page as stored", 0, {}, "localhost", NoPointer, "brush", QUrl("http://help.test/kalvex/brush.html"), {}, {}},
        {"web, unknown item", 0, {}, "localhost", NoPointer, "pen", {}, "Kalvex Help Not Found", sNotFound},
        {"installed, quoted folder", 1, {}, {}, QuotedPointer, "", QUrl::fromLocalFile(sHelp + "/docs/en/index.html"), {}, {}},
        {"installed, page", 1, {}, {}, QuotedPointer, "brush", QUrl::fromLocalFile(sHelp + "/docs/en/brush.html"), {}, {}},
        {"installed, unknown item", 1, {}, {}, QuotedPointer, "pen", {}, "Kalvex Help Not Found", sNotFound},
        {"installed, no pointer", 1, {}, {}, NoPointer, "", {}, "Help Location Error", s_sInstalledError},
        {"installed, no pages", 1, {}, {}, PointerToNothing, "", {}, "Help Location Error", s_sInstalledError},
        {"custom folder", 2, sHelp + "/custom", {}, NoPointer, "", QUrl::fromLocalFile(sHelp + "/custom/index.html"), {}, {}},
        {"custom folder, missing page", 2, sHelp + "/custom/", {}, NoPointer, "brush", {}, "Help Location Error",
         CustomError(sHelp + "/custom/brush.html")},
        {"custom with backslash", 2, "C:\\Help", {}, NoPointer, "", {}, "Help Location Error",
         CustomError("C:\\Help\\index.html")},
        {"custom web, untested", 2, "http://docs.test/k", {}, NoPointer, "brush", QUrl("http://docs.test/k/brush.html"), {}, {}},
        {"custom https", 2, "https://docs.test/k/", {}, NoPointer, "", QUrl("https://docs.test/k/index.html"), {}, {}},
        {"custom network path", 2, "\\\\server\\help", {}, NoPointer, "", QUrl::fromLocalFile("\\\\server\\help\\index.html"), {}, {}},
        {"custom empty", 2, "", {}, NoPointer, "brush", QUrl::fromLocalFile("brush.html"), {}, {}},
        {"custom, unknown item", 2, "http://docs.test/k", {}, NoPointer, "pen", {}, "Kalvex Help Not Found", sNotFound},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        // The rows share one fixture, so source, server link and pointer file are set anew for
        // each of them.
        SetSource(cCase.m_iType, cCase.m_sLocation);
        SetLink("document1", cCase.m_sServer);
        // Without this, the pointer file of an earlier row would still be found in "installed, no
        // pointer".
        QFile::remove(PointerFile());
        // The reader must strip the spaces and quotes round the folder and ignore the second line.
        // The line then gives the docs folder, and "en/index.html" is added to it.
        if (cCase.m_ePointer == QuotedPointer)
            WriteHelpFile(PointerFile(), QStringLiteral("Path= \"%1/docs/\" \nsecond line\n").arg(sHelp).toUtf8());
        // This pointer file is well formed, but its folder was never made, so the look-up must
        // fail at the page and not at the pointer.
        if (cCase.m_ePointer == PointerToNothing)
            WriteHelpFile(PointerFile(), QStringLiteral("Path=%1/nothing/\n").arg(sHelp).toUtf8());
        // Cleared just before the call, so the boxes counted below belong to this row alone.
        m_cBoxes.m_aBoxes.clear();

        EXPECT_EQ(detail::HelpUrl(QLatin1String(cCase.m_pID)), cCase.m_cUrl);
        if (cCase.m_sBoxTitle.isEmpty())
        {
            EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
            continue;
        }
        // Guards the index below. A failure here ends the whole test, so the remaining rows do not
        // run.
        ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
        const test::RecordingBoxes::Box &cBox = m_cBoxes.m_aBoxes[0];
        EXPECT_EQ(cBox.m_sTitle, cCase.m_sBoxTitle);
        EXPECT_EQ(cBox.m_sText, cCase.m_sBoxText);
        // The icon depends on the cause: a location that cannot be used is information, an item
        // missing from the help table is a warning.
        EXPECT_EQ(cBox.m_eIcon, cCase.m_sBoxTitle == "Help Location Error" ? QMessageBox::Information : QMessageBox::Warning);
    }
}

// The preferences' help check and the help buttons reach the same answer.
TEST_F(HelpSystem, BuiltInServicesAnswerWithTheHelpAddress)
{
    SetSource(2, QStringLiteral("http://docs.test/k"));
    detail::ApplicationServices cBuiltIn;
    // The service returns the address as text, not as a QUrl, so it is compared with a plain
    // string.
    EXPECT_EQ(cBuiltIn.HelpUrl(QStringLiteral("brush")), QStringLiteral("http://docs.test/k/brush.html"));
}

// A Help menu link opens a file or folder of this computer (or the folder that ships in its
// place); every other link, a web address included, is a message saying what the entry would
// open. The documentation opens only what exists; a failed help opens nothing.
TEST_F(HelpSystem, LinksOpenLocalPlacesOrSayWhatTheyWouldOpen)
{
    const QString sPage = m_cHelp.path() + QStringLiteral("/quickstart.html");
    WriteHelpFile(sPage, "quick");
    // One link is stored as a file address and the next as a plain folder path; both forms must
    // open.
    SetLink("quickstart", QUrl::fromLocalFile(sPage).toString());
    SetLink("whatsnew", m_cHelp.path());
    // An empty link still leads to a message, which then names no address, unlike the one for
    // "store".
    SetLink("suggest", QString());
    const QString sWorking = QDir::currentPath();
    // The shipped folder is looked up from the current folder, which belongs to the whole process.
    // That is why the old one is kept above and set again after the loop.
    ASSERT_TRUE(QDir::setCurrent(m_cHelp.path()));
    // The table has no "helpmovies" link, so this folder is what must open in its place.
    QDir().mkpath(QStringLiteral("help/LearningMovies"));
    const struct
    {
        const char *m_pName;
        QUrl m_cOpened;      ///< empty: a message instead
        const char *m_pText; ///< what the message says first
    } aCases[] = {
        {"quickstart", QUrl::fromLocalFile(sPage), nullptr},
        {"whatsnew", QUrl::fromLocalFile(m_cHelp.path()), nullptr},
        {"helpmovies", QUrl::fromLocalFile(m_cHelp.path() + QStringLiteral("/help/LearningMovies")), nullptr},
        {"store", {}, "Buy Kalvex... would open the store page where Kalvex is bought at http://store.test/."},
        {"suggest", {}, "Suggest a Feature... would open the form for suggesting a feature."},
        {"agorix", {}, "AGORIX would open the AGORIX community site."}, // not in the table
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        // Both records are cleared for each case, since each expects either one opened address or
        // one box, never both.
        m_aOpened.clear();
        m_cBoxes.m_aBoxes.clear();
        detail::OpenHelpLink(QLatin1String(cCase.m_pName));
        if (!cCase.m_cOpened.isEmpty())
        {
            // Comparing the whole list also catches a link that is opened twice.
            EXPECT_EQ(m_aOpened, QList<QUrl>({cCase.m_cOpened}));
            EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
            continue;
        }
        EXPECT_TRUE(m_aOpened.isEmpty());
        ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
        // Only the start of the message is fixed here, plus one phrase below; the wording between
        // them may change without breaking the test.
        EXPECT_TRUE(m_cBoxes.m_aBoxes[0].m_sText.startsWith(QLatin1String(cCase.m_pText))) << qPrintable(m_cBoxes.m_aBoxes[0].m_sText);
        EXPECT_TRUE(m_cBoxes.m_aBoxes[0].m_sText.contains(QLatin1String("nothing is sent over the network")));
    }
    ASSERT_TRUE(QDir::setCurrent(sWorking));

    m_aOpened.clear();
    m_cBoxes.m_aBoxes.clear();
    SetSource(0, QString());
    // The web source with a name that never resolves makes the look-up fail, so there must be one
    // box and no opened address.
    SetLink("document1", QStringLiteral("kalvex-help.invalid"));
    detail::OpenDocumentation(QString());
    EXPECT_TRUE(m_aOpened.isEmpty());
    EXPECT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    SetSource(2, QStringLiteral("http://docs.test/k"));
    detail::OpenDocumentation(QStringLiteral("brush"));
    // The list was not cleared after the failed call, so a single entry also confirms that the
    // failure opened nothing.
    EXPECT_EQ(m_aOpened, QList<QUrl>({QUrl("http://docs.test/k/brush.html")}));
}

// Without a download address the help boxes name the place an installed help is read from,
// never a bare "-enu".
TEST_F(HelpSystem, WithoutADownloadAddressTheBoxNamesTheLocalPlace)
{
    SetLink("helpdownload", QString());
    // The fresh data folder has no pointer file, so the installed help fails and its box has to
    // explain where it looked.
    SetSource(1, QString());
    m_cBoxes.m_aBoxes.clear();
    EXPECT_TRUE(detail::HelpUrl(QString()).isEmpty());
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    const QString &sText = m_cBoxes.m_aBoxes[0].m_sText;
    // A suffix added to the empty download address would leave just "-enu" in the text.
    EXPECT_FALSE(sText.contains(QLatin1String("-enu"))) << qPrintable(sText);
    EXPECT_TRUE(sText.contains(PointerFile())) << qPrintable(sText);
}

// The text is read from "help/whatsthis" below the current folder, under the given name plus
// ".html". A missing file gives an empty text and no box, unlike a missing help page.
TEST_F(HelpSystem, WhatsThisTextOfTheCurrentFolder)
{
    const QString sPrevious = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_cHelp.path()));
    // The single byte 0xE9 is not valid UTF-8. It must come back as U+00E9, so the file has to be
    // read with one byte per character, as in Latin-1.
    WriteHelpFile(QStringLiteral("help/whatsthis/Grab.html"), "<b>Grab</b> \xE9");
    EXPECT_EQ(detail::WhatsThisText(QStringLiteral("Grab")), QStringLiteral("<b>Grab</b> \u00E9"));
    EXPECT_EQ(detail::WhatsThisText(QStringLiteral("Missing")), QString());
    QDir::setCurrent(sPrevious);
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
}
