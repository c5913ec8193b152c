// Most specialised editor widgets are not available yet: property panels fall back to the
// generic text box for these attributes. The stamp and mirror rows and the curve editor are
// made in the GUI folder (gui/dialogs/ConfigurationWidgetFactories.cpp); the node-reference editor is a GUI
// widget too, reached through the factory the registration file installs.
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

AttributeWidget *CreateNewBoolWidget(QWidget *, int, AttributeInstance<bool> &)
{
    return nullptr;
}

AttributeWidget *CreateNewIntWidget(QWidget *, int, AttributeInstance<int> &)
{
    return nullptr;
}

AttributeWidget *CreateNewPtrWidget(QWidget *pParent, int iWidth, Attribute &cAttribute, const ClassDesc *pClass)
{
    return s_pPointerEditor ? s_pPointerEditor(pParent, iWidth, cAttribute, pClass) : nullptr;
}

AttributeWidget *CreateNewVectorWidget(QWidget *, int, AttributeInstance<Vector> *)
{
    return nullptr;
}

AttributeWidget *CreateNewVector4Widget(QWidget *, int, AttributeInstance<Vector4> *)
{
    return nullptr;
}

AttributeWidget *CreateNewCheckableFloatWidget(QWidget *, int, AttributeCheckableFloat *)
{
    return nullptr;
}

AttributeWidget *CreateNewCheckableFloatArrayWidget(QWidget *, int, AttributeCheckableFloatArray *)
{
    return nullptr;
}

AttributeWidget *CreateNewImageWidget(QWidget *, int, AttributePointer<Image> *)
{
    return nullptr;
}

} // namespace kalvex
