#include "AttributeInstance.h"
#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"
#include "gui/dialogs/AttributeStampConfigurationWidget.h"
#include "objectmodel/InterfaceServices.h"
#include "support/ServiceFixture.h"

#include "GuiApplication.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Records the stamp flags and mirror axes the rows hand to the interface.
class EditorInterface : public detail::InterfaceServices
{
public:
    EditorInterface() : m_pPrevious(Install(this)) {}
    ~EditorInterface() override { Install(m_pPrevious); }
    void SetStampInUse(bool bInUse) override { m_aStampInUse.push_back(bInUse); }
    void ShowMirrorAxis(int iMode) override { m_aAxes.push_back(iMode); }

    std::vector<bool> m_aStampInUse;
    std::vector<int> m_aAxes;

private:
    InterfaceServices *m_pPrevious;
};

/// Counts the announced changes of the attributes it owns.
struct CountingOwner : Node
{
    void OnNodeEvent(const Attribute &, NodeEventType eType) override { m_iChanges += eType == etValueChanged; }
    int m_iChanges = 0;
};

} // namespace

TEST(ConfigurationWidgets, EditorsAreBoundToTheirAttribute)
{
    GuiApplication();
    ServiceFixture cServices;
    Node cOwner;
    QWidget cParent;
    AttributeInstance<StampConfiguration> cStamp(&cOwner, QStringLiteral("stampcfg"));
    AttributeInstance<MirrorConfiguration> cMirror(&cOwner, QStringLiteral("mirrorcfg"));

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

    EXPECT_EQ(cRow.JitterSlider(0)->value(), 25);
    EXPECT_EQ(cRow.JitterSlider(1)->value(), 35);
    EXPECT_EQ(cRow.JitterSlider(2)->value(), 40);
    EXPECT_TRUE(cRow.OrientBox()->isChecked());
    EXPECT_FALSE(cRow.UseBox()->isChecked());
    EXPECT_EQ(cOwner.m_iChanges, 0);

    cRow.UseBox()->setChecked(true);
    EXPECT_TRUE(cStamp.Value().m_bEnabled);
    EXPECT_EQ(cInterface.m_aStampInUse, std::vector<bool>{true});
    cRow.FlipRandomizeYBox()->setChecked(true);
    cRow.JitterSlider(4)->setValue(60);
    const StampConfiguration &cNow = cStamp.Value();
    EXPECT_TRUE(cNow.m_bFlipRandomizeY);
    EXPECT_FLOAT_EQ(cNow.m_fStrengthJitter, 0.6f);
    // Fields without a control come through unchanged.
    EXPECT_EQ(cNow.m_sFileName, QStringLiteral("stamp.png"));
    EXPECT_TRUE(cNow.m_bThirdFlag);
    EXPECT_FLOAT_EQ(cNow.m_fRotation, 0.5f);
    EXPECT_FLOAT_EQ(cNow.m_fScaleJitter, 0.25f);
    EXPECT_EQ(cOwner.m_iChanges, 3);

    cRow.RotateButton()->click();
    EXPECT_FLOAT_EQ(cStamp.Value().m_fRotation, 0.5f + 1.570795f);
    EXPECT_EQ(cInterface.m_aStampInUse.size(), 4u);

    // A change from elsewhere shows without being written back.
    StampConfiguration cOther;
    cOther.m_bRandomize = true;
    cOther.m_fPositionYJitter = 0.07f;
    cStamp.SetValue(cOther, Attribute::tfSilent);
    cRow.Update();
    EXPECT_TRUE(cRow.RandomizeBox()->isChecked());
    EXPECT_EQ(cRow.JitterSlider(3)->value(), 7);
    EXPECT_FALSE(cRow.UseBox()->isChecked());
    EXPECT_EQ(cOwner.m_iChanges, 4);
    EXPECT_EQ(cInterface.m_aStampInUse.size(), 4u);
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
    QComboBox *pCombo = cRow.ComboBox();
    EXPECT_EQ(pCombo->count(), 8);
    EXPECT_EQ(pCombo->currentIndex(), 2);
    EXPECT_EQ(pCombo->minimumHeight(), 18);
    EXPECT_EQ(pCombo->maximumHeight(), 18);
    EXPECT_EQ(cRow.minimumHeight(), 24);

    emit pCombo->highlighted(5);
    EXPECT_EQ(cInterface.m_aAxes, std::vector<int>{5});
    EXPECT_EQ(cServices.m_cScene.m_aRedrawModes.size(), 1u);
    EXPECT_EQ(cOwner.m_iChanges, 0);

    pCombo->setCurrentIndex(7);
    emit pCombo->activated(7);
    EXPECT_EQ(cMirror.Value().MirrorMode(), 7);
    EXPECT_EQ(cMirror.Value().m_iPlaneCount, -1);
    EXPECT_EQ(cOwner.m_iChanges, 1);
    EXPECT_EQ(cInterface.m_aAxes, (std::vector<int>{5, -1}));
    EXPECT_EQ(cServices.m_cScene.m_aRedrawModes.size(), 2u);

    MirrorConfiguration cOther;
    cOther.SetMirrorMode(4);
    cMirror.SetValue(cOther, 0);
    EXPECT_EQ(pCombo->currentIndex(), 4);
    EXPECT_EQ(cInterface.m_aAxes.size(), 2u);
}
