// The node-reference editor is a widget of the GUI folder, reached through the factory the
// registration file installs; the other value boxes are made in the GUI folder itself
// (gui/dialogs/AttributeBoxFactories.cpp).
#include "AttributeWidgetFactories.h"

#include "objectmodel/AttributeEditorHook.h"

namespace kalvex {

namespace {
constinit detail::PointerEditorFactory s_pPointerEditor = nullptr;
} // namespace

void detail::SetPointerAttributeEditor(PointerEditorFactory pFactory)
{
    s_pPointerEditor = pFactory;
}

AttributeWidget *CreateNewPtrWidget(QWidget *pParent, int iWidth, Attribute *pAttribute, const ClassDesc *pClass)
{
    return s_pPointerEditor && pAttribute ? s_pPointerEditor(pParent, iWidth, *pAttribute, pClass) : nullptr;
}

} // namespace kalvex
