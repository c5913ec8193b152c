#pragma once
// The classic chooser's precision selector: 8, 16 or 32 bits per channel. Choosing an entry
// sends the held colour with that precision; a colour arriving in another precision selects
// its entry without sending anything.

#include "gui/brushes/colour/Colour.h"

#include <QtWidgets/QComboBox>

class ModeComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ModeComboBox(QWidget *pParent = nullptr);

public slots:
    void setC(Colour c);
    void modeChanged(int m);

signals:
    void newC(Colour c);

private:
    Colour m_cColour;
};
