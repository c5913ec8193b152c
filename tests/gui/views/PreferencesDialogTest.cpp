/*
 * Creates the preferences window through its registered kind name, checks its node, size and
 * button row, then clicks OK and follows the window to its deletion. The kinds must be registered
 * before CreateDialog is asked for one by name.
 */
#include "SceneViewFixture.h"

#include "HelpRowCheck.h"
#include "Kernel.h"
#include "Preferences.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/PreferencesDialog.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// The kind's row makes the window: the preferences' floating panel with a row of Help and
// OK under it, 445 × 540 and no smaller; OK closes and ends it.
TEST(PreferencesDialog, TheRowMakesThePreferencesPanelWithHelpAndOk)
{
    KALVEX_REQUIRE_VIEW();
    InitializeViewPlugins();
    GUI::RegisterDialogKinds();
    QWidget cMainWindow;
    // The QPointer becomes null when the window is destroyed, which the last check relies on.
    QPointer<QWidget> pWindow = GUI::CreateDialog(QStringLiteral("PreferencesDialog"), &cMainWindow, QStringLiteral("Preferences"));
    auto *pDialog = qobject_cast<GUI::PreferencesDialog *>(pWindow.data());
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->ShownNode(), static_cast<Node *>(Kernel()->Preferences()));
    EXPECT_FALSE(pDialog->isModal());
    EXPECT_TRUE(pDialog->isVisible());
    EXPECT_EQ(pDialog->size(), QSize(445, 540));
    EXPECT_EQ(pDialog->minimumSize(), QSize(445, 540));
    EXPECT_EQ(pDialog->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(pDialog->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    // Both requested sides are below the minimum, so each is raised, to 445 and 540.
    pDialog->resize(300, 300);
    EXPECT_EQ(pDialog->size(), QSize(445, 540)) << "the window is never smaller";

    auto *pLayout = qobject_cast<QVBoxLayout *>(pDialog->layout());
    ASSERT_NE(pLayout, nullptr);
    // The row is taken from the end of the layout, so the check does not depend on how many items
    // the panel puts above it.
    auto *pRow = qobject_cast<QHBoxLayout *>(pLayout->itemAt(pLayout->count() - 1)->layout());
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->contentsMargins(), QMargins(10, 0, 10, 10));
    QDialogButtonBox *pButtons = ExpectHelpRow(pLayout->itemAt(pLayout->count() - 1), QStringLiteral("PreferencesHelp"), QDialogButtonBox::Ok);
    ASSERT_NE(pButtons, nullptr);

    QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // A deferred delete waits for an event loop, and none runs here, so it is delivered by hand;
    // otherwise the pointer could still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pWindow.isNull()) << "OK closes the window, which ends it";
}

} // namespace
} // namespace kalvex::test
