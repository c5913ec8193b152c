/*
 * Checks that references written as ${...} are replaced in place by preference values, environment
 * variables and shortcut texts. The first test fills the preferences, the process environment and
 * the event table, then runs a table of inputs through GUI::Interface::ExpandVariables and
 * ExpandTextVariables and expects the same answer from both. A reference that can't be resolved
 * turns into a reminder, which the helper builds for the expected values. The second test also
 * drives ReplaceVariables directly with its own pattern and resolver.
 */
#include "TextVariables.h"

#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using TextVariables = InterfaceFixture;

QString Reminder(const char *pName)
{
    return QStringLiteral("{Please set hotkey for \"%1\"}").arg(QLatin1String(pName));
}

} // namespace

TEST_F(TextVariables, ExpandsPreferencesEnvironmentAndShortcutsInThatOrder)
{
    m_pPreferences->defaultobjdir = QStringLiteral("/objects");
    qputenv("KALVEX_TV_HOME", "/home/artist");
    qputenv("KALVEX_TV_LONG", QByteArray(300, 'x'));
    qputenv("KALVEX_TV_PREF", "${PREF:defaultobjdir}");
    qputenv("KALVEX_TV_EMPTY", "");
    qunsetenv("KALVEX_TV_UNSET");
    // The shortcut text comes from the code stored here: 0x20044 is expected to read Shift+D and
    // 0x100 Left button. With the -NoMouse suffix Draw's mouse shortcut counts as not set, and the
    // reminder names the function without the suffix.
    I().Events().table.Add({0x20044, QStringLiteral("Subdivide faces"), false, false, true});
    I().Events().table.Add({0x100, QStringLiteral("Draw"), false, false, true});
    struct Case
    {
        const char *m_pText;
        QString m_sExpected;
    };
    const Case aCases[] = {
        {"${PREF:defaultobjdir}/a.obj", QStringLiteral("/objects/a.obj")},
        {"${PREF:mirrorplanes}", Reminder("mirrorplanes")}, // not a text
        {"${PREF:nothing}", Reminder("nothing")},
        {"${KALVEX_TV_HOME}/x", QStringLiteral("/home/artist/x")},
        {"${KALVEX_TV_LONG}", QString(300, QLatin1Char('x'))}, // no length limit
        {"${KALVEX_TV_UNSET}/x", Reminder("KALVEX_TV_UNSET") + QStringLiteral("/x")},
        {"${KALVEX_TV_EMPTY}", Reminder("KALVEX_TV_EMPTY")},
        {"${SHORTCUT:Subdivide faces}", QStringLiteral("Shift+D")},
        {"${SHORTCUT:Draw}", QStringLiteral("Left button")},
        {"${SHORTCUT:Draw-NoMouse}", Reminder("Draw")},
        {"${SHORTCUT:No such function}", Reminder("No such function")},
        {"${MY VAR}", QStringLiteral("${MY VAR}")},
        // The environment pass runs after the preference pass, so its text is not expanded
        // by the earlier pass; the preference reference it inserts stays.
        {"${KALVEX_TV_PREF}", QStringLiteral("${PREF:defaultobjdir}")},
        {"no references", QStringLiteral("no references")},
    };
    for (const Case &cCase : aCases)
    {
        QString sText = QLatin1String(cCase.m_pText);
        GUI::Interface::ExpandVariables(sText);
        EXPECT_EQ(sText, cCase.m_sExpected) << cCase.m_pText;
        // The public function is the same expansion.
        QString sPublic = QLatin1String(cCase.m_pText);
        ExpandTextVariables(sPublic);
        EXPECT_EQ(sPublic, sText) << cCase.m_pText;
    }
}

TEST_F(TextVariables, AnEmptyPreferenceInsertsNothingAndInsertedTextIsNotSearchedAgain)
{
    m_pPreferences->defaultobjdir = QString(QLatin1String(""));
    QString sText = QStringLiteral("[${PREF:defaultobjdir}]");
    GUI::Interface::ExpandVariables(sText);
    EXPECT_EQ(sText, "[]");

    // A resolver whose answer is itself a reference: one pass inserts it once and goes on.
    static const QRegularExpression s_cPattern(QStringLiteral("\\$\\{([A-Za-z0-9_-]*)\\}"));
    // The resolver answers A with ${A}, so the result equals the input. If inserted text were
    // searched again, ${A} would match over and over and ${B} would never be reached.
    sText = QStringLiteral("${A}${B}");
    GUI::Interface::ReplaceVariables(sText, s_cPattern, [](const QString &sName) { return QStringLiteral("${%1}").arg(sName); });
    EXPECT_EQ(sText, "${A}${B}");
}
