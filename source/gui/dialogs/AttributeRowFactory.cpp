/*
 * Leaves the making of the row to the attribute, passing a null result through unchanged.
 */
#include "gui/dialogs/AttributeRowFactory.h"

#include "Attribute.h"
#include "AttributeWidget.h"

namespace GUI {

kalvex::AttributeWidget *CreateAttributeRow(kalvex::Attribute &cAttribute, QWidget *pParent, int iWidth)
{
    return cAttribute.CreateEditorWidget(pParent, iWidth);
}

} // namespace GUI
