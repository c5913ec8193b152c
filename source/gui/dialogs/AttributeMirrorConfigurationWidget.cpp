#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"

#include "AttributeInstance.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

namespace kalvex {

namespace {

/// The heads-up message that reads the current brush's mirroring state.
constexpr int s_iMirrorStateMessage = 10;

} // namespace

AttributeMirrorConfigurationWidget::AttributeMirrorConfigurationWidget(QWidget *pParent, int iIndex,
                                                                       AttributeInstance<MirrorConfiguration> *pAttribute)
    : AttributeWidget(pParent, iIndex, pAttribute), m_pAttribute(pAttribute), m_iIndex(iIndex), m_cList(nullptr, QString())
{
    setMinimumHeight(24);
    m_cList.setFixedHeight(18);
    m_pValueLayout->addWidget(&m_cList);
    Update();
    // Connected after the first filling, which therefore stores nothing.
    connect(&m_cList, &QComboBox::currentIndexChanged, this, &AttributeMirrorConfigurationWidget::OnChange);
    connect(&m_cList, &QComboBox::highlighted, this, &AttributeMirrorConfigurationWidget::ShowMirrorAxis);
    connect(&m_cList, &MirrorComboBox::departed, this, &AttributeMirrorConfigurationWidget::ShowMirrorAxis);
}

void AttributeMirrorConfigurationWidget::Update()
{
    if (!Validate() || !EditedAttribute())
        return;
    m_bUpdating = true;
    m_cList.clear();
    // In the order of the modes: the entry's index is the mode.
    m_cList.addItems({tr("Off"), tr("X"), tr("Y"), tr("Z"), tr("LocalX"), tr("LocalY"), tr("LocalZ"), tr("Tangent")});
    m_cList.setCurrentIndex(m_pAttribute->Value().MirrorMode());
    m_bUpdating = false;
}

void AttributeMirrorConfigurationWidget::OnChange(int)
{
    if (!Validate() || !EditedAttribute() || m_bUpdating)
        return;
    // Only the mode changes: the plane positions and further planes stay as they were.
    MirrorConfiguration cConfiguration = m_pAttribute->Value();
    cConfiguration.SetMirrorMode(m_cList.currentIndex());
    m_pAttribute->SetValue(cConfiguration, 0);
    ShowMirrorAxis(0);
    detail::InterfaceServices::Current().ShowHUDMessage(s_iMirrorStateMessage, QString(), QString(), QString());
}

void AttributeMirrorConfigurationWidget::ShowMirrorAxis(int iMode)
{
    // The interface sets the view's preview axis and refreshes the main window's menu checks.
    detail::InterfaceServices::Current().ShowMirrorAxis(iMode);
    detail::SceneServices::Current().RedrawActiveCamera(0);
}

} // namespace kalvex
