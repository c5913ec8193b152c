#pragma once
// The classic chooser's field panel: hue, saturation and value, red, green and blue as numbers
// in the precision of the colour it holds, with a radio button beside each field that chooses
// the channel of the strip picker (and with it the square's two axes). Typing applies the
// triple at once when its text is acceptable; leaving a field with an unacceptable text puts
// the last valid numbers back.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/Colour.h"

#include <QtWidgets/QWidget>

class ColourLineEdit;
class QRadioButton;

class ColourDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit ColourDisplay(QWidget *pParent = nullptr);

    Colour colour() const { return m_cColour; }

public slots:
    /// Takes the colour (and its precision) without emitting anything.
    void setC(Colour c);

signals:
    void newC(Colour c);

private slots:
    void hsvChanged(QString t);
    void rgbChanged(QString t);
    void rbToggled(bool bOn);
    void doneEditing();
    void setCRgb(Colour c);
    void setCHsv(Colour c);

private:
    /// Fields and buttons in the order hue, saturation, value, red, green, blue.
    enum { H, S, V, R, G, B, Count };

    void installValidators(int iFormat);
    QString fieldText(double dComponent, int iEightBit) const;
    /// Applies the typed triple (the HSV one or the RGB one) in the current precision.
    bool applyTriple(bool bHsv, ColourLineEdit *pSender);

    Colour m_cColour;
    QRadioButton *m_aButtons[Count];
    ColourLineEdit *m_aFields[Count];
};
