#include "AttributeNumber.h"

namespace kalvex {

AttributeWidget *AttributeNumber::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    // The spin box that takes A and B is not available yet: the generic text box stands in.
    return Attribute::CreateEditorWidget(pParent, iWidth);
}

} // namespace kalvex
