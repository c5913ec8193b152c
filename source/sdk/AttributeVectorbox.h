#pragma once
/// \file AttributeVectorbox.h
/// The editor of a vector attribute: three number fields.

#include "AttributeWidget.h"
#include "Vector.h"

#include <QtWidgets/QLineEdit>

namespace kalvex {

template <class T> class AttributeInstance;

/// Fields x, y and z, each with three decimals in the locale's notation and at least as wide as
/// "00000.000". Finishing an edit in any field stores all three with one `SetValue(v, 0)`; a
/// field that reads as no number keeps its component (and shows it again).
/// Thread-safety: GUI thread only.
class AttributeVectorbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeVectorbox(QWidget *pParent, int iWidth, AttributeInstance<Vector> *pAttribute);

    QLineEdit *Field(int iComponent) const { return const_cast<QLineEdit *>(&m_aFields[iComponent]); }

    void Update() override;

public slots:
    void OnChange();

private:
    QLineEdit m_aFields[3];
};

} // namespace kalvex
