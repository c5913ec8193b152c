/*
 * Reports departure after the base class has handled the event.
 */
#include "gui/dialogs/MirrorComboBox.h"

namespace kalvex {

MirrorComboBox::MirrorComboBox(QWidget *pParent, const QString &sName) : QComboBox(pParent)
{
    setObjectName(sName);
}

MirrorComboBox::~MirrorComboBox() = default;

void MirrorComboBox::focusOutEvent(QFocusEvent *pEvent)
{
    QComboBox::focusOutEvent(pEvent);
    emit departed(0);
}

// Closing the list and then losing focus emits twice, so receivers must tolerate repeats.
void MirrorComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit departed(0);
}

} // namespace kalvex
