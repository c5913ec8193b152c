// The precision selector of the classic chooser.
#include "gui/brushes/colour/ModeComboBox.h"

#include <QtGui/QIcon>

ModeComboBox::ModeComboBox(QWidget *pParent) : QComboBox(pParent)
{
    // The order of the entries is the format number: setC uses the format as an index and
    // modeChanged stores the index as the format.
    addItem(QIcon(), tr("True Colour - 8bit"));
    addItem(QIcon(), tr("16 bits/channel"));
    addItem(QIcon(), tr("32 bits/channel"));
    // Qt emits activated only for a user's choice, so setCurrentIndex in setC sends nothing.
    connect(this, &QComboBox::activated, this, &ModeComboBox::modeChanged);
}

void ModeComboBox::modeChanged(int m)
{
    if (m >= 0 && m <= 2)
        m_cColour.format = m;
    emit newC(m_cColour);
}

void ModeComboBox::setC(Colour c)
{
    if (c.format != m_cColour.format)
        setCurrentIndex(c.format);
    m_cColour = c;
}
