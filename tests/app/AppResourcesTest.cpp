// The application resources file "AppRes.xml": what is read, what is refused, and the
// look-ups built on it.
#include "ApplicationResources.h"
#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/AppResources.h"
#include "foundation/ApplicationVersion.h"
#include "preferences/LanguageLists.h"

#include "preferences/PreferencesFolder.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

using LinkTable = QMap<QString, QMap<QString, QString>>;

// Starts every case from empty tables and the build's version text.
void ForgetResources()
{
    // The tables, version text and language source outlive a single test, so cases call this
    // before loading and again when done.
    detail::CurrentAppResources() = {};
    detail::SetApplicationVersion(QString());
    detail::SetLanguageListSource(nullptr);
}

// Reads the text as "AppRes.xml" of a fresh application folder (no file for null); the
// error message, or empty when it was read.
QString LoadFromFolder(const char *pText)
{
    // The folder is deleted on return, so whatever the tests check afterwards must already be in
    // the tables.
    QTemporaryDir cFolder;
    if (pText)
    {
        // The inner block matters: cFile is closed at its end, which flushes the text before
        // LoadAppResources opens the same file. An empty string still creates a file of 0 bytes,
        // unlike null, which creates none.
        QFile cFile(cFolder.filePath(QStringLiteral("AppRes.xml")));
        EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(pText);
    }
    try
    {
        detail::LoadAppResources(cFolder.path());
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_STREQ(pError->Function(), "Kalvex::LoadAppResources");
        // Errors are thrown as pointers and given up with Discard, so the message is copied out
        // first.
        const QString sMessage = pError->Message();
        pError->Discard();
        return sMessage;
    }
    return QString();
}

constexpr char s_aWrongVersion[] = "The resource file AppRes.xml is not a version 1.0.0.0 file!";

} // namespace

TEST(AppResources, TablesAsTheFileGivesThem)
{
    // Each row pairs a file text with the error and the complete tables expected from it. An empty
    // file counts as read and leaves everything empty. In "Everything" the unknown OTHER inside
    // the links is passed over, the repeated "store" keeps its later path "s2", and the version
    // keeps its leading blank. In "EmptyUnknownFirst" the end of NOTE already stops the reading,
    // so the title after it stays empty. In "BrokenAfterTheRoot" the title and version read before
    // the damage are kept and no error is raised.
    const struct
    {
        const char *pCase;
        const char *pText; ///< null: no file
        QString sError;
        QString sTitle;
        QString sVersion;
        LinkTable aLinks;
        QMap<QString, QString> aHelps;
    } aCases[] = {
        {"Missing", nullptr, "Can't find resource file AppRes.xml!", {}, {}, {}, {}},
        {"OtherRoot", "<RESOURCES version=\"1.0.0.0\"><APP_TITLE>T</APP_TITLE></RESOURCES>", s_aWrongVersion, {}, {}, {}, {}},
        {"OtherVersion", "<APPRESOURCETABLE version=\"1.0.0.1\"><APP_TITLE>T</APP_TITLE></APPRESOURCETABLE>",
         s_aWrongVersion, {}, {}, {}, {}},
        {"NoVersion", "<APPRESOURCETABLE><APP_TITLE>T</APP_TITLE></APPRESOURCETABLE>", s_aWrongVersion, {}, {}, {}, {}},
        {"Empty", "", {}, {}, {}, {}, {}},
        {"Everything",
         "<?xml version=\"1.0\"?><APPRESOURCETABLE version=\"1.0.0.0\"><APP_TITLE>Kalvex</APP_TITLE>"
         "<APP_VERSION> 2012</APP_VERSION><APP_LINKS language=\"en\"><APP_LINK name=\"store\" path=\"s\"/><OTHER/>"
         "<APP_LINK name=\"store\" path=\"s2\"/></APP_LINKS><CONTEXT_HELPS><HELPITEM id=\"7\" path=\"seven.html\"/>"
         "</CONTEXT_HELPS></APPRESOURCETABLE>",
         {}, "Kalvex", " 2012", {{"en", {{"store", "s2"}}}}, {{"7", "seven.html"}}},
        // A second set of links of a language replaces the first one whole.
        {"LanguageTwice",
         "<APPRESOURCETABLE version=\"1.0.0.0\"><APP_LINKS language=\"en\"><APP_LINK name=\"a\" path=\"1\"/>"
         "<APP_LINK name=\"b\" path=\"2\"/></APP_LINKS><APP_LINKS language=\"de\"><APP_LINK name=\"a\" path=\"3\"/></APP_LINKS>"
         "<APP_LINKS language=\"en\"><APP_LINK name=\"c\" path=\"4\"/></APP_LINKS></APPRESOURCETABLE>",
         {}, {}, {}, {{"de", {{"a", "3"}}}, {"en", {{"c", "4"}}}}, {}},
        // An element of another name is entered, and its end ends the reading.
        {"Wrapper",
         "<APPRESOURCETABLE version=\"1.0.0.0\"><GROUP><APP_TITLE>Inside</APP_TITLE></GROUP>"
         "<APP_VERSION>after</APP_VERSION></APPRESOURCETABLE>",
         {}, "Inside", {}, {}, {}},
        {"EmptyUnknownFirst",
         "<APPRESOURCETABLE version=\"1.0.0.0\"><NOTE/><APP_TITLE>T</APP_TITLE><APP_VERSION>v</APP_VERSION>"
         "</APPRESOURCETABLE>",
         {}, {}, {}, {}, {}},
        {"BrokenAfterTheRoot",
         "<APPRESOURCETABLE version=\"1.0.0.0\"><APP_TITLE>T</APP_TITLE><APP_VERSION>v</APP_VERSION><APP_LINKS <<",
         {}, "T", "v", {}, {}},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.pCase);
        // Without this, values left by the previous row could satisfy or spoil the checks of the
        // next one, most of all where empty tables are expected.
        ForgetResources();
        EXPECT_EQ(LoadFromFolder(cCase.pText), cCase.sError);
        const detail::AppResourceTables &cTables = detail::CurrentAppResources();
        EXPECT_EQ(cTables.m_sTitle, cCase.sTitle);
        EXPECT_EQ(cTables.m_sVersion, cCase.sVersion);
        EXPECT_EQ(cTables.m_aLinks, cCase.aLinks);
        EXPECT_EQ(cTables.m_aContextHelps, cCase.aHelps);
        // The name follows the loaded title directly, so it is empty for rows that load none.
        EXPECT_EQ(ApplicationName(), cCase.sTitle);
    }
    ForgetResources();
}

// Neither file has an APP_TITLE, yet the title begins with the product name, so that name does not
// depend on the loaded table. The first version, " 2012", brings its own blank; the suffix "-x64"
// appears in the version text but not in the title.
TEST(AppResources, VersionTextNamesTheApplicationAsItStands)
{
    ForgetResources();
    ASSERT_EQ(LoadFromFolder("<APPRESOURCETABLE version=\"1.0.0.0\"><APP_VERSION> 2012</APP_VERSION></APPRESOURCETABLE>"),
              QString());
    EXPECT_EQ(ApplicationTitle(), "Kalvex 2012");
    EXPECT_EQ(ApplicationVersion(), " 2012-x64");
    // Loaded over the first file without a reset between them, so this also shows that a new
    // version text replaces the old one.
    ASSERT_EQ(LoadFromFolder("<APPRESOURCETABLE version=\"1.0.0.0\"><APP_VERSION>2012</APP_VERSION></APPRESOURCETABLE>"),
              QString());
    EXPECT_EQ(Kernel()->KalvexVersionName(), "2012-x64");
    // A version that starts with its number is set apart from the name in the title.
    EXPECT_EQ(ApplicationTitle(), "Kalvex 2012");
    ForgetResources();
}

struct AppResourceLinks : test::PreferencesFolder
{
    AppResourceLinks() { WriteNeutralTemplate(); }
    // Runs even when a failed ASSERT leaves the test body early. The body of a destructor comes
    // before its members and base are destroyed, so the tables are reset while m_cServices and the
    // preferences folder still exist.
    ~AppResourceLinks() override { ForgetResources(); }
    test::ServiceFixture m_cServices;
};

TEST_F(AppResourceLinks, LinksFollowTheHelpLanguage)
{
    ForgetResources();
    ASSERT_EQ(LoadFromFolder("<APPRESOURCETABLE version=\"1.0.0.0\"><APP_LINKS language=\"en\"><APP_LINK name=\"store\" "
                             "path=\"en-store\"/></APP_LINKS><APP_LINKS language=\"de\"><APP_LINK name=\"store\" "
                             "path=\"de-store\"/></APP_LINKS><CONTEXT_HELPS><HELPITEM id=\"brush\" path=\"brush.html\"/>"
                             "</CONTEXT_HELPS></APPRESOURCETABLE>"),
              QString());
    // No preferences yet: no help language.
    EXPECT_EQ(detail::AppResourceLink("store"), "");

    // The look-up is given no preferences object; it finds this one by itself, so merely creating
    // it is enough for the cases below.
    auto pPreferences = std::make_unique<Preferences>();
    const struct
    {
        const char *pLanguage;
        const char *pName;
        // The last two rows miss in different ways: "de" has links but no "forum", and "fr" has no
        // links at all. Both give an empty text, and "fr" does not fall back to the English
        // "store".
        QString sLink;
    } aCases[] = {{"en", "store", "en-store"}, {"de", "store", "de-store"}, {"de", "forum", ""}, {"fr", "store", ""}};
    for (const auto &cCase : aCases)
    {
        pPreferences->langhelp.SetValue(QLatin1String(cCase.pLanguage), Attribute::tfSilent);
        EXPECT_EQ(detail::AppResourceLink(QLatin1String(cCase.pName)), cCase.sLink) << cCase.pLanguage << " " << cCase.pName;
    }
    // The help language is still "fr" from the last row, so context help paths are found by id
    // alone, whatever the language.
    EXPECT_EQ(detail::ContextHelpPath("brush"), "brush.html");
    EXPECT_EQ(detail::ContextHelpPath("pen"), "");
    // The file lists "en" before "de"; the result is in the key order of the QMap, not in file
    // order.
    EXPECT_EQ(detail::HelpLanguages(), QStringList({"de", "en"}));
    const QMap<QString, QString> aHelpList = detail::LanguageList(detail::llHelp, false);
    EXPECT_EQ(aHelpList.values(), QStringList({"de", "en"}));
    // The interface list is still the built-in one.
    EXPECT_EQ(detail::LanguageList(detail::llInterface, false), detail::BuiltInLanguageList(detail::llInterface, false));
}

// Reads the real file from the build folder instead of a text made here. The load is not wrapped
// in LoadFromFolder, so an error thrown by it fails the test. Links beyond the listed names are
// allowed, and only the English set is checked.
TEST(AppResources, ShippedFileNamesEveryHelpLink)
{
    ForgetResources();
    detail::LoadAppResources(QStringLiteral(KALVEX_BUILD_FOLDER));
    const detail::AppResourceTables &cTables = detail::CurrentAppResources();
    EXPECT_EQ(cTables.m_sTitle, "Kalvex");
    EXPECT_FALSE(cTables.m_sVersion.isEmpty());
    const QStringList aNames = {"document1",    "document2",          "helpdownload", "learningpath",  "quickstart",
                                "helpmovies",   "whatsnew",           "supportcenter", "subscriptioncenter", "agorix",
                                "agorixforum",  "releasereport",      "suggest",      "hardwaresupport", "store"};
    // Stops here when the English set is absent, since the const look-up below would give an empty
    // map and report each name separately.
    ASSERT_TRUE(cTables.m_aLinks.contains("en"));
    for (const QString &sName : aNames)
        EXPECT_TRUE(cTables.m_aLinks["en"].contains(sName)) << sName.toStdString();
    ForgetResources();
}
