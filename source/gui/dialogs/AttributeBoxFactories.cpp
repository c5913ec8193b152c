// The editor rows of booleans, integers, vectors, images and checkable floats.
#include "AttributeCheckbox.h"
#include "AttributeImagebox.h"
#include "AttributeSliderArrayWithCheckbox.h"
#include "AttributeSliderWithCheckbox.h"
#include "AttributeSpinbox.h"
#include "AttributeVector4box.h"
#include "AttributeVectorbox.h"
#include "AttributeWidgetFactories.h"

#include <new>

namespace kalvex {

// A failed allocation gives null; an exception of the constructor frees the memory (the
// new-expression does) and passes on.
AttributeWidget *CreateNewBoolWidget(QWidget *pParent, int iWidth, AttributeInstance<bool> *pAttribute)
{
    // When the allocation fails the constructor does not run, so a null result leaves no half-made
    // row in the parent. Callers have to test for null.
    return new (std::nothrow) AttributeCheckbox(pParent, iWidth, pAttribute);
}

AttributeWidget *CreateNewIntWidget(QWidget *pParent, int iWidth, AttributeInstance<int> *pAttribute)
{
    // The last two arguments are fixed here, so each integer row made by this function gets the
    // same 0 and 1, whatever its attribute.
    return new (std::nothrow) AttributeSpinbox(pParent, iWidth, pAttribute, 0, 1);
}

AttributeWidget *CreateNewVectorWidget(QWidget *pParent, int iWidth, AttributeInstance<Vector> *pAttribute)
{
    return new (std::nothrow) AttributeVectorbox(pParent, iWidth, pAttribute);
}

AttributeWidget *CreateNewVector4Widget(QWidget *pParent, int iWidth, AttributeInstance<Vector4> *pAttribute)
{
    return new (std::nothrow) AttributeVector4box(pParent, iWidth, pAttribute);
}

AttributeWidget *CreateNewImageWidget(QWidget *pParent, int iWidth, AttributePointer<Image> *pAttribute)
{
    // Images come as an `AttributePointer`, not an `AttributeInstance` as the booleans, integers
    // and vectors do, so the caller must already know the kind of attribute.
    return new (std::nothrow) AttributeImagebox(pParent, iWidth, pAttribute);
}

AttributeWidget *CreateNewCheckableFloatWidget(QWidget *pParent, int iWidth, AttributeCheckableFloat *pAttribute)
{
    return new (std::nothrow) AttributeSliderWithCheckbox(pParent, iWidth, pAttribute);
}

AttributeWidget *CreateNewCheckableFloatArrayWidget(QWidget *pParent, int iWidth, AttributeCheckableFloatArray *pAttribute)
{
    // As in the other factories, the attribute is handed on untested, and the row is returned as a
    // plain pointer to the base class.
    return new (std::nothrow) AttributeSliderArrayWithCheckbox(pParent, iWidth, pAttribute);
}

} // namespace kalvex
