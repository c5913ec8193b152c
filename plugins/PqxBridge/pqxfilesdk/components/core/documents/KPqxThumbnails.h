#pragma once
/// \file KPqxThumbnails.h
/// Thumbnails of documents and objects, and the generators that make them.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "system/KPqxPreviewGenerator.h"

namespace pqxsdk_2012_0 {

class KPqxThumbnail : public KPqxObjectOf<KPqxThumbnail, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxThumbnailGenerator : public KPqxObjectOf<KPqxThumbnailGenerator, KPqxPreviewGenerator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxObjectThumbnailGenerator : public KPqxObjectOf<KPqxObjectThumbnailGenerator, KPqxThumbnailGenerator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxImageWidgetPreviewGenerator : public KPqxObjectOf<KPqxImageWidgetPreviewGenerator, KPqxThumbnailGenerator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
