#pragma once
/// \file KPqxScene.h
/// The document that holds one interchange scene.

#include "core/objects/KPqxObjectOf.h"
#include "core/documents/KPqxDocument.h"

namespace pqxsdk_2012_0 {

class KPqxScene : public KPqxObjectOf<KPqxScene, KPqxDocument>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
