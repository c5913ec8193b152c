#pragma once
/// \file KPqxVideo.h
/// A clip of moving pictures (or one picture) that textures and lights use, by its file.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxVideo : public KPqxObjectOf<KPqxVideo, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    /// The absolute file name; false, with nothing changed, for an empty text.
    bool SetFileName(const char *pName);
    KString GetFileName() const { return Path.Get(); }
    void SetRelativeFileName(const char *pName);
    KString GetRelativeFileName() const { return RelPath.Get(); }

    KPqxTypedProperty<KString, ePqxString> Path;
    KPqxTypedProperty<KString, ePqxString> RelPath;
};

} // namespace pqxsdk_2012_0
