#pragma once
/// \file AttributeCheckbox.h
/// The editor of a boolean attribute: a check box without text.

#include "AttributeWidget.h"

#include <QtWidgets/QCheckBox>

namespace kalvex {

template <class T> class AttributeInstance;

/// A state change of the check box stores `state == Qt::Checked` with a change event; values
/// set from code are shown under the update guard. Thread-safety: GUI thread only.
class AttributeCheckbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeCheckbox(QWidget *pParent, int iWidth, AttributeInstance<bool> *pAttribute);

    QCheckBox *CheckBox() const { return const_cast<QCheckBox *>(&m_cCheckBox); }

    void Update() override;

public slots:
    void OnChange(int iState);

private:
    bool m_bUpdating = false;
    QCheckBox m_cCheckBox;
};

} // namespace kalvex
