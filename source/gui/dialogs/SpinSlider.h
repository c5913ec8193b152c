#pragma once
// A float spin box beside a float slider, both showing one value.

#include <QtWidgets/QWidget>

namespace GUI {

/// The spin box "spin" (any int value, at most 45 pixels) beside the slider "slider" (at
/// most 100 pixels), both with the same decimals, each following the other. While the
/// adjust-range flag is set (as after construction), a value typed beyond the slider's
/// range widens the range.
/// Thread-safety: GUI thread only.
class SpinSlider : public QWidget
{
    Q_OBJECT

public:
    explicit SpinSlider(int iDecimals, QWidget *pParent = nullptr, const QString &sName = QString());

    /// Through the child "spin".
    void SetValue(float fValue);
    float Value() const;
    /// Through the child "slider".
    void SetRange(float fMinimum, float fMaximum);

    bool m_bAdjustRange = true;

public slots:
    /// Widens the slider's range to the value while the adjust-range flag is set.
    void SpinChange(float fValue);

signals:
    void sliderPressed();
    void sliderReleased();
    void valueChanged(float fValue);
};

} // namespace GUI
