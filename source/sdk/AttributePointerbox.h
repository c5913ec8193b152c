#pragma once
/// \file AttributePointerbox.h
/// The editor of a node reference: a choice list of the nodes it may refer to.

#include "AttributeWidget.h"

#include <QtWidgets/QComboBox>

namespace kalvex {

class ClassDesc;

/// A combo box of every live node of the given class that the attribute accepts
/// (`Attribute::ValidatePointerValue`), each shown by its name for that class with its node
/// identifier as item data; the attribute's null text comes first, without data, when the
/// reference may be empty or is empty now. Choosing an entry re-points the attribute with a
/// change event; `Update` selects the entry of the current value.
/// Thread-safety: GUI thread only.
class AttributePointerbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributePointerbox(QWidget *pParent, int iWidth, Attribute *pAttribute, const ClassDesc *pClass);

    QComboBox *ComboBox() const { return const_cast<QComboBox *>(&m_cCombo); }
    /// Selects the entry of the referenced node (none when it is not listed); an empty
    /// reference gets the null entry first, inserted when missing.
    void Update() override;

public slots:
    void OnChange(int iIndex);

protected:
    /// The text of the empty entry: the reference's null text.
    QString NullEntryText() const;
    /// Whether the list starts with the empty entry: the reference may be empty or is.
    bool WantsNullEntry() const;
    /// Clears the list and, when wanted, puts the empty entry first.
    void StartList();

    bool m_bUpdating = false;
    bool m_bHasEmptyEntry = false;
    QComboBox m_cCombo;
    const ClassDesc *m_pClass = nullptr;
};

} // namespace kalvex
