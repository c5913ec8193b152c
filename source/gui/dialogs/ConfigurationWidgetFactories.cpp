// The editor rows of colours, of the brush framework's stamp and mirror settings and of curves.
#include "AttributeWidgetFactories.h"
#include "AttributeColorbox.h"
#include "AttributeCurveEditor.h"
#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"
#include "gui/dialogs/AttributeStampConfigurationWidget.h"

#include <new>

namespace kalvex {

// A failed allocation gives null; an exception of the constructor frees the memory (the
// new-expression does) and passes on.
AttributeWidget *CreateNewColorWidget(QWidget *pParent, int iWidth, AttributeInstance<Color> *pAttribute)
{
    return new (std::nothrow) AttributeColorbox(pParent, iWidth, pAttribute);
}

AttributeWidget *CreateNewStampConfigurationWidget(QWidget *pParent, int iIndex,
                                                   AttributeInstance<StampConfiguration> *pAttribute)
{
    return new (std::nothrow) AttributeStampConfigurationWidget(pParent, iIndex, pAttribute);
}

AttributeWidget *CreateNewMirrorConfigurationWidget(QWidget *pParent, int iIndex,
                                                    AttributeInstance<MirrorConfiguration> *pAttribute)
{
    return new (std::nothrow) AttributeMirrorConfigurationWidget(pParent, iIndex, pAttribute);
}

AttributeWidget *CreateNewCurveWidget(QWidget *pParent, int iFlags, Attribute *pAttribute, bool bFlag)
{
    return pAttribute ? new (std::nothrow) AttributeCurveEditor(pParent, iFlags, pAttribute, bFlag) : nullptr;
}

} // namespace kalvex
