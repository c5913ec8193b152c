#pragma once
// A number field beside a horizontal slider, both showing one float value.

#include <QtWidgets/QWidget>

class QLineEdit;
class QSlider;

namespace GUI {

/// A field for a number with a fixed count of decimals beside a slider of at most 100
/// pixels. The slider moves in steps of the last decimal; the field takes any number, which
/// Return or leaving the field applies. Its value is a float so that callers can scale it (a
/// percentage to a factor, say). `valueChanged` reports every change of the value, whether
/// the user or `setValue` made it; callers that set values quietly block the signals.
/// Thread-safety: GUI thread only.
class TextSlider : public QWidget
{
    Q_OBJECT

public:
    explicit TextSlider(int iDecimals = 0, QWidget *pParent = nullptr, const QString &sName = QString());
    ~TextSlider() override;

    void SetRange(float fMinimum, float fMaximum);
    float Minimum() const { return m_fMinimum; }
    float Maximum() const { return m_fMaximum; }
    void SetValue(float fValue) { setValue(fValue); }
    float Value() const { return m_fValue; }
    int Decimals() const { return m_iDecimals; }

    /// While set (as after construction), a value set outside the range widens the range;
    /// while clear, the value is held inside the range (a larger value shows the maximum).
    bool m_bAdjustRange = true;

public slots:
    /// Shows the value, rounded to the decimals, in the field and on the slider; emits
    /// `valueChanged` when it changed.
    void setValue(float fValue);
    /// Applies the number in the field.
    void textChanged();

signals:
    void sliderPressed();
    void sliderReleased();
    void valueChanged(float fValue);
    void doubleClicked();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    /// The slider's whole steps per unit: 10 to the count of decimals.
    float StepsPerUnit() const;
    void ShowValue();
    void OnSliderMoved(int iPosition);

    int m_iDecimals;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 100.0f;
    float m_fValue = 0.0f;
    QLineEdit *m_pField;
    QSlider *m_pSlider;
};

} // namespace GUI
