// The pseudo-translator: markers around every text no translation covers, numbers unchanged,
// and its place among the application's translators.
#include "app/KalvexTranslator.h"

#include "ApplicationFixture.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// The file-wide marks are the translator's own default prefix and suffix, so the tests follow a
// change of those defaults.
const QChar s_cNo(KalvexTranslator::s_cDefaultPrefix);
const QChar s_cMark(KalvexTranslator::s_cDefaultSuffix);

// Wrapped("Open", 3) gives three prefix marks, the text and three suffix marks, ten characters in
// all. A length of 0 returns the text alone.
QString Wrapped(const QString &sText, int iLength, QChar cPrefix = s_cNo, QChar cSuffix = s_cMark)
{
    return QString(iLength, cPrefix) + sText + QString(iLength, cSuffix);
}

} // namespace

TEST(KalvexTranslator, WrapsTextsButNotNumbers)
{
    const struct
    {
        int iLength;
        // A null mark selects the two default marks; any other character is used on both sides.
        QChar cMark;
        const char *pSource;
        QString sExpected;
    } aCases[] = {
        {3, QChar(), "Open", Wrapped(QStringLiteral("Open"), 3)},
        {3, QChar(), "25", QStringLiteral("25")},
        {3, QChar(), "-2.5e3", QStringLiteral("-2.5e3")},
        {2, QLatin1Char('#'), "Open", QStringLiteral("##Open##")},
        {0, QChar(), "Open", QStringLiteral("Open")},
    };
    for (const auto &cCase : aCases)
    {
        const QChar cPrefix = cCase.cMark.isNull() ? s_cNo : cCase.cMark;
        const QChar cSuffix = cCase.cMark.isNull() ? s_cMark : cCase.cMark;
        // The argument true asks for a result for every text. The next test passes false and gets
        // an empty string for the same source.
        const KalvexTranslator cTranslator(nullptr, cCase.iLength, true, cPrefix, cSuffix);
        EXPECT_EQ(cTranslator.translate("Menu", cCase.pSource), cCase.sExpected) << cCase.pSource;
    }
}

TEST(KalvexTranslator, LeavesUntranslatedTextsEmptyUnlessAskedToTranslateEveryText)
{
    const KalvexTranslator cTranslator(nullptr, 3, false, s_cNo, s_cMark);
    EXPECT_TRUE(cTranslator.translate("Menu", "Open").isEmpty());
}

TEST(KalvexTranslator, InstalledItMarksTextsAndStaysAfterALanguageChange)
{
    KalvexApplication &cApplication = test::Application();
    // These two calls give a known start: the plain "Open" checked next shows that no earlier
    // translator still answers.
    cApplication.ChooseLanguage({QStringLiteral("fr")}); // no application translation
    cApplication.LoadTranslators(-1);                    // and no pseudo-translator
    EXPECT_EQ(QCoreApplication::translate("Menu", "Open"), QStringLiteral("Open"));

    ASSERT_TRUE(cApplication.LoadTranslators(100, s_cNo, s_cMark));
    // A length of 100 was asked for but 64 marks are expected on each side, so the length is
    // capped at 64.
    EXPECT_EQ(QCoreApplication::translate("Menu", "Open"), Wrapped(QStringLiteral("Open"), 64));
    cApplication.LoadTranslators(3);
    EXPECT_EQ(QCoreApplication::translate("Menu", "Open"), Wrapped(QStringLiteral("Open"), 3));

    cApplication.SetLanguage(QStringLiteral("de"));
    // "Open" has a German translation, which wins over the marks. "Save" has none and still gets
    // three marks, so the length set before the language change is kept.
    EXPECT_EQ(QCoreApplication::translate("Menu", "Open"), QStringLiteral("Öffnen"));
    EXPECT_EQ(QCoreApplication::translate("Menu", "Save"), Wrapped(QStringLiteral("Save"), 3));
}
