/*
 * Keeps the owner window for derived pages, which supply the refreshing.
 */
#include "gui/dialogs/PropertyList.h"

namespace GUI {

PropertyList::PropertyList(QWidget *pOwner) : QFrame(pOwner), m_pOwner(pOwner)
{
}

PropertyList::~PropertyList() = default;

void PropertyList::Refresh()
{
}

} // namespace GUI
