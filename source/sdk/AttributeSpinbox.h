#pragma once
/// \file AttributeSpinbox.h
/// The editor of an integer attribute: a spin box that pads its numbers to a digit count.

#include "AttributeWidget.h"

#include <QtWidgets/QSpinBox>

namespace kalvex {

template <class T> class AttributeInstance;

/// A spin box from −99999999 to 99999999, at most 50 wide; a change of its value stores it with
/// a change event, values set from code are shown under the update guard.
/// Thread-safety: GUI thread only.
class AttributeSpinbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// Shows numbers with at least the minimum digit count, zeros put in front of the digits
    /// (after a minus sign), which the spin box reads back.
    class SpinBox : public QSpinBox
    {
    public:
        explicit SpinBox(int iDigits) : m_iDigits(iDigits) {}
        int Digits() const { return m_iDigits; }
        QString textFromValue(int iValue) const override;

    private:
        int m_iDigits;
    };

    /// iWidth and the first number are not used; iDigits is the minimum digit count.
    AttributeSpinbox(QWidget *pParent, int iWidth, AttributeInstance<int> *pAttribute, int iUnused, int iDigits);

    SpinBox *Spin() const { return const_cast<SpinBox *>(&m_cSpin); }

    void Update() override;

public slots:
    void OnChange(int iValue);

private:
    SpinBox m_cSpin;
    bool m_bUpdating = false;
};

} // namespace kalvex
