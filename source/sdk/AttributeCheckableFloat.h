#pragma once
/// \file AttributeCheckableFloat.h
/// The attributes of a float with a switch and of a checkable float array.

#include "AttributeInstance.h"

namespace kalvex {

/// A checkable float with a label that its editor shows beside the value. Its text form is
/// "true 0.25" (state, then the value); reading it writes both fields in place.
class AttributeCheckableFloat : public AttributeInstance<CheckableFloat>
{
public:
    AttributeCheckableFloat(Node *pOwner, const QString &sID, const QString &sLabel)
        : AttributeInstance<CheckableFloat>(pOwner, sID, CheckableFloat(true, 0.0f)), m_sLabel(sLabel)
    {
    }

    const QString &Label() const { return m_sLabel; }

    QString AsString(unsigned iFlags = 0) const override;
    void SetFromString(const QString &sText, unsigned iFlags = 0) override;
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;

    using AttributeInstance<CheckableFloat>::operator=;

private:
    QString m_sLabel;
};

/// The attribute of a checkable float array; 8 bytes wide as far as connections go.
class AttributeCheckableFloatArray : public AttributeInstance<CheckableFloatArray>
{
public:
    AttributeCheckableFloatArray(Node *pOwner, const QString &sID) : AttributeInstance<CheckableFloatArray>(pOwner, sID)
    {
        m_iSize = 8;
    }

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;

    using AttributeInstance<CheckableFloatArray>::operator=;
};

} // namespace kalvex
