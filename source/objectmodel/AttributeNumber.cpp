/*
 * Builds the attribute's editor, a spin box that receives the attribute itself.
 */
#include "AttributeNumber.h"

#include "AttributeSpinbox.h"

namespace kalvex {

AttributeWidget *AttributeNumber::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return new AttributeSpinbox(pParent, iWidth, this, m_iA, m_iB);
}

} // namespace kalvex
