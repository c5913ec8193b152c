#pragma once
// A number field beside a horizontal slider, both showing one float value.

#include <QtWidgets/QWidget>

class QLineEdit;

namespace GUI {

class FloatSlider;

/// A field for a number with a fixed count of decimals beside a `FloatSlider` of at most 100
/// pixels. The slider moves in steps of the last decimal; the field takes any number, which
/// Return or leaving the field applies as one complete slider gesture (`sliderPressed`,
/// `valueChanged`, `sliderReleased`). Its value is a float so that callers can scale it (a
/// percentage to a factor, say). `valueChanged` reports every change of the slider's
/// position, whether the user or `setValue` made it; callers that set values quietly block
/// the signals.
/// Thread-safety: GUI thread only.
class TextSlider : public QWidget
{
    Q_OBJECT

public:
    explicit TextSlider(int iDecimals = 0, QWidget *pParent = nullptr, const QString &sName = QString());
    ~TextSlider() override;

    /// Forwards to the slider.
    void SetRange(float fMinimum, float fMaximum);
    float Minimum() const;
    float Maximum() const;
    void SetValue(float fValue) { setValue(fValue); }
    /// The slider's float value.
    float Value() const;
    int Decimals() const { return m_iDecimals; }

    /// While set (as after construction), a value set outside the range widens the range;
    /// while clear, the slider holds the value inside the range and a larger value shows the
    /// maximum in the field.
    bool m_bAdjustRange = true;

public slots:
    /// Applies the number in the field; text that is no number changes nothing.
    void textChanged();
    /// Shows the value, rounded to the decimals, in the field and on the slider.
    void setValue(float fValue);

signals:
    void sliderPressed();
    void sliderReleased();
    void valueChanged(float fValue);
    void doubleClicked();

private:
    int m_iDecimals;
    FloatSlider *m_pSlider;
    QLineEdit *m_pField;
    /// Set while `setValue` runs, so that the slider's answer does not come back into it.
    bool m_bInSetValue = false;
};

} // namespace GUI
