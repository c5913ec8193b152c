#pragma once
// Red, green and blue typed or slid from 0 to 1: three floating-point value groups in a form,
// each slider showing the colours its channel can make with the other two. A value above 1
// widens its row's range. Emitted colours have alpha 1; newColor and setInitialColor only show.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtColorFloatValueGrp;

class QorvtRgbFloatValueInputGrp : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtRgbFloatValueInputGrp(QWidget *pParent = nullptr);

signals:
    void colorChanged(const QorvtColor &cColor);
    void interactiveEdit(const QorvtColor &cColor);

public slots:
    void newColor(const QorvtColor &cColor);
    /// Resets the rows' ranges to 0..1 first.
    void setInitialColor(const QorvtColor &cColor);

private slots:
    void colorGroupChanged(double);
    void interactiveColorGroupChanged(double);

private:
    QorvtColor Current() const;
    void UpdateGradients();

    QorvtColorFloatValueGrp *m_aGroups[3];
};
