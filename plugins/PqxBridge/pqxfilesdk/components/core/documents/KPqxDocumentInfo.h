#pragma once
/// \file KPqxDocumentInfo.h
/// The information a document carries about itself (title, author, thumbnail).

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxDocumentInfo : public KPqxObjectOf<KPqxDocumentInfo, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
