/*
 * Builds a form layout with one row per label and widget, in the order given; it is returned
 * without a parent, so the caller has to place it.
 */
#include "gui/brushes/colour/ColourForm.h"

#include <QtWidgets/QFormLayout>

QFormLayout *ColourForm(std::initializer_list<std::pair<QString, QWidget *>> aRows, int iSpacing)
{
    auto *pForm = new QFormLayout;
    pForm->setFormAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pForm->setLabelAlignment(Qt::AlignLeft);
    pForm->setSpacing(iSpacing);
    pForm->setContentsMargins(0, 0, 0, 0);
    for (const auto &[sLabel, pWidget] : aRows)
        pForm->addRow(sLabel, pWidget);
    return pForm;
}
