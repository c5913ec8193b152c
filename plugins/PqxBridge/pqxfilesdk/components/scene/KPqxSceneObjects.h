#pragma once
/// \file KPqxSceneObjects.h
/// Scene objects beside the hierarchy: settings, containers, selections, generic nodes and the like.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxAxisSystem.h"

namespace pqxsdk_2012_0 {

class KPqxExposureControl : public KPqxObjectOf<KPqxExposureControl, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxGlobalSettings : public KPqxObjectOf<KPqxGlobalSettings, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    /// 0 x, 1 y (the default), 2 z.
    KPqxTypedProperty<int, ePqxInt> UpAxis;
    /// Centimetres per unit of the scene.
    KPqxTypedProperty<double, ePqxDouble> UnitScaleFactor;

    /// The up axis as "UpAxis" holds it now (up direction positive).
    KPqxAxisSystem GetAxisSystem() const;
    /// Writes the system's up axis into "UpAxis".
    void SetAxisSystem(const KPqxAxisSystem &pAxisSystem);
};

class KPqxEnvironment : public KPqxObjectOf<KPqxEnvironment, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSwatchScene : public KPqxObjectOf<KPqxSwatchScene, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxObjectMetaData : public KPqxObjectOf<KPqxObjectMetaData, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxContainer : public KPqxObjectOf<KPqxContainer, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxContainerTemplate : public KPqxObjectOf<KPqxContainerTemplate, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSelectionSet : public KPqxObjectOf<KPqxSelectionSet, KPqxCollection>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSelectionNode : public KPqxObjectOf<KPqxSelectionNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxGenericNode : public KPqxObjectOf<KPqxGenericNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0

#include "scene/KPqxCameraManipulator.h"
