// The option dialogs of the mesh import and export, driven by object names with QTest.
#include "gui/dialogs/ExportOptions.h"
#include "gui/dialogs/ImportOptions.h"

#include "GuiApplication.h"
#include "OptionDialogInput.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

using kalvex::test::Retype;

// Finds a control by type and object name together; a control of another type under that name
// gives null as well. Callers assert on the result where they need the control, or take null as an
// answer, as for the "base" box.
template <class T> T *Child(QWidget &cParent, const char *pName)
{
    return cParent.findChild<T *>(QString::fromLatin1(pName));
}

/// Clicks the button on its indicator: a button stretched across the dialog takes clicks
/// only on its indicator and text.
void ClickIndicator(QAbstractButton *pButton)
{
    // The point lies 6 pixels from the left edge at half the height, so (6, 10) for a button 20
    // high. Without a position QTest clicks the centre, which on a stretched button can lie beyond
    // the text.
    QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, QPoint(6, pButton->height() / 2));
}

} // namespace

// Runs the same steps for both values of the constructor flag, which decides the text and mode of
// the second radio button and whether the "base" box exists.
TEST(ImportOptions, ControlsAndResultsOfBothModes)
{
    kalvex::test::GuiApplication();
    const struct
    {
        bool m_bPositionMode;
        const char *m_pSecond;
        // The mode expected for the second radio button. It cannot be read from the object name:
        // button "1" stands for mode 2 with "Position" and for mode 1 with "UV Position".
        int m_iSecondMode;
    } aModes[] = {{true, "Position", 2}, {false, "UV Position", 1}};
    for (const auto &c : aModes)
    {
        SCOPED_TRACE(c.m_pSecond);
        GUI::ImportOptions cDialog(nullptr, c.m_bPositionMode);
        cDialog.show();
        EXPECT_EQ(cDialog.windowTitle(), "Import Options");
        EXPECT_EQ(Child<QLabel>(cDialog, "match_label")->text(), "Match By");
        auto *pVertexID = Child<QRadioButton>(cDialog, "0");
        auto *pSecond = Child<QRadioButton>(cDialog, "1");
        ASSERT_TRUE(pVertexID && pSecond);
        EXPECT_EQ(pVertexID->text(), "Vertex ID");
        EXPECT_TRUE(pVertexID->isChecked());
        EXPECT_EQ(pSecond->text(), c.m_pSecond);
        EXPECT_FALSE(pSecond->isChecked());
        auto *pTolerance = Child<QLineEdit>(cDialog, "tolerance");
        ASSERT_NE(pTolerance, nullptr);
        EXPECT_EQ(pTolerance->text(), "0.001");
        EXPECT_EQ(pTolerance->minimumWidth(), 75);
        EXPECT_EQ(pTolerance->maximumWidth(), 75);
        auto *pBase = Child<QCheckBox>(cDialog, "base");
        // The box is absent in position mode, not just disabled, so each later use of pBase is
        // guarded.
        EXPECT_EQ(pBase != nullptr, !c.m_bPositionMode);
        if (pBase)
        {
            EXPECT_EQ(pBase->text(), "Delta To Base Layer");
            EXPECT_TRUE(pBase->isChecked());
        }
        auto *pOk = Child<QPushButton>(cDialog, "OK");
        ASSERT_NE(pOk, nullptr);
        EXPECT_EQ(pOk->text(), "OK");
        EXPECT_EQ(pOk->width(), 60);
        EXPECT_TRUE(pOk->isDefault());
        EXPECT_TRUE(pOk->autoDefault());
        EXPECT_EQ(Child<QPushButton>(cDialog, "Cancel")->text(), "Cancel");

        // Vertex ID as it starts: mode 0; the delta as the box shows, never in position mode.
        QTest::mouseClick(pOk, Qt::LeftButton);
        EXPECT_EQ(cDialog.result(), QDialog::Accepted);
        EXPECT_EQ(cDialog.m_eMatchMode, 0);
        EXPECT_FLOAT_EQ(cDialog.m_fTolerance, 0.001f);
        EXPECT_EQ(cDialog.m_bDeltaToBase, !c.m_bPositionMode);

        // The accepted dialog is hidden but keeps its controls as they were, so the second round
        // starts from the values checked above.
        cDialog.show();
        ClickIndicator(pSecond);
        EXPECT_FALSE(pVertexID->isChecked());
        // Exponents are allowed while typing: "2.5e-2" has to arrive as 0.025.
        Retype(*pTolerance, "2.5e-2");
        if (pBase)
            QTest::mouseClick(pBase, Qt::LeftButton);
        QTest::mouseClick(pOk, Qt::LeftButton);
        EXPECT_EQ(cDialog.m_eMatchMode, c.m_iSecondMode);
        EXPECT_FLOAT_EQ(cDialog.m_fTolerance, 0.025f);
        // False in both modes for different reasons: the click has cleared the box in one, and
        // there is no box in the other.
        EXPECT_FALSE(cDialog.m_bDeltaToBase);
    }
}

TEST(ImportOptions, CancelEscapeAndCloseRejectAndKeepTheStartingFields)
{
    kalvex::test::GuiApplication();
    // Way 0 is the Cancel button, 1 the Escape key and 2 closing the window. Each gets a new
    // dialog, so no change leaks into the next round.
    for (int iWay = 0; iWay < 3; ++iWay)
    {
        SCOPED_TRACE(iWay);
        GUI::ImportOptions cDialog(nullptr, false);
        cDialog.show();
        // All three controls are first moved away from their starting values: second mode,
        // tolerance 5, box cleared. Without this, the unchanged fields at the end would prove
        // nothing.
        ClickIndicator(Child<QRadioButton>(cDialog, "1"));
        Retype(*Child<QLineEdit>(cDialog, "tolerance"), "5");
        QTest::mouseClick(Child<QCheckBox>(cDialog, "base"), Qt::LeftButton);
        if (iWay == 0)
            QTest::mouseClick(Child<QPushButton>(cDialog, "Cancel"), Qt::LeftButton);
        else if (iWay == 1)
            QTest::keyClick(&cDialog, Qt::Key_Escape);
        else
            cDialog.close();
        EXPECT_EQ(cDialog.result(), QDialog::Rejected);
        EXPECT_FALSE(cDialog.isVisible());
        // The fields still hold what the constructor gave them, since only OK copies the controls.
        EXPECT_EQ(cDialog.m_eMatchMode, 0);
        EXPECT_FLOAT_EQ(cDialog.m_fTolerance, 0.001f);
        EXPECT_TRUE(cDialog.m_bDeltaToBase);
    }
}

TEST(ImportOptions, AToleranceThatIsNoNumberOfZeroOrMoreRefusesOk)
{
    kalvex::test::GuiApplication();
    kalvex::test::RecordingPresenter cPresenter;
    GUI::ImportOptions cDialog(nullptr, false);
    cDialog.show();
    auto *pTolerance = Child<QLineEdit>(cDialog, "tolerance");
    auto *pOk = Child<QPushButton>(cDialog, "OK");
    // Typed: the validator lets no minus sign and no letter in; set from elsewhere, OK refuses.
    Retype(*pTolerance, "-1");
    // The minus sign is dropped and typing goes on, so "-1" leaves "1" and not an empty field.
    EXPECT_EQ(pTolerance->text(), "1");
    // Each text fails in its own way: nothing entered, no number, a negative number, and one too
    // large for a double, which ends near 1.8e308.
    for (const char *pText : {"", "abc", "-0.5", "1e999"})
    {
        SCOPED_TRACE(pText);
        cPresenter.m_aTexts.clear();
        pTolerance->setText(QString::fromLatin1(pText));
        QTest::mouseClick(pOk, Qt::LeftButton);
        EXPECT_EQ(cPresenter.m_aTexts, QStringList{"The tolerance must be a number of 0 or more."});
        EXPECT_TRUE(cDialog.isVisible());
        EXPECT_NE(cDialog.result(), QDialog::Accepted);
        // A refused OK writes nothing: the field keeps its starting value instead of a partly read
        // one.
        EXPECT_FLOAT_EQ(cDialog.m_fTolerance, 0.001f);
    }
    // 0 is a tolerance: exact matches only.
    pTolerance->setText("0");
    // The lower bound itself is valid, so the check has to refuse only values below 0.
    QTest::mouseClick(pOk, Qt::LeftButton);
    EXPECT_EQ(cDialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(cDialog.m_fTolerance, 0.0f);
}

// Goes through all four combinations of the two constructor flags, and takes each dialog through
// Cancel first and OK afterwards.
TEST(ExportOptions, BoxesFollowTheCallerAndOkCopiesThem)
{
    kalvex::test::GuiApplication();
    const struct
    {
        bool m_bSeparateEnabled;
        bool m_bUVsAvailable;
        // Set only in a case whose "separate" box is enabled, because a disabled box ignores the
        // click.
        bool m_bTickSeparate;
    } aCases[] = {{false, true, false}, {false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto &c : aCases)
    {
        // The message writes each bool as a word, so the third case is traced as "truefalse".
        SCOPED_TRACE(testing::Message() << c.m_bSeparateEnabled << c.m_bUVsAvailable);
        GUI::ExportOptions cDialog(nullptr, c.m_bSeparateEnabled, c.m_bUVsAvailable);
        cDialog.show();
        EXPECT_EQ(cDialog.windowTitle(), "Export Options");
        EXPECT_EQ(cDialog.minimumSize(), QSize(160, 120));
        EXPECT_EQ(cDialog.maximumSize(), QSize(160, 120));
        auto *pUVs = Child<QCheckBox>(cDialog, "uvs");
        auto *pSeparate = Child<QCheckBox>(cDialog, "separate");
        ASSERT_TRUE(pUVs && pSeparate);
        EXPECT_EQ(pUVs->text(), "Export UVs");
        EXPECT_EQ(pSeparate->text(), "Separate Files");
        EXPECT_EQ(pUVs->isEnabled(), c.m_bUVsAvailable);
        // The UV box starts ticked exactly when UVs are available, while the other box starts
        // clear even when it is enabled.
        EXPECT_EQ(pUVs->isChecked(), c.m_bUVsAvailable);
        EXPECT_EQ(pSeparate->isEnabled(), c.m_bSeparateEnabled);
        EXPECT_FALSE(pSeparate->isChecked());
        if (c.m_bTickSeparate)
            QTest::mouseClick(pSeparate, Qt::LeftButton);
        // Cancel leaves the fields false; OK copies the boxes.
        QTest::mouseClick(Child<QPushButton>(cDialog, "Cancel"), Qt::LeftButton);
        EXPECT_EQ(cDialog.result(), QDialog::Rejected);
        EXPECT_FALSE(cDialog.m_bExportUVs || cDialog.m_bSeparateFiles);
        // Cancel has hidden the dialog without resetting the boxes, so OK on the same object now
        // copies the values that Cancel held back. In the third case that gives false for the UVs
        // and true for separate files.
        QTest::mouseClick(Child<QPushButton>(cDialog, "OK"), Qt::LeftButton);
        EXPECT_EQ(cDialog.result(), QDialog::Accepted);
        EXPECT_EQ(cDialog.m_bExportUVs, c.m_bUVsAvailable);
        EXPECT_EQ(cDialog.m_bSeparateFiles, c.m_bTickSeparate);
    }
}
