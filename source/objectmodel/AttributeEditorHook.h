#pragma once
// The generic one-line editor that `Attribute::CreateEditorWidget` offers is a widget of the
// GUI folder: the registration file installs its factory while the library loads. Until then
// an attribute offers no editor (null).
// Thread-safety: set once while the library loads; widgets are made on the GUI thread.

class QWidget;

namespace kalvex {
struct Attribute;
class AttributeWidget;
} // namespace kalvex

namespace kalvex::detail {

using AttributeEditorFactory = AttributeWidget *(*)(QWidget *pParent, int iWidth, Attribute &cAttribute);
void SetGenericAttributeEditor(AttributeEditorFactory pFactory);

} // namespace kalvex::detail
