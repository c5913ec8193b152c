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

/// An image of raw pixels described by its size and its two encodings.
class KPqxRawImage : public KPqxObjectOf<KPqxRawImage, KPqxImage>
{
public:
    /// The values of `ComponentEncoding`, in enumeration order.
    enum EComponentEncoding
    {
        e8Bit,
        e16Bit,
        e32BitFloat
    };
    /// The values of `PixelEncoding`, in enumeration order.
    enum EPixelEncoding
    {
        eRGB,
        eRGBA,
        eBGR,
        eBGRA
    };

    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;
    /// Sets the four properties, each write told to the object.
    void Initialize(EComponentEncoding pComponentEncoding, EPixelEncoding pPixelEncoding, int pWidth, int pHeight);

    KPqxTypedProperty<int, ePqxInt> Width;
    KPqxTypedProperty<int, ePqxInt> Height;
    KPqxTypedProperty<int, ePqxEnum> ComponentEncoding;
    KPqxTypedProperty<int, ePqxEnum> PixelEncoding;

protected:
    ~KPqxRawImage() override = default;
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
