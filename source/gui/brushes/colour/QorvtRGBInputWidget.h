#pragma once
// The RGB page of the colour pickers: the 0..1 and the 0..255 groups on two pages, chosen with
// the "Range:" box. Both pages always show the same colour.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QComboBox;
class QorvtRgbFloatValueInputGrp;
class QorvtRgbIntValueInputGrp;

class QorvtRGBInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtRGBInputWidget(QWidget *pParent = nullptr);

signals:
    void colorChanged(const QorvtColor &cColor);
    void interactiveEdit(const QorvtColor &cColor);

public slots:
    void newColor(const QorvtColor &cColor);
    void setInitialColor(const QorvtColor &cColor);

private:
    QorvtRgbFloatValueInputGrp *m_pFloat;
    QorvtRgbIntValueInputGrp *m_pInteger;
    QComboBox *m_pRange;
};
