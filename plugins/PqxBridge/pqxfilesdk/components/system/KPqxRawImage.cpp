#include "system/KPqxImages.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

namespace {

/// Makes the enumeration's values once, on the class's first object.
void DefineEnumeration(KPqxProperty &pProperty, std::initializer_list<const char *> pValues)
{
    if (pProperty.GetEnumCount() > 0)
        return;
    for (const char *lValue : pValues)
        pProperty.AddEnumValue(lValue);
}

} // namespace

bool KPqxRawImage::ConstructProperties(bool pForceSet)
{
    KPqxImage::ConstructProperties(pForceSet);
    Width.DefineWithDefault(this, DTInteger, "Width", pForceSet, 0);
    Height.DefineWithDefault(this, DTInteger, "Height", pForceSet, 0);
    ComponentEncoding.DefineWithDefault(this, DTEnum, "ComponentEncoding", pForceSet, e8Bit);
    DefineEnumeration(ComponentEncoding, {"8bit", "16bit", "32bitfloat"});
    PixelEncoding.DefineWithDefault(this, DTEnum, "PixelEncoding", pForceSet, eRGB);
    DefineEnumeration(PixelEncoding, {"RGB", "RGBA", "BGR", "BGRA"});
    return true;
}

void KPqxRawImage::Initialize(EComponentEncoding pComponentEncoding, EPixelEncoding pPixelEncoding, int pWidth,
                              int pHeight)
{
    ComponentEncoding.Set(pComponentEncoding);
    PixelEncoding.Set(pPixelEncoding);
    Width.Set(pWidth);
    Height.Set(pHeight);
}

} // namespace pqxsdk_2012_0
