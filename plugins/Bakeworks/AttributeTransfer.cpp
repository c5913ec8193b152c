#include "AttributeTransfer.h"

#include "BakeworksPreferences.h"

namespace kalvex {

void AttributeTransfer::AddMenuItem()
{
    BakeworksPreferences::HideTransferSettings();
}

} // namespace kalvex
