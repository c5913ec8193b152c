#pragma once
// The generic one-line text editor of an attribute.

#include "AttributeWidget.h"

class QLineEdit;

namespace kalvex {

/// Shows the attribute's localised text and, when editing ends with a different text, reads
/// it back, announces the change and updates the targets. Attributes without a value type
/// (type code atNone) get no text field.
class AttributeEditbox : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeEditbox(QWidget *pParent, int iWidth, Attribute &cAttribute);

    QLineEdit *LineEdit() const { return m_pEdit; }

protected:
    void Refresh() override;

private slots:
    void OnEditingFinished();

private:
    QLineEdit *m_pEdit = nullptr;
};

} // namespace kalvex
