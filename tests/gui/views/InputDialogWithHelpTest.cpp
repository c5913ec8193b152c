/*
 * Checks the layout of the text input dialog and the result it gives after OK or Cancel. Since
 * exec() blocks until the dialog closes, PressLater is called first and queues the typing and the
 * click, which then run inside the dialog's own event loop.
 */
#include "HelpRowCheck.h"
#include "gui/dialogs/InputDialogWithHelp.h"

#include "SceneViewFixture.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

/// Presses the button of the role once the dialog runs.
void PressLater(GUI::InputDialogWithHelp &cDialog, QDialogButtonBox::StandardButton eButton, const QString &sText)
{
    // A zero timer fires only when an event loop runs, here the one in exec(). The dialog is
    // captured by reference and is also the timer's context, so the call is dropped if the dialog
    // is destroyed first.
    QTimer::singleShot(0, &cDialog, [&cDialog, eButton, sText] {
        // A null text leaves the edit untouched. Otherwise everything is selected first so that
        // typing replaces the content; without that, "Ears" could end up joined to "Set1".
        if (!sText.isNull())
        {
            cDialog.LineEdit()->selectAll();
            QTest::keyClicks(cDialog.LineEdit(), sText);
        }
        QTest::mouseClick(cDialog.findChild<QDialogButtonBox *>()->button(eButton), Qt::LeftButton);
    });
}

TEST(InputDialogWithHelp, ShowsTheLabelTheTextAndARowOfHelpOkAndCancel)
{
    KALVEX_REQUIRE_VIEW();
    GUI::InputDialogWithHelp cDialog(QStringLiteral("Title"), QStringLiteral("Enter name:"), QStringLiteral("Set1"),
                                     QStringLiteral("CreateSelectionSetHelp"), QStringLiteral("Help..."), nullptr);
    EXPECT_TRUE(cDialog.isModal());
    EXPECT_EQ(cDialog.windowTitle(), QStringLiteral("Title"));
    auto *pLayout = qobject_cast<QVBoxLayout *>(cDialog.layout());
    ASSERT_NE(pLayout, nullptr);
    ASSERT_EQ(pLayout->count(), 3);
    auto *pLabel = qobject_cast<QLabel *>(pLayout->itemAt(0)->widget());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), QStringLiteral("Enter name:"));
    EXPECT_EQ(pLayout->itemAt(1)->widget(), cDialog.LineEdit());
    EXPECT_EQ(cDialog.LineEdit()->text(), QStringLiteral("Set1"));
    kalvex::test::ExpectHelpRow(pLayout->itemAt(2), QStringLiteral("CreateSelectionSetHelp"),
                                QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The result is already the initial text before the dialog has run.
    EXPECT_EQ(cDialog.Result(), QStringLiteral("Set1"));
}

// OK takes the edited text; Cancel keeps the initial text and the run answers false.
TEST(InputDialogWithHelp, OkTakesTheTextAndCancelKeepsTheInitialOne)
{
    KALVEX_REQUIRE_VIEW();
    // The last row types "Ears" and cancels, yet expects "Set1", so the result must not simply
    // mirror the edit. The middle row accepts without typing.
    const struct
    {
        QDialogButtonBox::StandardButton m_eButton;
        const char *m_pTyped;
        bool m_bAccepted;
        const char *m_pResult;
    } aCases[] = {{QDialogButtonBox::Ok, "Ears", true, "Ears"},
                  {QDialogButtonBox::Ok, nullptr, true, "Set1"},
                  {QDialogButtonBox::Cancel, "Ears", false, "Set1"}};
    for (const auto &c : aCases)
    {
        GUI::InputDialogWithHelp cDialog(QStringLiteral("Title"), QStringLiteral("Enter name:"), QStringLiteral("Set1"),
                                         QStringLiteral("CreateSelectionSetHelp"), QStringLiteral("Help..."), nullptr);
        // A null m_pTyped is passed on as a null QString, which PressLater takes as nothing to
        // type.
        PressLater(cDialog, c.m_eButton, c.m_pTyped ? QString::fromLatin1(c.m_pTyped) : QString());
        EXPECT_EQ(cDialog.exec() == QDialog::Accepted, c.m_bAccepted) << c.m_pResult;
        EXPECT_EQ(cDialog.Result(), QString::fromLatin1(c.m_pResult));
    }
}

} // namespace
