#include "TextVariables.h"

#include <gtest/gtest.h>

using namespace kalvex;

TEST(ExpandTextVariables, ReplacesPreferencesEnvironmentAndShortcuts)
{
    qputenv("KALVEX_TV_HOME", "/home/artist");
    qputenv("KALVEX_TV_LONG", QByteArray(261, 'x'));
    qunsetenv("KALVEX_TV_UNSET");
    struct Case { const char *pText; const char *pExpected; };
    const Case aBefore[] = {{"${KALVEX_TV_HOME}/x", "/home/artist/x"},
                            {"${KALVEX_TV_UNSET}/x", "/x"},
                            {"${KALVEX_TV_LONG}", ""},
                            {"${PREF:temppath}|${SHORTCUT:Undo}", "|"},
                            {"no references", "no references"}};
    for (const Case &c : aBefore)
    {
        QString sText = c.pText;
        ExpandTextVariables(sText);
        EXPECT_EQ(sText, c.pExpected) << c.pText;
    }
    SetPreferenceTextSource([](const QString &sName) { return "pref:" + sName; });
    SetShortcutTextSource([](const QString &sName) { return "key:" + sName; });
    QString sText = "${PREF:temppath}|${SHORTCUT:Select all}|${KALVEX_TV_HOME}";
    ExpandTextVariables(sText);
    EXPECT_EQ(sText, "pref:temppath|key:Select all|/home/artist");
    SetPreferenceTextSource(nullptr);
    SetShortcutTextSource(nullptr);
}
