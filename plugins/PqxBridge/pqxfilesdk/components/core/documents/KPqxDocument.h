#pragma once
/// \file KPqxDocument.h
/// A collection that its members belong to as their document, with the peripheral that holds
/// their content while it is unloaded.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/objects/KPqxPeripheral.h"

namespace pqxsdk_2012_0 {

class KPqxDocument : public KPqxObjectOf<KPqxDocument, KPqxCollection>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The document's own peripheral (null when it has none).
    KPqxPeripheral *GetPeripheral() override { return mPeripheral; }
    void SetPeripheral(KPqxPeripheral *pPeripheral) { mPeripheral = pPeripheral; }

private:
    KPqxPeripheral *mPeripheral = nullptr;
};

} // namespace pqxsdk_2012_0
