// The editor rows of colours and of the brush framework's stamp and mirror settings.
#include "AttributeWidgetFactories.h"
#include "gui/dialogs/AttributeColorbox.h"
#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"
#include "gui/dialogs/AttributeStampConfigurationWidget.h"

#include <new>

namespace kalvex {

// A failed allocation gives null; an exception of the constructor frees the memory (the
// new-expression does) and passes on.
AttributeWidget *CreateNewColorWidget(QWidget *pParent, int, AttributeInstance<Color> *pAttribute)
{
    return new (std::nothrow) AttributeColorbox(pParent, pAttribute);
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

} // namespace kalvex
