// The built-in data types, the process's list and its names, and the names files use.
#include "core/values/KPqxDataType.h"

#include "system/KPqxPooledName.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;

namespace pqx_data_type_test {

/// Registers the built-in data types for a test and ends every data type afterwards.
class KPqxDataType : public ::testing::Test
{
protected:
    KPqxDataType()
    {
        KPqxStringPoolCreate();
        pqxsdk_2012_0::KPqxDataType::RegisterBuiltIns();
    }
    ~KPqxDataType() override
    {
        pqxsdk_2012_0::KPqxDataType::DestroyAll();
        KPqxStringPoolDestroy();
    }
};

using DataType = pqxsdk_2012_0::KPqxDataType;

TEST_F(KPqxDataType, TheBuiltInsInTheirOrderWithTheirCodes)
{
    struct Row
    {
        const DataType *mVariable;
        const char *mName;
        int mType;
    };
    const Row lRows[] = {
        {&DTByte, "Byte", 1},
        {&DTUByte, "UByte", 2},
        {&DTShort, "Short", 3},
        {&DTUShort, "UShort", 4},
        {&DTUInteger, "UInteger", 5},
        {&DTLongLong, "LongLong", 6},
        {&DTULongLong, "ULongLong", 7},
        {&DTHalfFloat, "HalfFloat", 8},
        {&DTBool, "Bool", 9},
        {&DTInteger, "Integer", 10},
        {&DTFloat, "Float", 11},
        {&DTNumber, "Number", 12},
        {&DTVector2, "Vector2", 13},
        {&DTVector, "Vector", 14},
        {&DTVector4, "Vector4", 15},
        {&DTMatrix, "Matrix", 16},
        {&DTEnum, "Enum", 17},
        {&DTStringlist, "stringlist", 17},
        {&DTTime, "Time", 19},
        {&DTTimeCode, "TimeCode", 14},
        {&DTReference, "Reference", 20},
        {&DTKString, "KString", 18},
        {&DTCharptr, "charptr", 18},
        {&DTAction, "Action", 9},
        {&DTEvent, "event", 0},
        {&DTCompound, "Compound", 0},
        {&DTBlob, "Blob", 21},
        {&DTDistance, "Distance", 22},
        {&DTDateTime, "DateTime", 23},
        {&DTColor, "Color", 14},
        {&DTColorAndAlpha, "ColorAndAlpha", 15},
        {&DTObject, "object", 20},
        {&DTReferenceProperty, "ReferenceProperty", 20},
        {&DTReal, "Real", 12},
        {&DTVector3D, "Vector3D", 14},
        {&DTVector4D, "Vector4D", 15},
        {&DTTranslation, "Translation", 14},
        {&DTRotation, "Rotation", 14},
        {&DTScaling, "Scaling", 14},
        {&DTQuaternion, "Quaternion", 15},
        {&DTLclTranslation, "Lcl Translation", 14},
        {&DTLclRotation, "Lcl Rotation", 14},
        {&DTLclScaling, "Lcl Scaling", 14},
        {&DTLclQuaternion, "Lcl Quaternion", 15},
        {&DTMatrixTransformation, "Matrix Transformation", 16},
        {&DTMatrixTranslation, "Matrix Translation", 16},
        {&DTMatrixRotation, "Matrix Rotation", 16},
        {&DTMatrixScaling, "Matrix Scaling", 16},
        {&DTEmissive, "Emissive", 14},
        {&DTEmissiveFactor, "EmissiveFactor", 12},
        {&DTAmbient, "Ambient", 14},
        {&DTAmbientFactor, "AmbientFactor", 12},
        {&DTDiffuse, "Diffuse", 14},
        {&DTDiffuseFactor, "DiffuseFactor", 12},
        {&DTNormalMap, "NormalMap", 14},
        {&DTBump, "Bump", 12},
        {&DTTransparent, "Transparent", 14},
        {&DTTransparencyFactor, "TransparencyFactor", 12},
        {&DTSpecular, "Specular", 14},
        {&DTSpecularFactor, "SpecularFactor", 12},
        {&DTShininess, "Shininess", 12},
        {&DTReflection, "Reflection", 14},
        {&DTReflectionFactor, "ReflectionFactor", 12},
        {&DTDisplacement, "Displacement", 14},
        {&DTVectorDisplacement, "VectorDisplacement", 14},
        {&DTUnknownFactor, "Unknown Factor", 12},
        {&DTUnknownTexture, "Unknown texture", 14},
        {&DTUrl, "Url", 18},
        {&DTXRefUrl, "XRefUrl", 18},
        {&DTLayerElementUndefined, "LayerElementUndefined", 0},
        {&DTLayerElementNormal, "LayerElementNormal", 15},
        {&DTLayerElementBinormal, "LayerElementBinormal", 15},
        {&DTLayerElementTangent, "LayerElementTangent", 15},
        {&DTLayerElementMaterial, "LayerElementMaterial", 20},
        {&DTLayerElementTexture, "LayerElementTexture", 20},
        {&DTLayerElementPolygonGroup, "LayerElementPolygonGroup", 10},
        {&DTLayerElementUV, "LayerElementUV", 13},
        {&DTLayerElementVertexColor, "LayerElementVertexColor", 15},
        {&DTLayerElementSmoothing, "LayerElementSmoothing", 10},
        {&DTLayerElementCrease, "LayerElementCrease", 12},
        {&DTLayerElementHole, "LayerElementHole", 9},
        {&DTLayerElementUserData, "LayerElementUserData", 20},
        {&DTLayerElementVisibility, "LayerElementVisibility", 9},
        {&DTIntensity, "Intensity", 12},
        {&DTConeAngle, "Cone angle", 12},
        {&DTFog, "Fog", 12},
        {&DTShape, "Shape", 12},
        {&DTFieldOfView, "FieldOfView", 12},
        {&DTFieldOfViewX, "FieldOfViewX", 12},
        {&DTFieldOfViewY, "FieldOfViewY", 12},
        {&DTOpticalCenterX, "OpticalCenterX", 12},
        {&DTOpticalCenterY, "OpticalCenterY", 12},
        {&DTRoll, "Roll", 12},
        {&DTCameraIndex, "Camera Index", 10},
        {&DTTimeWarp, "TimeWarp", 12},
        {&DTVisibility, "Visibility", 12},
        {&DTVisibilityInheritance, "Visibility Inheritance", 9},
        {&DTTranslationUV, "Translation UV", 14},
        {&DTScalingUV, "Scaling UV", 14},
        {&DTTextureRotation, "TextureRotation", 14},
        {&DTHSB, "HSB", 14},
        {&DTOrientation, "Orientation", 14},
        {&DTLookAt, "Look at", 14},
        {&DTOcclusion, "Occlusion", 12},
        {&DTWeight, "Weight", 12},
        {&DTIKReachTranslation, "IK Reach Translation", 12},
        {&DTIKReachRotation, "IK Reach Rotation", 12},
        {&DTPresets, "Presets", 17},
        {&DTStatistics, "Statistics", 18},
        {&DTUnits, "Units", 18},
        {&DTWarning, "Warning", 18},
        {&DTWeb, "Web", 18},
        {&DTTextLine, "TextLine", 18},
        {&DTAlias, "Alias", 17}
    };
    ASSERT_EQ(GetDataTypeCount(), 114);
    int lIndex = 0;
    for (const Row &r : lRows) {
        EXPECT_EQ(r.mVariable->GetName(), r.mName);
        EXPECT_EQ(r.mVariable->GetType(), r.mType) << r.mName;
        EXPECT_EQ(GetDataType(lIndex++), *r.mVariable) << r.mName << " in its place of the list";
    }
}

TEST_F(KPqxDataType, FileTypeNamesBothWays)
{
    struct Row
    {
        const DataType *mType;
        const char *mFileName;
    };
    const Row lNames[] = {{&DTBool, "bool"},         {&DTInteger, "int"},
                          {&DTMatrix, "matrix4x4"},  {&DTLclTranslation, "ColorRGB"},
                          {&DTVisibility, "double"}, {&DTReal, "double"},
                          {&DTReference, "ReferenceProperty"}, {&DTLayerElementUndefined, "event"},
                          {&DTAction, "Action"}};
    for (const Row &r : lNames)
        EXPECT_EQ(r.mType->GetFileTypeName(), r.mFileName) << r.mType->GetName().BufferConst();
    DataType lNoRow("NoRow", EPqxType(24));
    EXPECT_EQ(lNoRow.GetFileTypeName(), "unknown");
    lNoRow.Destroy();

    EXPECT_EQ(DataType::FindByFileTypeName("bool"), DTBool);
    EXPECT_EQ(DataType::FindByFileTypeName("BOOL"), DTBool);
    EXPECT_EQ(DataType::FindByFileTypeName("Vector"), DTUndefined) << "a data type name, not a file name";
    EXPECT_EQ(DataType::FindByFileTypeName("Vector3D"), DTVector);
    EXPECT_EQ(FindDataType("Vector3D"), DTVector3D);
    // Every row of the table comes back from its own file name.
    const DataType *lTabled[] = {&DTByte,    &DTUByte,         &DTShort,    &DTUShort,     &DTUInteger,  &DTLongLong,
                                 &DTULongLong, &DTHalfFloat,    &DTAction,   &DTBool,       &DTInteger,   &DTColor,
                                 &DTColorAndAlpha, &DTTime,     &DTTimeCode, &DTEnum,       &DTNumber,    &DTVector2,
                                 &DTVector,  &DTVector4,        &DTReferenceProperty, &DTKString, &DTObject, &DTEvent,
                                 &DTStringlist, &DTFloat,       &DTCharptr,  &DTBlob,       &DTMatrix,    &DTCompound,
                                 &DTDistance, &DTPresets,       &DTStatistics, &DTUnits,    &DTWarning,   &DTDateTime,
                                 &DTWeb,     &DTTextLine,       &DTAlias,    &DTVisibilityInheritance};
    for (const DataType *d : lTabled)
        EXPECT_EQ(DataType::FindByFileTypeName(d->GetFileTypeName()), *d) << d->GetName().BufferConst();
}

TEST_F(KPqxDataType, ByValueTypeTheBaseBuiltIn)
{
    const std::pair<EPqxType, const DataType *> lRows[] = {
        {ePqxBool, &DTBool},     {ePqxInt, &DTInteger},  {ePqxDouble, &DTNumber}, {ePqxDouble3, &DTVector},
        {ePqxEnum, &DTEnum},     {ePqxString, &DTKString}, {ePqxTime, &DTTime},   {ePqxReference, &DTObject},
        {ePqxDateTime, &DTDateTime}};
    for (const auto &[lType, lDataType] : lRows)
        EXPECT_EQ(DataType::GetByType(lType), *lDataType) << lDataType->GetName().BufferConst();
    EXPECT_EQ(DataType::GetByType(ePqxReference).GetName(), "object");
    for (EPqxType lNone : {ePqxUndefined, ePqxTypeCount, EPqxType(-1)})
        EXPECT_FALSE(DataType::GetByType(lNone).Valid()) << int(lNone);
}

TEST_F(KPqxDataType, TheListByNameDerivedTypesAndCopies)
{
    EXPECT_EQ(FindDataType("color"), DTColor);
    EXPECT_EQ(FindDataType("absent"), DTUndefined);
    EXPECT_EQ(DTUndefined.GetType(), ePqxUndefined);
    EXPECT_EQ(DTUndefined.GetName(), "");
    EXPECT_FALSE(DTUndefined.Valid());

    const DataType lRead = CreateDataType("FromAFile", ePqxDouble);
    EXPECT_EQ(GetDataTypeCount(), 115);
    EXPECT_EQ(FindDataType("FROMAFILE"), lRead);
    DataType lDerived("Derived", DTColor);
    EXPECT_EQ(lDerived.GetType(), ePqxDouble3);
    EXPECT_EQ(lDerived.GetName(), "Derived");
    const DataType lCopy = lDerived;
    EXPECT_EQ(lCopy.GetHandle().GetPage(), lDerived.GetHandle().GetPage()) << "copies share the page";
    EXPECT_TRUE(lDerived.Destroy());
    EXPECT_FALSE(lDerived.Valid());
    EXPECT_FALSE(lDerived.Destroy());
}

TEST_F(KPqxDataType, DestroyAllLeavesUndefinedVariablesUntilTheNextRegistration)
{
    DataType::DestroyAll();
    EXPECT_EQ(DTBool, DTUndefined);
    EXPECT_EQ(DataType::FindByFileTypeName("bool"), DTUndefined);
    EXPECT_EQ(GetDataTypeCount(), 0);
    DataType::RegisterBuiltIns();
    EXPECT_TRUE(DTBool.Valid());
    EXPECT_EQ(DataType::FindByFileTypeName("bool"), DTBool);
    EXPECT_EQ(DTBool.GetName(), "Bool");
}

} // namespace pqx_data_type_test
