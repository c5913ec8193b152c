// A chooser field that checks its text by hand.
#include "gui/brushes/colour/ColourLineEdit.h"

#include <QtGui/QValidator>

ColourLineEdit::ColourLineEdit(QWidget *pParent) : QLineEdit(pParent) {}

bool ColourLineEdit::textAcceptable() const
{
    if (!formatValidator)
        return false;
    QString sText = text();
    int iPos = 0;
    return formatValidator->validate(sText, iPos) == QValidator::Acceptable;
}
