#pragma once
/// \file KPqxConnectedProperties.h
/// A walk over the properties of an object that can have connections.

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyPage.h"

namespace pqxsdk_2012_0 {

/// Calls the operation with the root property, then, in id order, with each property of the
/// object that has connections: only the entries the object's page holds itself can have them,
/// so the many properties a node inherits from its class are passed over. Entries added while
/// walking are met when their id comes after the one being visited, as in the full walk.
template <typename Operation>
void ForEachConnectedProperty(const KPqxObject *pObject, Operation pOperation)
{
    KPqxPropertyPage *lPage = pObject->RootProperty.GetHandle().GetPage();
    pOperation(pObject->RootProperty);
    if (!lPage || !lPage->HasEverHeldConnectionsBelowRoot())
        return;
    // As the object's property walk does, entries without a definition are no properties.
    for (int lId = lPage->NextHeldId(0); lId >= 0; lId = lPage->NextHeldId(lId))
        if (lPage->GetDefinition(lId))
            pOperation(KPqxProperty(KPqxPropertyHandle(lPage, lId)));
}

} // namespace pqxsdk_2012_0
