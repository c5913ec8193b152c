// The 47 built-in curve-node data types. They register themselves in this order during
// start-up: C++ orders the construction of static objects within one source file only, so all
// of them are defined here, in the order of their global pointers.
#include "animation/KFCurveNodeTypeKinds.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const s_aColorNames[] = {"r", "g", "b"};
const char *const s_aColorAndAlphaNames[] = {"r", "g", "b", "a"};
const char *const s_aUVNames[] = {"U", "V"};
const char *const s_aHSBNames[] = {"H", "S", "B"};

KFCurveNodeNumberType s_cNumberType("Number");
KFCurveNodeTimeType s_cTimeType("Time");
KFCurveNodeVectorType s_cVectorType("Vector");
KFCurveNodeVector4Type s_cVector4Type("Vector4");
KFCurveNodeMatrixType s_cMatrixType("Matrix");
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cRealType("Real", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cIntegerType("Integer", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cFloatType("Float", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cActionType("Action", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cIntensityType("Intensity", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cConeAngleType("Cone angle", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cFogType("Fog", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cShapeType("Shape", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cFieldOfViewType("FieldOfView", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cFieldOfViewXType("FieldOfViewX", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cFieldOfViewYType("FieldOfViewY", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cOpticalCenterXType("OpticalCenterX", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cOpticalCenterYType("OpticalCenterY", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cRollType("Roll", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cCameraIndexType("Camera Index", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cTimeWarpType("TimeWarp", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cVisibilityType("Visibility", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBoolType("Bool", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cEnumType("Enum", &s_cNumberType);
KFCurveNodeNamedType<KFCurveNodeVectorType, 3> s_cColorType("Color", &s_cVectorType, s_aColorNames);
KFCurveNodeNamedType<KFCurveNodeVector4Type, 4> s_cColorAndAlphaType("ColorAndAlpha", &s_cVector4Type, s_aColorAndAlphaNames);
KFCurveNodeNamedType<KFCurveNodeVectorType, 2> s_cTranslationUVType("Translation UV", &s_cVectorType, s_aUVNames);
KFCurveNodeNamedType<KFCurveNodeVectorType, 2> s_cScalingUVType("Scaling UV", &s_cVectorType, s_aUVNames);
KFCurveNodeNamedType<KFCurveNodeVectorType, 3> s_cHSBType("HSB", &s_cVectorType, s_aHSBNames);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cTranslationType("Translation", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cScalingType("Scaling", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cRotationType("Rotation", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cLclTranslationType("Lcl Translation", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cLclScalingType("Lcl Scaling", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cLclRotationType("Lcl Rotation", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cMatrixTranslationType("Matrix Translation", &s_cMatrixType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cMatrixScalingType("Matrix Scaling", &s_cMatrixType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cMatrixRotationType("Matrix Rotation", &s_cMatrixType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cMatrixTransformationType("Matrix Transformation", &s_cMatrixType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cOrientationType("Orientation", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cLookAtType("Look at", &s_cVectorType);
KFCurveNodeDerivedType<KFCurveNodeVector4Type> s_cQuaternionType("Quaternion", &s_cVector4Type);
KFCurveNodeDerivedType<KFCurveNodeVector4Type> s_cLclQuaternionType("Lcl Quaternion", &s_cVector4Type);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cOcclusionType("Occlusion", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cWeightType("Weight", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cIKReachTranslationType("IK Reach Translation", &s_cNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cIKReachRotationType("IK Reach Rotation", &s_cNumberType);

} // namespace

KFCurveNodeType *const KFCurveNodeTypeNumber = &s_cNumberType;
KFCurveNodeType *const KFCurveNodeTypeTime = &s_cTimeType;
KFCurveNodeType *const KFCurveNodeTypeVector = &s_cVectorType;
KFCurveNodeType *const KFCurveNodeTypeVector4 = &s_cVector4Type;
KFCurveNodeType *const KFCurveNodeTypeMatrix = &s_cMatrixType;
KFCurveNodeType *const KFCurveNodeTypeReal = &s_cRealType;
KFCurveNodeType *const KFCurveNodeTypeInteger = &s_cIntegerType;
KFCurveNodeType *const KFCurveNodeTypeFloat = &s_cFloatType;
KFCurveNodeType *const KFCurveNodeTypeAction = &s_cActionType;
KFCurveNodeType *const KFCurveNodeTypeIntensity = &s_cIntensityType;
KFCurveNodeType *const KFCurveNodeTypeConeAngle = &s_cConeAngleType;
KFCurveNodeType *const KFCurveNodeTypeFog = &s_cFogType;
KFCurveNodeType *const KFCurveNodeTypeShape = &s_cShapeType;
KFCurveNodeType *const KFCurveNodeTypeFieldOfView = &s_cFieldOfViewType;
KFCurveNodeType *const KFCurveNodeTypeFieldOfViewX = &s_cFieldOfViewXType;
KFCurveNodeType *const KFCurveNodeTypeFieldOfViewY = &s_cFieldOfViewYType;
KFCurveNodeType *const KFCurveNodeTypeOpticalCenterX = &s_cOpticalCenterXType;
KFCurveNodeType *const KFCurveNodeTypeOpticalCenterY = &s_cOpticalCenterYType;
KFCurveNodeType *const KFCurveNodeTypeRoll = &s_cRollType;
KFCurveNodeType *const KFCurveNodeTypeCameraIndex = &s_cCameraIndexType;
KFCurveNodeType *const KFCurveNodeTypeTimeWarp = &s_cTimeWarpType;
KFCurveNodeType *const KFCurveNodeTypeVisibility = &s_cVisibilityType;
KFCurveNodeType *const KFCurveNodeTypeBool = &s_cBoolType;
KFCurveNodeType *const KFCurveNodeTypeEnum = &s_cEnumType;
KFCurveNodeType *const KFCurveNodeTypeColor = &s_cColorType;
KFCurveNodeType *const KFCurveNodeTypeColorAndAlpha = &s_cColorAndAlphaType;
KFCurveNodeType *const KFCurveNodeTypeTranslationUV = &s_cTranslationUVType;
KFCurveNodeType *const KFCurveNodeTypeScalingUV = &s_cScalingUVType;
KFCurveNodeType *const KFCurveNodeTypeHSB = &s_cHSBType;
KFCurveNodeType *const KFCurveNodeTypeTranslation = &s_cTranslationType;
KFCurveNodeType *const KFCurveNodeTypeScaling = &s_cScalingType;
KFCurveNodeType *const KFCurveNodeTypeRotation = &s_cRotationType;
KFCurveNodeType *const KFCurveNodeTypeLclTranslation = &s_cLclTranslationType;
KFCurveNodeType *const KFCurveNodeTypeLclScaling = &s_cLclScalingType;
KFCurveNodeType *const KFCurveNodeTypeLclRotation = &s_cLclRotationType;
KFCurveNodeType *const KFCurveNodeTypeMatrixTranslation = &s_cMatrixTranslationType;
KFCurveNodeType *const KFCurveNodeTypeMatrixScaling = &s_cMatrixScalingType;
KFCurveNodeType *const KFCurveNodeTypeMatrixRotation = &s_cMatrixRotationType;
KFCurveNodeType *const KFCurveNodeTypeMatrixTransformation = &s_cMatrixTransformationType;
KFCurveNodeType *const KFCurveNodeTypeOrientation = &s_cOrientationType;
KFCurveNodeType *const KFCurveNodeTypeLookAt = &s_cLookAtType;
KFCurveNodeType *const KFCurveNodeTypeQuaternion = &s_cQuaternionType;
KFCurveNodeType *const KFCurveNodeTypeLclQuaternion = &s_cLclQuaternionType;
KFCurveNodeType *const KFCurveNodeTypeOcclusion = &s_cOcclusionType;
KFCurveNodeType *const KFCurveNodeTypeWeight = &s_cWeightType;
KFCurveNodeType *const KFCurveNodeTypeIKReachTranslation = &s_cIKReachTranslationType;
KFCurveNodeType *const KFCurveNodeTypeIKReachRotation = &s_cIKReachRotationType;

} // namespace pqxsdk_2012_0
