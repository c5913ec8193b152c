#pragma once
/// \file AttributeVector4box.h
/// The editor of a four-component vector attribute: four number fields.

#include "AttributeWidget.h"
#include "Vector4.h"

#include <QtWidgets/QLineEdit>

namespace kalvex {

template <class T> class AttributeInstance;

/// As the vector box with a fourth field, and without its fixed height and field widths.
/// Thread-safety: GUI thread only.
class AttributeVector4box : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeVector4box(QWidget *pParent, int iWidth, AttributeInstance<Vector4> *pAttribute);

    QLineEdit *Field(int iComponent) const { return const_cast<QLineEdit *>(&m_aFields[iComponent]); }

    void Update() override;

public slots:
    void OnChange();

private:
    QLineEdit m_aFields[4];
};

} // namespace kalvex
