#pragma once
// The one place where the attribute editor asks an attribute for its row.

class QWidget;

namespace kalvex {
class AttributeWidget;
struct Attribute;
} // namespace kalvex

namespace GUI {

/// The attribute's own editor row (`Attribute::CreateEditorWidget`) in the parent, its value
/// area iWidth wide; null when the attribute has none.
kalvex::AttributeWidget *CreateAttributeRow(kalvex::Attribute &cAttribute, QWidget *pParent, int iWidth);

} // namespace GUI
