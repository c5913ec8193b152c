// Editor widgets are not available yet: property panels fall back to showing nothing.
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

} // namespace kalvex
