/*
 * Emits activated after the base class call, even when the index is unchanged.
 */
#include "gui/widgets/ComboBoxModify.h"

namespace GUI {

void ComboBoxModify::setCurrentIndex(int index)
{
    QComboBox::setCurrentIndex(index);
    emit activated(index);
}

} // namespace GUI
