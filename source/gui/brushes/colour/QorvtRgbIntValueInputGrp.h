#pragma once
// Red, green and blue typed or slid from 0 to 255 (a value v stands for v / 255): three integer
// value groups in a form with gradients that follow the colour. A value above 255 widens its
// row's range; the gradients use it clamped. Emitted colours have alpha 1.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtColorIntValueGrp;

class QorvtRgbIntValueInputGrp : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtRgbIntValueInputGrp(QWidget *pParent = nullptr);

    /// A component in 0..255 steps: floor(component × 255 + 0.5), not clamped.
    static int ToByteValue(float fComponent);

signals:
    void colorChanged(const QorvtColor &cColor);
    void interactiveEdit(const QorvtColor &cColor);

public slots:
    void newColor(const QorvtColor &cColor);
    /// Resets the rows' ranges to 0..255 first.
    void setInitialColor(const QorvtColor &cColor);

private slots:
    void colorGroupChanged();
    void colorGroupChanged(int);
    void interactiveColorGroupChanged(int);

private:
    QorvtColor Current() const;
    void UpdateGradients();

    QorvtColorIntValueGrp *m_aGroups[3];
};
