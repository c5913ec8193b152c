#pragma once
// A swatch of the classic chooser: a label painted in its colour. A plain swatch follows the
// colours sent to it; a clickable one keeps its colour (only taking a new channel choice) and
// sends it back when pressed.

#include "gui/brushes/colour/Colour.h"

#include <QtWidgets/QLabel>

class ColourLabel : public QLabel
{
    Q_OBJECT

public:
    ColourLabel(QWidget *pParent, const Colour &c, bool bClickable);

    Colour colour() const { return m_cColour; }
    const bool clickable;

public slots:
    void setC(Colour c);

signals:
    void newC(Colour c);

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;

private:
    Colour m_cColour;
};
