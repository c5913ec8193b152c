#pragma once
// The strength editor of a layer row: a line edit with a pop-up slider button beside it.

#include <QtWidgets/QWidget>

class PushButtonSlider;
class QLineEdit;

/// Shows a strength in percent with at most one decimal and reports every change the user
/// makes, typed or dragged, as `opacityChanged`. Typed values are kept within 0–100; a text
/// that is no number brings the shown value back and reports nothing.
/// Thread-safety: GUI thread only.
class OpacityEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)

public:
    explicit OpacityEditor(QWidget *pParent);

    /// Shows the value rounded to one decimal ("50", "37.5") and opens the slider at its
    /// nearest whole number.
    void setValue(double dValue);
    /// The value last set, after rounding to one decimal.
    double value() const { return currentValue; }

signals:
    void opacityChanged(double dValue);

public slots:
    /// A value from the slider button: shown and reported.
    void valueChanged(int iValue);
    /// The typed text: shown and reported, then the scene is told its content changed.
    void editingFinished();

private:
    QLineEdit *lineEdit;
    PushButtonSlider *sliderButton;
    double currentValue = 0.0;
};
