#pragma once
/// \file AttributeEditbox.h
/// The generic one-line text editor of an attribute.

#include "AttributeWidget.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace kalvex {

/// Shows the attribute's localised text (`AsString(2)`) in a line edit of the row's height and,
/// when editing ends with a different text, reads it back (`SetFromString(text, 2)`), announces
/// the change and updates the targets. A name beginning with "!" shows the text read-only in a
/// label instead, and the row is 18 high; an attribute of the generic type (atNone) hides the
/// line edit. Thread-safety: GUI thread only.
class AttributeEditbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeEditbox(QWidget *pParent, int iWidth, Attribute *pAttribute);

    QLineEdit *LineEdit() const { return const_cast<QLineEdit *>(&m_cEdit); }
    /// The read-only form's text.
    QLabel *ReadOnlyLabel() const { return const_cast<QLabel *>(&m_cReadOnly); }
    /// Whether the name asked for the read-only form.
    bool ReadOnly() const { return m_bReadOnly; }

    void Update() override;

public slots:
    void OnChange();

protected:
    QLineEdit m_cEdit;
    QLabel m_cReadOnly;

private:
    bool m_bReadOnly = false;
};

} // namespace kalvex
