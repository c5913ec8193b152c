#pragma once
// A horizontal slider whose value is a float with a fixed count of decimals.

#include <QtWidgets/QSlider>

namespace GUI {

/// Qt's slider holds integers; this one keeps the integer 10^d·v for the float v (d the
/// decimals, conversions truncate toward zero) and remembers v itself, so that a value set
/// between two steps survives until the slider moves by a whole step or more.
/// `valueChanged(float)` follows every change of the integer value, from the user or from
/// `setValue`. A double click on the handle (after a press on the handle) makes the current
/// value the top of the range, at least one unit above the bottom.
/// Thread-safety: GUI thread only.
class FloatSlider : public QSlider
{
    Q_OBJECT

public:
    explicit FloatSlider(int iDecimals, QWidget *pParent = nullptr, const QString &sName = QString());

    /// Sets the float range and the integer range (trunc(s·low), trunc(s·high)), s the
    /// integer part of 10^d. The integer value is held inside, which may change the value.
    void SetRange(float fMinimum, float fMaximum);
    float Minimum() const { return m_fMinimum; }
    float Maximum() const { return m_fMaximum; }
    float Value() const { return m_fValue; }
    int Decimals() const { return m_iDecimals; }

    /// 10^d in float (inverted for negative d).
    static float Scale(int iDecimals);

public slots:
    /// Keeps the value and moves to its step; a value that is not finite is ignored.
    void setValue(float fValue);

signals:
    void valueChanged(float fValue);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    void sliderChange(SliderChange eChange) override;

private:
    int m_iDecimals;
    float m_fValue = 0.0f;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 1.0f;
    int m_iLastControl = 0;
    bool m_bDoubleClickArmed = true;
};

} // namespace GUI
