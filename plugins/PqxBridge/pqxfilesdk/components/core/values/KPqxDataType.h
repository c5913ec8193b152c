#pragma once
/// \file KPqxDataType.h
/// Data types: named types ("Color", "Lcl Translation") that properties are declared with, each
/// a property page of its own whose root carries the name and the value type code, or names a
/// base data type. A data type is a handle to that root: copies share the page, and only
/// `Destroy` ends it. The 114 built-in data types live in process-wide variables; the data types
/// of the process (built in, or made for type names that files declare) form one list with a
/// case-blind name table; and a table of 40 rows names data types as files name them.

#include "core/properties/KPqxPropertyHandle.h"
#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

#include <atomic>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxDataType
{
public:
    /// The undefined data type: no page.
    KPqxDataType() = default;
    /// A new data type page whose root has the name and type; invalid without memory.
    KPqxDataType(const char *pName, EPqxType pType);
    /// A new data type page derived from the base: it takes the base's value type code.
    KPqxDataType(const char *pName, const KPqxDataType &pBase);

    /// The data type whose page root the handle names (the undefined one for an invalid handle).
    static KPqxDataType FromHandle(const KPqxPropertyHandle &pHandle)
    {
        KPqxDataType lType;
        if (pHandle.IsValid())
            lType.mHandle = KPqxPropertyHandle(pHandle.GetPage(), 0);
        return lType;
    }

    /// Ends the page; the data type is then undefined. False when it had none.
    bool Destroy();
    EPqxType GetType() const { return mHandle.GetType(); }
    KString GetName() const { return mHandle.GetName(); }
    bool Valid() const { return mHandle.IsValid(); }
    const KPqxPropertyHandle &GetHandle() const { return mHandle; }
    bool operator==(const KPqxDataType &pOther) const { return mHandle == pOther.mHandle; }
    bool operator!=(const KPqxDataType &pOther) const { return mHandle != pOther.mHandle; }

    /// Makes the 114 built-in data types, in their order, through `CreateDataType`.
    static bool RegisterBuiltIns();
    /// Ends every data type of the list, in list order, empties the list and makes every
    /// built-in variable the undefined data type again.
    static void DestroyAll();
    /// The name files use for the data type: its row of the file name table, else the first row
    /// of its value type code, else "unknown".
    KString GetFileTypeName() const;
    /// The built-in data type that files name so (any case), or the undefined data type.
    static KPqxDataType FindByFileTypeName(const char *pName);
    /// The built-in data type that stands for a value type: the first built-in of that code,
    /// except "object" for references; the undefined data type for a code without one.
    static KPqxDataType GetByType(EPqxType pType);

private:
    KPqxPropertyHandle mHandle;
};

/// The undefined data type, answered by failed look-ups.
extern const KPqxDataType DTUndefined;

/// Makes a data type and, when valid, adds it to the process's list under its name.
KPqxDataType CreateDataType(const char *pName, EPqxType pType);
/// Counts the changes of the process's list (a data type added, the list emptied), after which
/// a name may find another data type than before: what was found by name under one count holds
/// while the count stays.
inline std::atomic<uint32_t> gKPqxDataTypeListChanges{1};
inline uint32_t GetDataTypeListChanges()
{
    return gKPqxDataTypeListChanges.load(std::memory_order_relaxed);
}
/// The listed data type of that name in any case, or the undefined data type.
KPqxDataType FindDataType(const char *pName);
int GetDataTypeCount();
/// The data type at the index of the list (undefined outside it).
KPqxDataType GetDataType(int pIndex);

// The built-in data types.
extern KPqxDataType DTByte;
extern KPqxDataType DTUByte;
extern KPqxDataType DTShort;
extern KPqxDataType DTUShort;
extern KPqxDataType DTUInteger;
extern KPqxDataType DTLongLong;
extern KPqxDataType DTULongLong;
extern KPqxDataType DTHalfFloat;
extern KPqxDataType DTBool;
extern KPqxDataType DTInteger;
extern KPqxDataType DTFloat;
extern KPqxDataType DTNumber;
extern KPqxDataType DTVector2;
extern KPqxDataType DTVector;
extern KPqxDataType DTVector4;
extern KPqxDataType DTMatrix;
extern KPqxDataType DTEnum;
extern KPqxDataType DTStringlist;
extern KPqxDataType DTTime;
extern KPqxDataType DTTimeCode;
extern KPqxDataType DTReference;
extern KPqxDataType DTKString;
extern KPqxDataType DTCharptr;
extern KPqxDataType DTAction;
extern KPqxDataType DTEvent;
extern KPqxDataType DTCompound;
extern KPqxDataType DTBlob;
extern KPqxDataType DTDistance;
extern KPqxDataType DTDateTime;
extern KPqxDataType DTColor;
extern KPqxDataType DTColorAndAlpha;
extern KPqxDataType DTObject;
extern KPqxDataType DTReferenceProperty;
extern KPqxDataType DTReal;
extern KPqxDataType DTVector3D;
extern KPqxDataType DTVector4D;
extern KPqxDataType DTTranslation;
extern KPqxDataType DTRotation;
extern KPqxDataType DTScaling;
extern KPqxDataType DTQuaternion;
extern KPqxDataType DTLclTranslation;
extern KPqxDataType DTLclRotation;
extern KPqxDataType DTLclScaling;
extern KPqxDataType DTLclQuaternion;
extern KPqxDataType DTMatrixTransformation;
extern KPqxDataType DTMatrixTranslation;
extern KPqxDataType DTMatrixRotation;
extern KPqxDataType DTMatrixScaling;
extern KPqxDataType DTEmissive;
extern KPqxDataType DTEmissiveFactor;
extern KPqxDataType DTAmbient;
extern KPqxDataType DTAmbientFactor;
extern KPqxDataType DTDiffuse;
extern KPqxDataType DTDiffuseFactor;
extern KPqxDataType DTNormalMap;
extern KPqxDataType DTBump;
extern KPqxDataType DTTransparent;
extern KPqxDataType DTTransparencyFactor;
extern KPqxDataType DTSpecular;
extern KPqxDataType DTSpecularFactor;
extern KPqxDataType DTShininess;
extern KPqxDataType DTReflection;
extern KPqxDataType DTReflectionFactor;
extern KPqxDataType DTDisplacement;
extern KPqxDataType DTVectorDisplacement;
extern KPqxDataType DTUnknownFactor;
extern KPqxDataType DTUnknownTexture;
extern KPqxDataType DTUrl;
extern KPqxDataType DTXRefUrl;
extern KPqxDataType DTLayerElementUndefined;
extern KPqxDataType DTLayerElementNormal;
extern KPqxDataType DTLayerElementBinormal;
extern KPqxDataType DTLayerElementTangent;
extern KPqxDataType DTLayerElementMaterial;
extern KPqxDataType DTLayerElementTexture;
extern KPqxDataType DTLayerElementPolygonGroup;
extern KPqxDataType DTLayerElementUV;
extern KPqxDataType DTLayerElementVertexColor;
extern KPqxDataType DTLayerElementSmoothing;
extern KPqxDataType DTLayerElementCrease;
extern KPqxDataType DTLayerElementHole;
extern KPqxDataType DTLayerElementUserData;
extern KPqxDataType DTLayerElementVisibility;
extern KPqxDataType DTIntensity;
extern KPqxDataType DTConeAngle;
extern KPqxDataType DTFog;
extern KPqxDataType DTShape;
extern KPqxDataType DTFieldOfView;
extern KPqxDataType DTFieldOfViewX;
extern KPqxDataType DTFieldOfViewY;
extern KPqxDataType DTOpticalCenterX;
extern KPqxDataType DTOpticalCenterY;
extern KPqxDataType DTRoll;
extern KPqxDataType DTCameraIndex;
extern KPqxDataType DTTimeWarp;
extern KPqxDataType DTVisibility;
extern KPqxDataType DTVisibilityInheritance;
extern KPqxDataType DTTranslationUV;
extern KPqxDataType DTScalingUV;
extern KPqxDataType DTTextureRotation;
extern KPqxDataType DTHSB;
extern KPqxDataType DTOrientation;
extern KPqxDataType DTLookAt;
extern KPqxDataType DTOcclusion;
extern KPqxDataType DTWeight;
extern KPqxDataType DTIKReachTranslation;
extern KPqxDataType DTIKReachRotation;
extern KPqxDataType DTPresets;
extern KPqxDataType DTStatistics;
extern KPqxDataType DTUnits;
extern KPqxDataType DTWarning;
extern KPqxDataType DTWeb;
extern KPqxDataType DTTextLine;
extern KPqxDataType DTAlias;

} // namespace pqxsdk_2012_0
