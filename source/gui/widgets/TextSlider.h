#pragma once
// A horizontal slider that shows its value as text beside it.

#include <QtWidgets/QWidget>

class QLabel;
class QSlider;

namespace GUI {

/// A slider over a range of whole steps with the current value written beside it; it reports
/// its value as a float so that callers can scale it (a percentage to a factor, say).
/// Thread-safety: GUI thread only.
class TextSlider : public QWidget
{
    Q_OBJECT

public:
    explicit TextSlider(QWidget *pParent = nullptr);
    ~TextSlider() override;

    void SetRange(float fMinimum, float fMaximum);
    float Minimum() const;
    float Maximum() const;
    /// Moves the slider (widening the range first when `m_bAdjustRange` is set); emits
    /// `valueChanged` when the value changed.
    void SetValue(float fValue);
    float Value() const;

    /// While set (as after construction), a value set outside the range widens the range.
    bool m_bAdjustRange = true;

signals:
    void valueChanged(float fValue);

private:
    QSlider *m_pSlider;
    QLabel *m_pText;
};

} // namespace GUI
