#pragma once
// A spin box whose value is a float with a fixed count of decimals.

#include <QtWidgets/QSpinBox>

namespace GUI {

/// Qt's spin box holds integers; this one keeps the integer trunc(10^d·v) for the float v
/// and writes it with d digits after the point ("12.34" for 1234 with 2 decimals, "-0.05"
/// for −5). `valueChanged(float)` follows every change of the integer value.
/// Thread-safety: GUI thread only.
class FloatSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit FloatSpinBox(int iDecimals, QWidget *pParent = nullptr, const QString &sName = QString());

    float Value() const;
    int Decimals() const { return m_iDecimals; }

    /// The text of an integer value with the decimals, and the integer a text reads as
    /// (truncated; `pOk` says false for text that is no number).
    static QString Text(int iValue, int iDecimals);
    static int FromText(const QString &sText, int iDecimals, bool *pOk = nullptr);

public slots:
    void setValue(float fValue);
    /// Leaves the field: the main window takes the keyboard focus.
    void OnEnter();

signals:
    void valueChanged(float fValue);

protected:
    QString textFromValue(int iValue) const override;
    int valueFromText(const QString &sText) const override;
    QValidator::State validate(QString &sText, int &iPosition) const override;

private:
    int m_iDecimals;
};

} // namespace GUI
