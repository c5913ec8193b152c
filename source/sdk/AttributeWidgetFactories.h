#pragma once
/// \file AttributeWidgetFactories.h
/// Editor widgets of attributes, created for property panels. Each returns a new widget
/// that its caller places (and the panel owns), or null while no editor exists for it.

class QWidget;

namespace kalvex {

struct Attribute;
class AttributeWidget;
class ClassDesc;
template <class T> class AttributeInstance;

AttributeWidget *CreateNewBoolWidget(QWidget *pParent, int iWidth, AttributeInstance<bool> &cAttribute);
AttributeWidget *CreateNewIntWidget(QWidget *pParent, int iWidth, AttributeInstance<int> &cAttribute);
AttributeWidget *CreateNewPtrWidget(QWidget *pParent, int iWidth, Attribute &cAttribute, const ClassDesc *pClass);

} // namespace kalvex
