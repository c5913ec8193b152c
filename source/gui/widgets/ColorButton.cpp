#include "gui/widgets/ColorButton.h"

#include "AttributeInstance.h"
#include "Color.h"
#include "Node.h"
#include "gui/dialogs/ModalDialogRunner.h"

#include <QtWidgets/QColorDialog>

namespace GUI {

ColorButton::ColorButton(const QColor &cColor, const QString &sAttributeName, const QString &sOwnerName,
                         const QString &sClassName, QWidget *pParent)
    : QPushButton(pParent), m_cColor(cColor), m_sAttributeName(sAttributeName), m_sOwnerName(sOwnerName),
      m_sClassName(sClassName)
{
    setToolTip(sAttributeName);
    connect(this, &QPushButton::clicked, this, &ColorButton::ShowChooser);
}

void ColorButton::ShowChooser()
{
    QColorDialog cChooser(m_cColor, this);
    cChooser.setOption(QColorDialog::ShowAlphaChannel, true);
    if (RunModalDialog(cChooser) != QDialog::Accepted)
        return;
    const QColor cChosen = cChooser.currentColor();
    if (!cChosen.isValid())
        return;
    m_cColor = cChosen;
    ApplyToAttribute();
}

void ColorButton::ApplyToAttribute()
{
    kalvex::Node *pOwner = kalvex::Node::ByName(m_sClassName, m_sOwnerName);
    auto *pAttribute =
        pOwner ? dynamic_cast<kalvex::AttributeInstance<kalvex::Color> *>(pOwner->AttributeByName(m_sAttributeName)) : nullptr;
    if (!pAttribute)
        return;
    pAttribute->SetValue(kalvex::Color(float(m_cColor.redF()), float(m_cColor.greenF()), float(m_cColor.blueF()),
                                       float(m_cColor.alphaF())),
                         0);
}

} // namespace GUI
