/*
 * Gives the level reference its own editor, a combo box limited to the SubdivisionLevel class.
 */
#include "AttributeSubdivisionLevelPtr.h"

#include "AttributeSubdivisionLevelBox.h"

namespace kalvex {

AttributeWidget *AttributeSubdivisionLevelPtr::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return new AttributeSubdivisionLevelBox(pParent, iWidth, this, SubdivisionLevel::StaticClass());
}

} // namespace kalvex
