/*
 * Extends a float attribute's edit box by a button that writes −1.0 into the attribute, which the
 * ray caster's change handler then replaces by a guessed search distance.
 */
#include "RayRangeWidget.h"

#include "AttributeInstance.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace kalvex {

RayRangeWidget::RayRangeWidget(QWidget *pParent, int iWidth, Attribute *pAttribute) : AttributeEditbox(pParent, iWidth, pAttribute)
{
    m_pButton = new QPushButton(QCoreApplication::translate("RayRangeWidget", "Best Guess"), this);
    m_pButton->setToolTip(QCoreApplication::translate(
        "RayRangeWidget", "<body>Set the Search Distance to a good first guess based on the bounding boxes of the "
                          "objects.<p>Note: This may not provide a good guess if the source and target surfaces are too "
                          "far apart.</body>"));
    m_pValueLayout->addWidget(m_pButton);
    connect(m_pButton, &QPushButton::released, this, &RayRangeWidget::BestGuess);
}

void RayRangeWidget::BestGuess()
{
    // The attribute is asked for at each release, as it may have gone since; one of another type
    // fails the cast and is left alone.
    if (auto *pRange = dynamic_cast<AttributeInstance<float> *>(EditedAttribute()))
        pRange->SetValue(-1.0f, 0);
}

} // namespace kalvex
