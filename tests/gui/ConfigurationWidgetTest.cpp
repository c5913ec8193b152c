/*
 * Exercises the editor rows through which a stamp and a mirror configuration are changed. An edit
 * travels from a Qt control into the attribute's value and from there to the owner's change count,
 * while the editor interface records what it was told about. A value set from outside travels the
 * other way, into the controls, without being counted or reported as an edit of the row. The rows
 * work on the attribute's address, so the attribute is declared before its row and outlives it.
 */
#include "AttributeInstance.h"
#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"
#include "gui/dialogs/AttributeStampConfigurationWidget.h"
#include "objectmodel/InterfaceServices.h"
#include "support/ServiceFixture.h"

#include "EditorInterface.h"
#include "GuiApplication.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;


TEST(ConfigurationWidgets, EditorsAreBoundToTheirAttribute)
{
    GuiApplication();
    ServiceFixture cServices;
    Node cOwner;
    QWidget cParent;
    AttributeInstance<StampConfiguration> cStamp(&cOwner, QStringLiteral("stampcfg"));
    AttributeInstance<MirrorConfiguration> cMirror(&cOwner, QStringLiteral("mirrorcfg"));

    // The row has both a unique_ptr and a Qt parent. It is declared after cParent and therefore
    // destroyed first, which takes it out of the parent's child list, so cParent does not delete
    // it a second time.
    std::unique_ptr<AttributeWidget> pStampRow(cStamp.CreateEditorWidget(&cParent, 7));
    auto *pStampEditor = dynamic_cast<AttributeStampConfigurationWidget *>(pStampRow.get());
    ASSERT_NE(pStampEditor, nullptr);
    EXPECT_EQ(pStampEditor->StampAttribute(), &cStamp);
    EXPECT_EQ(pStampEditor->EditedAttribute(), &cStamp);
    EXPECT_EQ(pStampEditor->Index(), 7);
    EXPECT_EQ(pStampEditor->parentWidget(), &cParent);

    std::unique_ptr<AttributeWidget> pMirrorRow(cMirror.CreateEditorWidget(&cParent, 3));
    auto *pMirrorEditor = dynamic_cast<AttributeMirrorConfigurationWidget *>(pMirrorRow.get());
    ASSERT_NE(pMirrorEditor, nullptr);
    EXPECT_EQ(pMirrorEditor->MirrorAttribute(), &cMirror);
    EXPECT_EQ(pMirrorEditor->Index(), 3);
    EXPECT_EQ(pMirrorEditor->parentWidget(), &cParent);
}

TEST(ConfigurationWidgets, StampRowWritesTheWholeConfiguration)
{
    GuiApplication();
    ServiceFixture cServices;
    EditorInterface cInterface;
    CountingOwner cOwner;
    StampConfiguration cStart;
    cStart.m_sFileName = QStringLiteral("stamp.png");
    cStart.m_bThirdFlag = true;
    cStart.m_fRotation = 0.5f;
    cStart.m_fScaleJitter = 0.25f;
    AttributeInstance<StampConfiguration> cStamp(&cOwner, QStringLiteral("stampcfg"), cStart);
    AttributeStampConfigurationWidget cRow(nullptr, 0, &cStamp);
    auto fSlider = [&](const char *pName) { return cRow.findChild<QSlider *>(QLatin1String(pName)); };

    // The sliders count in hundredths: the 0.25 from cStart shows as 25. The next two values come
    // from fields that cStart left as constructed.
    EXPECT_EQ(fSlider("ScaleJitter")->value(), 25);
    EXPECT_EQ(fSlider("RotateJitter")->value(), 35);
    EXPECT_EQ(fSlider("PositionXJitter")->value(), 40);
    EXPECT_TRUE(cRow.findChild<QToolButton *>(QStringLiteral("OrientToStroke"))->isChecked());
    EXPECT_FALSE(cRow.MainGroup()->isChecked());
    // Filling the controls from the attribute must not count as editing it.
    EXPECT_EQ(cOwner.m_iChanges, 0);

    cRow.MainGroup()->setChecked(true);
    EXPECT_TRUE(cStamp.Value().m_bEnabled);
    EXPECT_EQ(cInterface.m_aStampInUse, std::vector<bool>{true});
    cRow.findChild<QCheckBox *>(QStringLiteral("FlipRandomizeY"))->setChecked(true);
    fSlider("StrengthJitter")->setValue(60);
    const StampConfiguration &cNow = cStamp.Value();
    EXPECT_TRUE(cNow.m_bFlipRandomizeY);
    EXPECT_FLOAT_EQ(cNow.m_fStrengthJitter, 0.6f);
    // Fields without a control come through unchanged.
    EXPECT_EQ(cNow.m_sFileName, QStringLiteral("stamp.png"));
    EXPECT_TRUE(cNow.m_bThirdFlag);
    EXPECT_FLOAT_EQ(cNow.m_fRotation, 0.5f);
    EXPECT_FLOAT_EQ(cNow.m_fScaleJitter, 0.25f);
    // One change for each of the three edits above: the group, the check box and the slider.
    EXPECT_EQ(cOwner.m_iChanges, 3);

    cRow.findChild<QToolButton *>(QStringLiteral("RotateStamp"))->click();
    // The click adds to the rotation already there, 0.5 + 1.570795 = 2.070795, rather than
    // replacing it.
    EXPECT_FLOAT_EQ(cStamp.Value().m_fRotation, 0.5f + 1.570795f);
    EXPECT_EQ(cInterface.m_aStampInUse.size(), 3u);

    // A change from elsewhere shows without being written back.
    StampConfiguration cOther;
    cOther.m_bRandomize = true;
    cOther.m_fPositionYJitter = 0.07f;
    // The owner's count stood at 4 after the click. A silent set leaves it there, so the controls
    // are brought up to date by the explicit Update(), which must not write back either.
    cStamp.SetValue(cOther, Attribute::tfSilent);
    cRow.Update();
    EXPECT_TRUE(cRow.findChild<QGroupBox *>(QStringLiteral("Randomize"))->isChecked());
    EXPECT_EQ(fSlider("PositionYJitter")->value(), 7);
    EXPECT_FALSE(cRow.MainGroup()->isChecked());
    EXPECT_EQ(cOwner.m_iChanges, 4);
    EXPECT_EQ(cInterface.m_aStampInUse.size(), 3u);
}

TEST(ConfigurationWidgets, MirrorRowSetsModesAndShowsAxes)
{
    GuiApplication();
    ServiceFixture cServices;
    EditorInterface cInterface;
    CountingOwner cOwner;
    MirrorConfiguration cStart;
    cStart.SetMirrorMode(2);
    AttributeInstance<MirrorConfiguration> cMirror(&cOwner, QStringLiteral("mirrorcfg"), cStart);
    AttributeMirrorConfigurationWidget cRow(nullptr, 0, &cMirror);
    MirrorComboBox *pCombo = cRow.ComboBox();
    EXPECT_EQ(pCombo->count(), 8);
    EXPECT_EQ(pCombo->currentIndex(), 2);
    EXPECT_EQ(pCombo->minimumHeight(), 18);
    EXPECT_EQ(pCombo->maximumHeight(), 18);
    EXPECT_EQ(cRow.minimumHeight(), 24);

    // Highlighting an entry is a preview: the axes of mode 5 are reported and the scene is redrawn
    // once, but the attribute keeps mode 2 and the owner sees no change.
    emit pCombo->highlighted(5);
    EXPECT_EQ(cInterface.m_aAxes, std::vector<int>{5});
    EXPECT_EQ(cServices.m_cScene.m_aRedrawModes.size(), 1u);
    EXPECT_EQ(cOwner.m_iChanges, 0);

    // Choosing an entry does write the mode. It also reports 0 after the previewed 5 and asks for
    // a second redraw.
    pCombo->setCurrentIndex(7);
    EXPECT_EQ(cMirror.Value().MirrorMode(), 7);
    EXPECT_EQ(cMirror.Value().m_iPlaneCount, -1);
    EXPECT_EQ(cOwner.m_iChanges, 1);
    EXPECT_EQ(cInterface.m_aAxes, (std::vector<int>{5, 0}));
    EXPECT_EQ(cServices.m_cScene.m_aRedrawModes.size(), 2u);

    MirrorConfiguration cOther;
    cOther.SetMirrorMode(4);
    // With flags 0 instead of tfSilent the combo box follows without a call to Update(). The axes
    // list keeps its two entries, so following a value is not mistaken for a choice by the user.
    cMirror.SetValue(cOther, 0);
    EXPECT_EQ(pCombo->currentIndex(), 4);
    EXPECT_EQ(cInterface.m_aAxes.size(), 2u);
}
