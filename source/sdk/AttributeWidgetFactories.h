#pragma once
/// \file AttributeWidgetFactories.h
/// Editor widgets of attributes, created for property panels. Each returns a new widget
/// that its parent owns, or null when it cannot be made.

class QWidget;

namespace kalvex {

struct Attribute;
class AttributeWidget;
class ClassDesc;
class Image;
template <class T> class AttributeInstance;
template <class T> class AttributePointer;
class AttributeCheckableFloat;
class AttributeFilename;
class AttributeCheckableFloatArray;
class Color;
class Vector;
class Vector4;
struct MirrorConfiguration;
struct StampConfiguration;

AttributeWidget *CreateNewBoolWidget(QWidget *pParent, int iWidth, AttributeInstance<bool> *pAttribute);
/// A spin box showing at least one digit.
AttributeWidget *CreateNewIntWidget(QWidget *pParent, int iWidth, AttributeInstance<int> *pAttribute);
/// A choice of the nodes of the class (every class for null) that the attribute accepts.
AttributeWidget *CreateNewPtrWidget(QWidget *pParent, int iWidth, Attribute *pAttribute, const ClassDesc *pClass);
AttributeWidget *CreateNewVectorWidget(QWidget *pParent, int iFlags, AttributeInstance<Vector> *pAttribute);
AttributeWidget *CreateNewVector4Widget(QWidget *pParent, int iFlags, AttributeInstance<Vector4> *pAttribute);
AttributeWidget *CreateNewColorWidget(QWidget *pParent, int iFlags, AttributeInstance<Color> *pAttribute);
AttributeWidget *CreateNewCheckableFloatWidget(QWidget *pParent, int iFlags, AttributeCheckableFloat *pAttribute);
AttributeWidget *CreateNewCheckableFloatArrayWidget(QWidget *pParent, int iFlags, AttributeCheckableFloatArray *pAttribute);
AttributeWidget *CreateNewStampConfigurationWidget(QWidget *pParent, int iFlags, AttributeInstance<StampConfiguration> *pAttribute);
AttributeWidget *CreateNewMirrorConfigurationWidget(QWidget *pParent, int iFlags, AttributeInstance<MirrorConfiguration> *pAttribute);
/// The curve editor of a curve attribute (an `AttributeCurvePointer`).
AttributeWidget *CreateNewCurveWidget(QWidget *pParent, int iFlags, Attribute *pAttribute, bool bFlag);

/// A thumbnail iWidth pixels wide.
AttributeWidget *CreateNewImageWidget(QWidget *pParent, int iWidth, AttributePointer<Image> *pAttribute);

/// The file name's text box with a browse button.
AttributeWidget *CreateNewFilenameWidget(QWidget *pParent, int iWidth, AttributeFilename *pAttribute);
/// The texture file name's text box with the menu of a new, imported or exported texture.
AttributeWidget *CreateNewTextureFilenameWidget(QWidget *pParent, int iWidth, AttributeFilename *pAttribute);

} // namespace kalvex
