// The application object's language choice, translators and language lists over the
// "Translations" folder beside this test program: kalvex.de, kalvex.ja_JP, qt.ja_JP, qt.en
// and langlist.
#include "app/AppResources.h"
#include "preferences/LanguageLists.h"
#include "objectmodel/ApplicationServices.h"

#include "ApplicationFixture.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Looks the text up at the time of the call, so it shows which application translator is installed
// just then. Without one, translate returns the source text "Open".
QString Open()
{
    return QCoreApplication::translate("Menu", "Open");
}

// This context belongs to Qt's own texts, so the result tells about the Qt translator
// independently of the application's.
QString QtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

TEST(KalvexApplicationLanguages, BestMatchTakesTheCodeThenItsLanguageThenEnglish)
{
    // "de_AT" is not available and falls back to "de", while "ja" finds "ja_JP" by its language.
    // "fr_FR" matches nothing, so the next preference gets its turn. "en" is the answer when none
    // is left, even though it is not in this list.
    const QStringList aAvailable{QStringLiteral("de"), QStringLiteral("ja_JP")};
    const struct
    {
        QStringList aPreferred;
        const char *pExpected;
    } aCases[] = {
        {{QStringLiteral("de_AT")}, "de"},
        {{QStringLiteral("ja")}, "ja_JP"},
        {{QStringLiteral("fr_FR")}, "en"},
        {{QStringLiteral("fr_FR"), QStringLiteral("ja_JP")}, "ja_JP"},
        {{}, "en"},
    };
    for (const auto &cCase : aCases)
        EXPECT_EQ(KalvexApplication::BestLanguageMatch(cCase.aPreferred, aAvailable), QLatin1String(cCase.pExpected))
            << cCase.aPreferred.join(u',').toStdString();
}

TEST(KalvexApplicationLanguages, AvailableTranslationsAreTheApplicationFilesCodes)
{
    KalvexApplication &cApplication = test::Application();
    // A folder whose name fits the pattern of a translation file; it must not show up as the code
    // "folder".
    QDir().mkpath(KalvexApplication::TranslationsFolder() + QStringLiteral("/kalvex.folder.qm"));
    QStringList aCodes = cApplication.AvailableTranslations();
    // Sorted so that the order in which the folder is read does not matter.
    aCodes.sort();
    EXPECT_EQ(aCodes, (QStringList{QStringLiteral("de"), QStringLiteral("ja_JP")}));
}

TEST(KalvexApplicationLanguages, ChoosingALanguageInstallsItsTranslators)
{
    KalvexApplication &cApplication = test::Application();
    // No translation starts with the letters of a language's English name.
    EXPECT_EQ(cApplication.LanguageCode(), QStringLiteral("en"));
    // Taken before any switch, as Japanese is expected to raise the application font by one point
    // over this size.
    const QFont cDefaultFont = QApplication::font();

    cApplication.SetLanguage(QStringLiteral("ja_JP"));
    EXPECT_EQ(Open(), QStringLiteral("開く"));
    EXPECT_EQ(QtCancel(), QStringLiteral("キャンセル"));
    EXPECT_EQ(QApplication::font().pointSizeF(), cDefaultFont.pointSizeF() + 1.0);

    // The Qt translation of de is missing: skipped, and the one of ja_JP is gone.
    detail::ApplicationServices::Current().SetInterfaceLanguage(QStringLiteral("de_AT"));
    EXPECT_EQ(cApplication.LanguageCode(), QStringLiteral("de"));
    EXPECT_EQ(Open(), QStringLiteral("Öffnen"));
    EXPECT_EQ(QtCancel(), QStringLiteral("Cancel"));

    // "<detect>" follows the default locale, so that is set first and put back to C afterwards; it
    // is a setting of the whole process.
    QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
    cApplication.SetLanguage(QStringLiteral("<detect>"));
    EXPECT_EQ(cApplication.LanguageCode(), QStringLiteral("ja_JP"));
    QLocale::setDefault(QLocale::c());
}

TEST(KalvexApplicationLanguages, AMissingApplicationTranslationKeepsTheQtOne)
{
    KalvexApplication &cApplication = test::Application();
    // Starts from German so that the fall back to English is a real change and "Open" cannot be a
    // leftover.
    cApplication.SetLanguage(QStringLiteral("de"));
    cApplication.ChooseLanguage({QStringLiteral("fr_FR")});
    EXPECT_EQ(cApplication.LanguageCode(), QStringLiteral("en"));
    // False reports the missing application file, yet the Qt file for English is still loaded, as
    // the "Cancel from Qt" below shows.
    EXPECT_FALSE(cApplication.LoadTranslators(0));
    EXPECT_EQ(Open(), QStringLiteral("Open"));
    EXPECT_EQ(QtCancel(), QStringLiteral("Cancel from Qt"));
}

TEST(KalvexApplicationLanguages, ListsNameLanguagesThroughTheListFileAlone)
{
    KalvexApplication &cApplication = test::Application();
    cApplication.SetLanguage(QStringLiteral("de"));
    // German is active and two names come out in German. "English (United States)" stays English,
    // and so does "Auto detected" below.
    const QMap<QString, QString> aInstalled{{QStringLiteral("Deutsch"), QStringLiteral("de")},
                                            {QStringLiteral("Japanisch (Nippon)"), QStringLiteral("ja_JP")},
                                            {QStringLiteral("English (United States)"), QStringLiteral("en_US")}};
    EXPECT_EQ(cApplication.Languages(0, false), aInstalled);
    // The source of the language preference's lists.
    QMap<QString, QString> aWithAutomatic = aInstalled;
    aWithAutomatic.insert(QStringLiteral("Auto detected"), QStringLiteral("<detect>"));
    EXPECT_EQ(detail::LanguageList(0, true), aWithAutomatic);
    // The application's translators are back.
    EXPECT_EQ(Open(), QStringLiteral("Öffnen"));

    // List 1 holds the languages that have an entry among the resource links. The key alone counts
    // here, as the values are empty; en_US has no key and drops out.
    detail::CurrentAppResources().m_aLinks.insert(QStringLiteral("ja_JP"), {});
    detail::CurrentAppResources().m_aLinks.insert(QStringLiteral("de"), {});
    EXPECT_EQ(cApplication.Languages(1, false), (QMap<QString, QString>{{QStringLiteral("Deutsch"), QStringLiteral("de")},
                                                                        {QStringLiteral("Japanisch (Nippon)"), QStringLiteral("ja_JP")}}));

    const QMap<QString, QString> aLocales = cApplication.Languages(2, false);
    EXPECT_EQ(aLocales.value(QStringLiteral("Deutsch (Austria)")), QStringLiteral("de_AT"));
    EXPECT_EQ(aLocales.value(QStringLiteral("French (Canada)")), QStringLiteral("fr_CA"));
    // A lower bound, because the number of locales depends on the Qt in use.
    EXPECT_GT(aLocales.size(), 200);
}
