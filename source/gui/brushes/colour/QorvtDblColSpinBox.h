#pragma once
// The floating-point spin box of a numeric value group. Its hard range (−1000 to 1000, three
// decimals) bounds typing; its soft range (0 to 1 at first) is what the group maps onto its
// slider. An edit ends in doneEditing: on Return or Enter, on every focus loss and after every
// step, never on typing alone.
// Thread-safety: GUI thread only.

#include <QtWidgets/QDoubleSpinBox>

class QorvtDblColSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit QorvtDblColSpinBox(QWidget *pParent = nullptr);

    /// The larger of the argument and the hard minimum.
    void setSoftMinimum(double d);
    /// The smaller of the argument and the hard maximum.
    void setSoftMaximum(double d);
    double softMinimum() const { return m_dSoftMinimum; }
    double softMaximum() const { return m_dSoftMaximum; }

signals:
    void doneEditing(double dValue);

public slots:
    /// Shows the soft range's point at the fraction t, without emitting anything.
    void syncValueFromSlider(double t);

public:
    /// Steps as the base does, then ends the edit.
    void stepBy(int iSteps) override;

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;
    void focusOutEvent(QFocusEvent *pEvent) override;

private:
    double m_dSoftMinimum = 0.;
    double m_dSoftMaximum = 1.;
};
