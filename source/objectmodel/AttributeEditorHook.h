#pragma once
// The generic one-line editor that `Attribute::CreateEditorWidget` offers, and the editors of
// event gates (a push button), enumerations and node references (combo boxes), are widgets
// of the GUI folder:
// the registration file installs their factories while the library loads. Until then an
// attribute offers no editor (null), and a gate or enumeration the generic one.
// Thread-safety: set once while the library loads; widgets are made on the GUI thread.

class QWidget;

namespace kalvex {
struct Attribute;
class AttributeWidget;
class ClassDesc;
} // namespace kalvex

namespace kalvex::detail {

using AttributeEditorFactory = AttributeWidget *(*)(QWidget *pParent, int iWidth, Attribute &cAttribute);
void SetGenericAttributeEditor(AttributeEditorFactory pFactory);
/// The factories receive an `EventGate` and an `AttributeEnumeration` respectively.
void SetGateAttributeEditor(AttributeEditorFactory pFactory);
void SetEnumerationAttributeEditor(AttributeEditorFactory pFactory);
/// The editor of a node reference, listing the nodes of the class; until it is installed a
/// reference offers none.
using PointerEditorFactory = AttributeWidget *(*)(QWidget *pParent, int iWidth, Attribute &cAttribute,
                                                  const ClassDesc *pClass);
void SetPointerAttributeEditor(PointerEditorFactory pFactory);

} // namespace kalvex::detail
