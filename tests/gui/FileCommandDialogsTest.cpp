#include "gui/dialogs/ExportOptions.h"
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/ImportOptions.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"

#include "GuiApplication.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

namespace {

QPushButton *ButtonWithText(QWidget &cParent, const QString &sText)
{
    for (QPushButton *pButton : cParent.findChildren<QPushButton *>())
        if (pButton->text() == sText)
            return pButton;
    return nullptr;
}

QCheckBox *BoxWithText(QWidget &cParent, const QString &sText)
{
    for (QCheckBox *pBox : cParent.findChildren<QCheckBox *>())
        if (pBox->text() == sText)
            return pBox;
    return nullptr;
}

} // namespace

TEST(ScreenImageSizeDialog, ScreenSizeButtonsKeepProportionsAndTheTransparencyBoxIsOptional)
{
    kalvex::test::GuiApplication();
    GUI::ScreenImageSizeDialog cDialog(nullptr, 640, 480, "Save Screen Image", "Save Image...", "SaveScreenImageHelp", true);
    EXPECT_EQ(cDialog.windowTitle(), "Save Screen Image");
    ASSERT_NE(ButtonWithText(cDialog, "Save Image..."), nullptr);
    auto *pHelp = cDialog.findChild<kalvex::HelpButton *>();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->HelpID(), "SaveScreenImageHelp");
    EXPECT_EQ(cDialog.ImageWidth(), 640);
    EXPECT_EQ(cDialog.ImageHeight(), 480);

    ButtonWithText(cDialog, "Use 2X Screen Size")->click();
    EXPECT_EQ(cDialog.ImageWidth(), 1280);
    EXPECT_EQ(cDialog.ImageHeight(), 960);
    ButtonWithText(cDialog, "Use 4X Screen Size")->click();
    EXPECT_EQ(cDialog.ImageWidth(), 2560);
    ButtonWithText(cDialog, "Use Screen Size")->click();
    EXPECT_EQ(cDialog.ImageHeight(), 480);

    // Constrained, a new width takes the height along (4:3); unconstrained it stays.
    cDialog.findChildren<QSpinBox *>().at(0)->setValue(320);
    EXPECT_EQ(cDialog.ImageHeight(), 240);
    cDialog.SetConstrainProportions(false);
    cDialog.findChildren<QSpinBox *>().at(0)->setValue(100);
    EXPECT_EQ(cDialog.ImageHeight(), 240);

    QCheckBox *pTransparency = BoxWithText(cDialog, "Save with transparency");
    ASSERT_NE(pTransparency, nullptr);
    EXPECT_FALSE(cDialog.SaveWithTransparency());
    pTransparency->setChecked(true);
    EXPECT_TRUE(cDialog.SaveWithTransparency());

    GUI::ScreenImageSizeDialog cPlain(nullptr, 10, 10, "T", "OK", "Help", false);
    EXPECT_EQ(BoxWithText(cPlain, "Save with transparency"), nullptr);
    cPlain.SetSaveWithTransparency(true);
    EXPECT_FALSE(cPlain.SaveWithTransparency());
}

TEST(ExportOptions, BoxesFollowTheCallerAndOkStoresTheirStates)
{
    kalvex::test::GuiApplication();
    GUI::ExportOptions cWithUVs(nullptr, false, true);
    EXPECT_EQ(cWithUVs.windowTitle(), "Export Options");
    EXPECT_EQ(cWithUVs.size(), QSize(160, 120));
    EXPECT_TRUE(cWithUVs.ExportUVsBox()->isEnabled());
    EXPECT_TRUE(cWithUVs.ExportUVsBox()->isChecked());
    EXPECT_FALSE(cWithUVs.SeparateFilesBox()->isEnabled());
    // Nothing is stored before OK.
    EXPECT_FALSE(cWithUVs.ExportUVs());
    ButtonWithText(cWithUVs, "OK")->click();
    EXPECT_EQ(cWithUVs.result(), QDialog::Accepted);
    EXPECT_TRUE(cWithUVs.ExportUVs());
    EXPECT_FALSE(cWithUVs.SeparateFiles());

    GUI::ExportOptions cSeparate(nullptr, true, false);
    EXPECT_FALSE(cSeparate.ExportUVsBox()->isEnabled());
    EXPECT_FALSE(cSeparate.ExportUVsBox()->isChecked());
    cSeparate.SeparateFilesBox()->setChecked(true);
    ButtonWithText(cSeparate, "Cancel")->click();
    EXPECT_EQ(cSeparate.result(), QDialog::Rejected);
    EXPECT_FALSE(cSeparate.SeparateFiles());
}

TEST(ImportOptions, DefaultsDependOnTheUVFlag)
{
    kalvex::test::GuiApplication();
    GUI::ImportOptions cLayer(nullptr, false);
    EXPECT_EQ(cLayer.windowTitle(), "Import Options");
    EXPECT_EQ(cLayer.MatchMode(), GUI::ImportOptions::mmVertexID);
    EXPECT_FLOAT_EQ(cLayer.Tolerance(), 0.001f);
    EXPECT_TRUE(cLayer.DeltaToBaseLayer());
    cLayer.SetMatchMode(GUI::ImportOptions::mmPosition);
    EXPECT_EQ(cLayer.MatchMode(), GUI::ImportOptions::mmPosition);

    GUI::ImportOptions cUVs(nullptr, true);
    EXPECT_FALSE(cUVs.DeltaToBaseLayer());
    cUVs.SetDeltaToBaseLayer(true);
    EXPECT_FALSE(cUVs.DeltaToBaseLayer());
    cUVs.SetMatchMode(GUI::ImportOptions::mmUVPosition);
    EXPECT_EQ(cUVs.MatchMode(), GUI::ImportOptions::mmUVPosition);
    // Position matching belongs to sculpt layers only.
    cUVs.SetMatchMode(GUI::ImportOptions::mmPosition);
    EXPECT_EQ(cUVs.MatchMode(), GUI::ImportOptions::mmUVPosition);
}
