// Data types, the built-in table, the process's list and the file type names.
#include "core/values/KPqxDataType.h"

#include "core/memory/KPqxArray.h"
#include "system/KPqxNameTable.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

const KPqxDataType DTUndefined;

KPqxDataType DTByte;
KPqxDataType DTUByte;
KPqxDataType DTShort;
KPqxDataType DTUShort;
KPqxDataType DTUInteger;
KPqxDataType DTLongLong;
KPqxDataType DTULongLong;
KPqxDataType DTHalfFloat;
KPqxDataType DTBool;
KPqxDataType DTInteger;
KPqxDataType DTFloat;
KPqxDataType DTNumber;
KPqxDataType DTVector2;
KPqxDataType DTVector;
KPqxDataType DTVector4;
KPqxDataType DTMatrix;
KPqxDataType DTEnum;
KPqxDataType DTStringlist;
KPqxDataType DTTime;
KPqxDataType DTTimeCode;
KPqxDataType DTReference;
KPqxDataType DTKString;
KPqxDataType DTCharptr;
KPqxDataType DTAction;
KPqxDataType DTEvent;
KPqxDataType DTCompound;
KPqxDataType DTBlob;
KPqxDataType DTDistance;
KPqxDataType DTDateTime;
KPqxDataType DTColor;
KPqxDataType DTColorAndAlpha;
KPqxDataType DTObject;
KPqxDataType DTReferenceProperty;
KPqxDataType DTReal;
KPqxDataType DTVector3D;
KPqxDataType DTVector4D;
KPqxDataType DTTranslation;
KPqxDataType DTRotation;
KPqxDataType DTScaling;
KPqxDataType DTQuaternion;
KPqxDataType DTLclTranslation;
KPqxDataType DTLclRotation;
KPqxDataType DTLclScaling;
KPqxDataType DTLclQuaternion;
KPqxDataType DTMatrixTransformation;
KPqxDataType DTMatrixTranslation;
KPqxDataType DTMatrixRotation;
KPqxDataType DTMatrixScaling;
KPqxDataType DTEmissive;
KPqxDataType DTEmissiveFactor;
KPqxDataType DTAmbient;
KPqxDataType DTAmbientFactor;
KPqxDataType DTDiffuse;
KPqxDataType DTDiffuseFactor;
KPqxDataType DTNormalMap;
KPqxDataType DTBump;
KPqxDataType DTTransparent;
KPqxDataType DTTransparencyFactor;
KPqxDataType DTSpecular;
KPqxDataType DTSpecularFactor;
KPqxDataType DTShininess;
KPqxDataType DTReflection;
KPqxDataType DTReflectionFactor;
KPqxDataType DTDisplacement;
KPqxDataType DTVectorDisplacement;
KPqxDataType DTUnknownFactor;
KPqxDataType DTUnknownTexture;
KPqxDataType DTUrl;
KPqxDataType DTXRefUrl;
KPqxDataType DTLayerElementUndefined;
KPqxDataType DTLayerElementNormal;
KPqxDataType DTLayerElementBinormal;
KPqxDataType DTLayerElementTangent;
KPqxDataType DTLayerElementMaterial;
KPqxDataType DTLayerElementTexture;
KPqxDataType DTLayerElementPolygonGroup;
KPqxDataType DTLayerElementUV;
KPqxDataType DTLayerElementVertexColor;
KPqxDataType DTLayerElementSmoothing;
KPqxDataType DTLayerElementCrease;
KPqxDataType DTLayerElementHole;
KPqxDataType DTLayerElementUserData;
KPqxDataType DTLayerElementVisibility;
KPqxDataType DTIntensity;
KPqxDataType DTConeAngle;
KPqxDataType DTFog;
KPqxDataType DTShape;
KPqxDataType DTFieldOfView;
KPqxDataType DTFieldOfViewX;
KPqxDataType DTFieldOfViewY;
KPqxDataType DTOpticalCenterX;
KPqxDataType DTOpticalCenterY;
KPqxDataType DTRoll;
KPqxDataType DTCameraIndex;
KPqxDataType DTTimeWarp;
KPqxDataType DTVisibility;
KPqxDataType DTVisibilityInheritance;
KPqxDataType DTTranslationUV;
KPqxDataType DTScalingUV;
KPqxDataType DTTextureRotation;
KPqxDataType DTHSB;
KPqxDataType DTOrientation;
KPqxDataType DTLookAt;
KPqxDataType DTOcclusion;
KPqxDataType DTWeight;
KPqxDataType DTIKReachTranslation;
KPqxDataType DTIKReachRotation;
KPqxDataType DTPresets;
KPqxDataType DTStatistics;
KPqxDataType DTUnits;
KPqxDataType DTWarning;
KPqxDataType DTWeb;
KPqxDataType DTTextLine;
KPqxDataType DTAlias;

namespace {

struct BuiltIn
{
    const char *mName;
    EPqxType mType;
    KPqxDataType *mVariable;
};

const BuiltIn kBuiltIns[] = {
    {"Byte", EPqxType(1), &DTByte},
    {"UByte", EPqxType(2), &DTUByte},
    {"Short", EPqxType(3), &DTShort},
    {"UShort", EPqxType(4), &DTUShort},
    {"UInteger", EPqxType(5), &DTUInteger},
    {"LongLong", EPqxType(6), &DTLongLong},
    {"ULongLong", EPqxType(7), &DTULongLong},
    {"HalfFloat", EPqxType(8), &DTHalfFloat},
    {"Bool", EPqxType(9), &DTBool},
    {"Integer", EPqxType(10), &DTInteger},
    {"Float", EPqxType(11), &DTFloat},
    {"Number", EPqxType(12), &DTNumber},
    {"Vector2", EPqxType(13), &DTVector2},
    {"Vector", EPqxType(14), &DTVector},
    {"Vector4", EPqxType(15), &DTVector4},
    {"Matrix", EPqxType(16), &DTMatrix},
    {"Enum", EPqxType(17), &DTEnum},
    {"stringlist", EPqxType(17), &DTStringlist},
    {"Time", EPqxType(19), &DTTime},
    {"TimeCode", EPqxType(14), &DTTimeCode},
    {"Reference", EPqxType(20), &DTReference},
    {"KString", EPqxType(18), &DTKString},
    {"charptr", EPqxType(18), &DTCharptr},
    {"Action", EPqxType(9), &DTAction},
    {"event", EPqxType(0), &DTEvent},
    {"Compound", EPqxType(0), &DTCompound},
    {"Blob", EPqxType(21), &DTBlob},
    {"Distance", EPqxType(22), &DTDistance},
    {"DateTime", EPqxType(23), &DTDateTime},
    {"Color", EPqxType(14), &DTColor},
    {"ColorAndAlpha", EPqxType(15), &DTColorAndAlpha},
    {"object", EPqxType(20), &DTObject},
    {"ReferenceProperty", EPqxType(20), &DTReferenceProperty},
    {"Real", EPqxType(12), &DTReal},
    {"Vector3D", EPqxType(14), &DTVector3D},
    {"Vector4D", EPqxType(15), &DTVector4D},
    {"Translation", EPqxType(14), &DTTranslation},
    {"Rotation", EPqxType(14), &DTRotation},
    {"Scaling", EPqxType(14), &DTScaling},
    {"Quaternion", EPqxType(15), &DTQuaternion},
    {"Lcl Translation", EPqxType(14), &DTLclTranslation},
    {"Lcl Rotation", EPqxType(14), &DTLclRotation},
    {"Lcl Scaling", EPqxType(14), &DTLclScaling},
    {"Lcl Quaternion", EPqxType(15), &DTLclQuaternion},
    {"Matrix Transformation", EPqxType(16), &DTMatrixTransformation},
    {"Matrix Translation", EPqxType(16), &DTMatrixTranslation},
    {"Matrix Rotation", EPqxType(16), &DTMatrixRotation},
    {"Matrix Scaling", EPqxType(16), &DTMatrixScaling},
    {"Emissive", EPqxType(14), &DTEmissive},
    {"EmissiveFactor", EPqxType(12), &DTEmissiveFactor},
    {"Ambient", EPqxType(14), &DTAmbient},
    {"AmbientFactor", EPqxType(12), &DTAmbientFactor},
    {"Diffuse", EPqxType(14), &DTDiffuse},
    {"DiffuseFactor", EPqxType(12), &DTDiffuseFactor},
    {"NormalMap", EPqxType(14), &DTNormalMap},
    {"Bump", EPqxType(12), &DTBump},
    {"Transparent", EPqxType(14), &DTTransparent},
    {"TransparencyFactor", EPqxType(12), &DTTransparencyFactor},
    {"Specular", EPqxType(14), &DTSpecular},
    {"SpecularFactor", EPqxType(12), &DTSpecularFactor},
    {"Shininess", EPqxType(12), &DTShininess},
    {"Reflection", EPqxType(14), &DTReflection},
    {"ReflectionFactor", EPqxType(12), &DTReflectionFactor},
    {"Displacement", EPqxType(14), &DTDisplacement},
    {"VectorDisplacement", EPqxType(14), &DTVectorDisplacement},
    {"Unknown Factor", EPqxType(12), &DTUnknownFactor},
    {"Unknown texture", EPqxType(14), &DTUnknownTexture},
    {"Url", EPqxType(18), &DTUrl},
    {"XRefUrl", EPqxType(18), &DTXRefUrl},
    {"LayerElementUndefined", EPqxType(0), &DTLayerElementUndefined},
    {"LayerElementNormal", EPqxType(15), &DTLayerElementNormal},
    {"LayerElementBinormal", EPqxType(15), &DTLayerElementBinormal},
    {"LayerElementTangent", EPqxType(15), &DTLayerElementTangent},
    {"LayerElementMaterial", EPqxType(20), &DTLayerElementMaterial},
    {"LayerElementTexture", EPqxType(20), &DTLayerElementTexture},
    {"LayerElementPolygonGroup", EPqxType(10), &DTLayerElementPolygonGroup},
    {"LayerElementUV", EPqxType(13), &DTLayerElementUV},
    {"LayerElementVertexColor", EPqxType(15), &DTLayerElementVertexColor},
    {"LayerElementSmoothing", EPqxType(10), &DTLayerElementSmoothing},
    {"LayerElementCrease", EPqxType(12), &DTLayerElementCrease},
    {"LayerElementHole", EPqxType(9), &DTLayerElementHole},
    {"LayerElementUserData", EPqxType(20), &DTLayerElementUserData},
    {"LayerElementVisibility", EPqxType(9), &DTLayerElementVisibility},
    {"Intensity", EPqxType(12), &DTIntensity},
    {"Cone angle", EPqxType(12), &DTConeAngle},
    {"Fog", EPqxType(12), &DTFog},
    {"Shape", EPqxType(12), &DTShape},
    {"FieldOfView", EPqxType(12), &DTFieldOfView},
    {"FieldOfViewX", EPqxType(12), &DTFieldOfViewX},
    {"FieldOfViewY", EPqxType(12), &DTFieldOfViewY},
    {"OpticalCenterX", EPqxType(12), &DTOpticalCenterX},
    {"OpticalCenterY", EPqxType(12), &DTOpticalCenterY},
    {"Roll", EPqxType(12), &DTRoll},
    {"Camera Index", EPqxType(10), &DTCameraIndex},
    {"TimeWarp", EPqxType(12), &DTTimeWarp},
    {"Visibility", EPqxType(12), &DTVisibility},
    {"Visibility Inheritance", EPqxType(9), &DTVisibilityInheritance},
    {"Translation UV", EPqxType(14), &DTTranslationUV},
    {"Scaling UV", EPqxType(14), &DTScalingUV},
    {"TextureRotation", EPqxType(14), &DTTextureRotation},
    {"HSB", EPqxType(14), &DTHSB},
    {"Orientation", EPqxType(14), &DTOrientation},
    {"Look at", EPqxType(14), &DTLookAt},
    {"Occlusion", EPqxType(12), &DTOcclusion},
    {"Weight", EPqxType(12), &DTWeight},
    {"IK Reach Translation", EPqxType(12), &DTIKReachTranslation},
    {"IK Reach Rotation", EPqxType(12), &DTIKReachRotation},
    {"Presets", EPqxType(17), &DTPresets},
    {"Statistics", EPqxType(18), &DTStatistics},
    {"Units", EPqxType(18), &DTUnits},
    {"Warning", EPqxType(18), &DTWarning},
    {"Web", EPqxType(18), &DTWeb},
    {"TextLine", EPqxType(18), &DTTextLine},
    {"Alias", EPqxType(17), &DTAlias}
};

struct FileTypeName
{
    const KPqxDataType *mDataType;
    const char *mName;
};

const FileTypeName kFileTypeNames[] = {
    {&DTByte, "Byte"},
    {&DTUByte, "UByte"},
    {&DTShort, "Short"},
    {&DTUShort, "UShort"},
    {&DTUInteger, "UInteger"},
    {&DTLongLong, "LongLong"},
    {&DTULongLong, "ULongLong"},
    {&DTHalfFloat, "HalfFloat"},
    {&DTAction, "Action"},
    {&DTBool, "bool"},
    {&DTInteger, "int"},
    {&DTColor, "ColorRGB"},
    {&DTColorAndAlpha, "ColorRGBA"},
    {&DTTime, "KTime"},
    {&DTTimeCode, "KTimeCode"},
    {&DTEnum, "enum"},
    {&DTNumber, "double"},
    {&DTVector2, "Vector2D"},
    {&DTVector, "Vector3D"},
    {&DTVector4, "Vector4D"},
    {&DTReferenceProperty, "ReferenceProperty"},
    {&DTKString, "KString"},
    {&DTObject, "object"},
    {&DTEvent, "event"},
    {&DTStringlist, "stringlist"},
    {&DTFloat, "float"},
    {&DTCharptr, "charptr"},
    {&DTBlob, "Blob"},
    {&DTMatrix, "matrix4x4"},
    {&DTCompound, "Compound"},
    {&DTDistance, "Distance"},
    {&DTPresets, "Presets"},
    {&DTStatistics, "Statistics"},
    {&DTUnits, "Units"},
    {&DTWarning, "Warning"},
    {&DTDateTime, "DateTime"},
    {&DTWeb, "Web"},
    {&DTTextLine, "TextLine"},
    {&DTAlias, "Alias"},
    {&DTVisibilityInheritance, "Visibility Inheritance"}
};

/// The process's data types and their case-blind name table, which maps a name to its index + 1.
struct DataTypeList
{
    KPqxArray<KPqxDataType> mTypes;
    KPqxNameTable mNames{false, 20};
};

DataTypeList &List()
{
    static DataTypeList s_cList;
    return s_cList;
}

} // namespace

KPqxDataType::KPqxDataType(const char *pName, EPqxType pType)
    : mHandle(KPqxPropertyHandle::Create(pName, pType))
{
    if (!mHandle.GetPage())
        mHandle = KPqxPropertyHandle();
}

KPqxDataType::KPqxDataType(const char *pName, const KPqxDataType &pBase)
    : mHandle(KPqxPropertyHandle::Create(pName, pBase.mHandle))
{
    if (!mHandle.GetPage())
        mHandle = KPqxPropertyHandle();
}

bool KPqxDataType::Destroy()
{
    if (!mHandle.GetPage())
        return false;
    KPqxPropertyHandle lRoot(mHandle.GetPage(), 0);
    lRoot.Destroy();
    mHandle = KPqxPropertyHandle();
    return true;
}

bool KPqxDataType::RegisterBuiltIns()
{
    for (const BuiltIn &lRow : kBuiltIns)
        *lRow.mVariable = CreateDataType(lRow.mName, lRow.mType);
    return true;
}

void KPqxDataType::DestroyAll()
{
    DataTypeList &lList = List();
    for (int i = 0; i < lList.mTypes.GetCount(); ++i)
        lList.mTypes[i].Destroy();
    lList.mTypes.Clear();
    lList.mNames.Clear();
    gKPqxDataTypeListChanges.fetch_add(1, std::memory_order_relaxed);
    // A built-in variable used before the next registration is a missing data type, never a
    // page that no longer exists.
    for (const BuiltIn &lRow : kBuiltIns)
        *lRow.mVariable = KPqxDataType();
}

KString KPqxDataType::GetFileTypeName() const
{
    for (const FileTypeName &lRow : kFileTypeNames)
        if (*lRow.mDataType == *this)
            return KString(lRow.mName);
    const EPqxType lType = GetType();
    for (const FileTypeName &lRow : kFileTypeNames)
        if (lRow.mDataType->Valid() && lRow.mDataType->GetType() == lType)
            return KString(lRow.mName);
    return KString("unknown");
}

KPqxDataType KPqxDataType::FindByFileTypeName(const char *pName)
{
    // Built once over the variables, so that it answers what they hold now.
    static KPqxNameTable s_cTable(false, 20);
    static const bool s_bFilled = [] {
        for (const FileTypeName &lRow : kFileTypeNames)
            s_cTable.Add(lRow.mName, const_cast<KPqxDataType *>(lRow.mDataType));
        return true;
    }();
    (void)s_bFilled;
    const auto *lVariable = static_cast<const KPqxDataType *>(s_cTable.Find(pName));
    return lVariable ? *lVariable : KPqxDataType();
}

KPqxDataType KPqxDataType::GetByType(EPqxType pType)
{
    // Reference properties are declared "object", the name files give them.
    if (pType == ePqxReference)
        return DTObject;
    for (const BuiltIn &lRow : kBuiltIns)
        if (lRow.mType == pType && pType != ePqxUndefined)
            return *lRow.mVariable;
    return KPqxDataType();
}

KPqxDataType CreateDataType(const char *pName, EPqxType pType)
{
    KPqxDataType lType(pName, pType);
    if (!lType.Valid())
        return lType;
    DataTypeList &lList = List();
    const int lIndex = lList.mTypes.Add(lType);
    if (lIndex >= 0)
        lList.mNames.Add(pName, reinterpret_cast<void *>(intptr_t(lIndex) + 1));
    gKPqxDataTypeListChanges.fetch_add(1, std::memory_order_relaxed);
    return lType;
}

KPqxDataType FindDataType(const char *pName)
{
    const intptr_t lIndex = reinterpret_cast<intptr_t>(List().mNames.Find(pName)) - 1;
    return lIndex >= 0 ? GetDataType(int(lIndex)) : KPqxDataType();
}

int GetDataTypeCount()
{
    return List().mTypes.GetCount();
}

KPqxDataType GetDataType(int pIndex)
{
    const DataTypeList &lList = List();
    return pIndex >= 0 && pIndex < lList.mTypes.GetCount() ? lList.mTypes[pIndex] : KPqxDataType();
}

} // namespace pqxsdk_2012_0
