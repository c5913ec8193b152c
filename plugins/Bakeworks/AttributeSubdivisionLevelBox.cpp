/*
 * Fills a combo box with the scene's subdivision levels that the edited attribute accepts. The
 * constructor runs FillLevels once, so levels added to the scene afterwards do not enter an
 * existing box through this code.
 */
#include "AttributeSubdivisionLevelBox.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>

namespace kalvex {

AttributeSubdivisionLevelBox::AttributeSubdivisionLevelBox(QWidget *pParent, int iWidth, Attribute *pAttribute,
                                                           const ClassDesc *pClass)
    : AttributePointerbox(pParent, iWidth, pAttribute, pClass)
{
    FillLevels();
}

void AttributeSubdivisionLevelBox::FillLevels()
{
    const Attribute *pAttribute = EditedAttribute();
    {
        // Adding the first item to an empty combo box changes its current index, which would
        // otherwise signal like a choice by the user. The inner braces end the blocking before
        // Update.
        const QSignalBlocker cBlocker(&m_cCombo);
        StartList();
        const Scene *pScene = Kernel()->Scene();
        for (unsigned g = 0; pScene && pAttribute && g < pScene->GeometryCount(); ++g)
        {
            const Geometry *pGeometry = pScene->Geometry(g);
            if (!pGeometry)
                continue;
            for (SubdivisionLevel *pLevel = pGeometry->LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
                if (pAttribute->ValidatePointerValue(pLevel))
                    m_cCombo.addItem(QCoreApplication::translate("AttributePointerbox", "%1 - Level %2").arg(pGeometry->Name()).arg(pLevel->Index()), pLevel->ID());
        }
    }
    Update();
}

} // namespace kalvex
