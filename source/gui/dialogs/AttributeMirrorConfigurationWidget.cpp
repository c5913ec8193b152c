#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"

#include "AttributeInstance.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

namespace kalvex {

AttributeMirrorConfigurationWidget::AttributeMirrorConfigurationWidget(QWidget *pParent, int iIndex,
                                                                       AttributeInstance<MirrorConfiguration> *pAttribute)
    : AttributeWidget(pParent, iIndex, pAttribute), m_pAttribute(pAttribute), m_iIndex(iIndex)
{
    setMinimumHeight(24);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("Mirror"));
    m_pCombo->setFixedHeight(18);
    // In the order of the modes: the entry's index is the mode.
    m_pCombo->addItems({tr("Off"), tr("X"), tr("Y"), tr("Z"), tr("Local X"), tr("Local Y"), tr("Local Z"), tr("Tangent")});
    m_pValueLayout->addWidget(m_pCombo);
    connect(m_pCombo, &QComboBox::activated, this, &AttributeMirrorConfigurationWidget::OnActivated);
    connect(m_pCombo, &QComboBox::highlighted, this, [this](int iMode) {
        m_iHighlighted = iMode;
        ShowAxis(iMode);
    });
    m_pCombo->view()->installEventFilter(this);
    Update();
}

void AttributeMirrorConfigurationWidget::Update()
{
    if (!EditedAttribute())
        return;
    const QSignalBlocker cBlock(m_pCombo);
    m_pCombo->setCurrentIndex(m_pAttribute->Value().MirrorMode());
}

bool AttributeMirrorConfigurationWidget::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pWatched == m_pCombo->view() && pEvent->type() == QEvent::Leave)
        ShowAxis(m_iHighlighted >= 0 ? m_iHighlighted : m_pCombo->currentIndex());
    return AttributeWidget::eventFilter(pWatched, pEvent);
}

void AttributeMirrorConfigurationWidget::OnActivated(int iMode)
{
    if (!EditedAttribute())
        return;
    MirrorConfiguration cConfiguration = m_pAttribute->Value();
    cConfiguration.SetMirrorMode(iMode);
    m_pAttribute->SetValue(cConfiguration, 0);
    detail::InterfaceServices::Current().ShowMirrorAxis(-1);
    detail::SceneServices::Current().RedrawActiveCamera(0);
}

void AttributeMirrorConfigurationWidget::ShowAxis(int iMode)
{
    detail::InterfaceServices::Current().ShowMirrorAxis(iMode);
    detail::SceneServices::Current().RedrawActiveCamera(0);
}

} // namespace kalvex
