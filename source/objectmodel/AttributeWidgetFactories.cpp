// The specialised editor widgets are not available yet: property panels fall back to the
// generic text box for these attributes. The stamp and mirror rows are made in the GUI
// folder (gui/dialogs/ConfigurationWidgetFactories.cpp).
#include "AttributeWidgetFactories.h"

namespace kalvex {

AttributeWidget *CreateNewBoolWidget(QWidget *, int, AttributeInstance<bool> &)
{
    return nullptr;
}

AttributeWidget *CreateNewIntWidget(QWidget *, int, AttributeInstance<int> &)
{
    return nullptr;
}

AttributeWidget *CreateNewPtrWidget(QWidget *, int, Attribute &, const ClassDesc *)
{
    return nullptr;
}

AttributeWidget *CreateNewVectorWidget(QWidget *, int, AttributeInstance<Vector> *)
{
    return nullptr;
}

AttributeWidget *CreateNewVector4Widget(QWidget *, int, AttributeInstance<Vector4> *)
{
    return nullptr;
}

AttributeWidget *CreateNewColorWidget(QWidget *, int, AttributeInstance<Color> *)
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

AttributeWidget *CreateNewCurveWidget(QWidget *, int, Attribute *, bool)
{
    return nullptr;
}

AttributeWidget *CreateNewImageWidget(QWidget *, int, AttributePointer<Image> *)
{
    return nullptr;
}

} // namespace kalvex
