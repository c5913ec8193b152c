#pragma once
/// \file KPqxImages.h
/// Images and image processes.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxImage : public KPqxObjectOf<KPqxImage, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxRawImage : public KPqxObjectOf<KPqxRawImage, KPqxImage>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxTiledImage : public KPqxObjectOf<KPqxTiledImage, KPqxImage>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxImageProcess : public KPqxObjectOf<KPqxImageProcess, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
