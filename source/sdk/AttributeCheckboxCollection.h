#pragma once
/// \file AttributeCheckboxCollection.h
/// The editor of a bool collection: one check box per boolean, side by side.

#include "AttributeWidget.h"

#include <QtWidgets/QCheckBox>

namespace kalvex {

class AttributeBoolCollection;

/// One check box per boolean, titled with its name (at most 32, the width of the mask). A
/// state change of any box stores the mask of the checked boxes (bit i for box i) with a
/// change event; values set from code are shown with the boxes' signals blocked.
/// Thread-safety: GUI thread only.
class AttributeCheckboxCollection : public AttributeWidget
{
    Q_OBJECT

public:
    static constexpr unsigned s_iCapacity = 32;

    /// iWidth is not used.
    AttributeCheckboxCollection(QWidget *pParent, int iWidth, AttributeBoolCollection *pAttribute);

    /// The box of boolean i, or null at or past the number of boxes.
    QCheckBox *CheckBox(unsigned iIndex) const { return iIndex < s_iCapacity ? m_aBoxes[iIndex] : nullptr; }

    void Update() override;

public slots:
    void OnChange(int iState);

private:
    QCheckBox *m_aBoxes[s_iCapacity] = {};
    QWidget m_cContainer;
};

} // namespace kalvex
