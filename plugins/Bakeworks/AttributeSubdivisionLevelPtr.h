#pragma once
// The node attribute that refers to one subdivision level of one scene geometry.

#include "AttributePointer.h"
#include "SubdivisionLevel.h"

namespace kalvex {

/// A pointer to a `SubdivisionLevel`; its own editor lists every level of every geometry.
/// Thread-safety: GUI thread only.
class AttributeSubdivisionLevelPtr : public AttributePointer<SubdivisionLevel>
{
public:
    AttributeSubdivisionLevelPtr(Node *pOwner, const QString &sID) : AttributePointer<SubdivisionLevel>(pOwner, sID) {}

    /// A new `AttributeSubdivisionLevelBox` over the levels.
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;

    /// Takes over the reference (with a change event) and the other settings of another
    /// pointer to levels.
    void TakeStateOf(const AttributePointer<SubdivisionLevel> &cOther)
    {
        SetValue(cOther.Value(), 0);
        SetNullText(cOther.NullText());
        SetNullChoice(cOther.NullChoice());
    }
};

} // namespace kalvex
