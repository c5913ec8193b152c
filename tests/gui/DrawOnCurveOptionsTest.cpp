// The options of a stroke along a curve, driven by object names with QTest.
#include "gui/dialogs/DrawOnCurveOptions.h"

#include "GuiApplication.h"
#include "OptionDialogInput.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using kalvex::test::Retype;

// Sends one dialog object through OK twice, first untouched and then changed, to show that the
// fields are written anew from the controls at each OK.
TEST(DrawOnCurveOptions, ControlsAndWhatOkCopies)
{
    kalvex::test::GuiApplication();
    GUI::DrawOnCurveOptions cDialog(nullptr);
    cDialog.show();
    EXPECT_EQ(cDialog.windowTitle(), "Stroke On Curve");
    EXPECT_EQ(cDialog.minimumSize(), QSize(160, 120));
    EXPECT_EQ(cDialog.maximumSize(), QSize(160, 120));
    auto *pSpacing = cDialog.findChild<QCheckBox *>("EqualSpacing");
    auto *pLabel = cDialog.findChild<QLabel *>("NumberOfStamps_label");
    auto *pCount = cDialog.findChild<QLineEdit *>("NumberOfStamps");
    auto *pOk = cDialog.findChild<QPushButton *>("OK");
    // Stops the test if a control was renamed or is missing, before the null pointer would be
    // used.
    ASSERT_TRUE(pSpacing && pLabel && pCount && pOk);
    EXPECT_EQ(pSpacing->text(), "Equal Spacing");
    EXPECT_FALSE(pSpacing->isChecked());
    EXPECT_EQ(pLabel->text(), "Number of Stamps");
    EXPECT_EQ(pCount->text(), "12");
    // The layout may make the field narrower than 65, so the width has only an upper bound here,
    // while the maximum itself is exact.
    EXPECT_LE(pCount->width(), 65);
    EXPECT_EQ(pCount->maximumWidth(), 65);
    EXPECT_EQ(pOk->width(), 60);
    EXPECT_TRUE(pOk->isDefault());

    QTest::mouseClick(pOk, Qt::LeftButton);
    EXPECT_EQ(cDialog.result(), QDialog::Accepted);
    EXPECT_EQ(cDialog.m_iNumberOfStamps, 12);
    EXPECT_FALSE(cDialog.m_bEqualSpacing);

    // OK has hidden the dialog, but the object and its controls live on; it is shown again for the
    // second round.
    cDialog.show();
    QTest::mouseClick(pSpacing, Qt::LeftButton);
    Retype(*pCount, "40");
    QTest::mouseClick(pOk, Qt::LeftButton);
    EXPECT_EQ(cDialog.m_iNumberOfStamps, 40);
    EXPECT_TRUE(cDialog.m_bEqualSpacing);
}

TEST(DrawOnCurveOptions, ACountThatIsNoWholeNumberOfOneOrMoreRefusesOk)
{
    kalvex::test::GuiApplication();
    // Collects the refusal messages; it has to exist before the first click on OK that is refused.
    kalvex::test::RecordingPresenter cPresenter;
    GUI::DrawOnCurveOptions cDialog(nullptr);
    cDialog.show();
    auto *pCount = cDialog.findChild<QLineEdit *>("NumberOfStamps");
    auto *pOk = cDialog.findChild<QPushButton *>("OK");
    // Typed: no minus sign, no letter, no sixth digit gets in.
    Retype(*pCount, "-3x");
    EXPECT_EQ(pCount->text(), "3");
    Retype(*pCount, "1234567");
    EXPECT_EQ(pCount->text(), "12345");
    // setText() does not go through the validator, so these texts reach the check made by OK.
    // "100000" has one digit more than can be typed and is refused with the same message.
    for (const char *pText : {"", "0", "-1", "abc", "2.5", "100000"})
    {
        SCOPED_TRACE(pText);
        // Cleared in every round, so the comparison below demands exactly one message for each
        // refused click.
        cPresenter.m_aTexts.clear();
        pCount->setText(QString::fromLatin1(pText));
        QTest::mouseClick(pOk, Qt::LeftButton);
        EXPECT_EQ(cPresenter.m_aTexts, QStringList{"The number of stamps must be a whole number of 1 or more."});
        EXPECT_TRUE(cDialog.isVisible());
        EXPECT_NE(cDialog.result(), QDialog::Accepted);
    }
    // The smallest count that is accepted, entered in the same dialog: six refusals before it must
    // not block a later OK.
    pCount->setText("1");
    QTest::mouseClick(pOk, Qt::LeftButton);
    EXPECT_EQ(cDialog.result(), QDialog::Accepted);
    EXPECT_EQ(cDialog.m_iNumberOfStamps, 1);

    // Cancel rejects.
    GUI::DrawOnCurveOptions cCancelled(nullptr);
    cCancelled.show();
    QTest::mouseClick(cCancelled.findChild<QPushButton *>("Cancel"), Qt::LeftButton);
    EXPECT_EQ(cCancelled.result(), QDialog::Rejected);
}
