// The 47 built-in curve-node data types. They register themselves in this order during
// start-up: C++ orders the construction of static objects within one source file only, so all
// of them are defined here, in the order of their global pointers.
#include "animation/KFCurveNodeTypeKinds.h"

namespace pqxsdk_2012_0 {

namespace {

// The named types keep a reference to these arrays, not a copy, so the arrays need static
// lifetime. Being filled with string literals, they are ready before the constructors below run.
// The array length has to equal the NameCount written in the type.
const char *const s_aCurveNodeColorNames[] = {"r", "g", "b"};
const char *const s_aCurveNodeColorAndAlphaNames[] = {"r", "g", "b", "a"};
// Two names for a kind of three components: index 2 is answered with "?", although the value still
// holds and writes a third double.
const char *const s_aCurveNodeUVNames[] = {"U", "V"};
const char *const s_aCurveNodeHSBNames[] = {"H", "S", "B"};

// The five kinds come first, and the addresses of four of them become the mBaseType of the types
// below. Objects of one file are destroyed in reverse order, so a derived type is gone before the
// kind it points to.
KFCurveNodeNumberType s_cBuiltInNumberType("Number");
// No later definition uses this kind as its base. Its value is a 64-bit integer, so it must not be
// read as a double.
KFCurveNodeTimeType s_cBuiltInTimeType("Time");
KFCurveNodeVectorType s_cBuiltInVectorType("Vector");
KFCurveNodeVector4Type s_cBuiltInVector4Type("Vector4");
KFCurveNodeMatrixType s_cBuiltInMatrixType("Matrix");
// The Kind constructor completes before mBaseType is assigned, so the base type is not yet set
// while the type registers itself. A type made from this template differs from its kind in name
// and base, not in value layout or text.
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInRealType("Real", &s_cBuiltInNumberType);
// Stored as a double like its kind, with no rounding: "2.7" stays 2.7, and 3 is written as "3.00".
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInIntegerType("Integer", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInFloatType("Float", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInActionType("Action", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInIntensityType("Intensity", &s_cBuiltInNumberType);
// The quoted text and the identifier may differ in spaces and case, as they do here, so neither
// can be derived from the other.
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInConeAngleType("Cone angle", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInFogType("Fog", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInShapeType("Shape", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInFieldOfViewType("FieldOfView", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInFieldOfViewXType("FieldOfViewX", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInFieldOfViewYType("FieldOfViewY", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInOpticalCenterXType("OpticalCenterX", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInOpticalCenterYType("OpticalCenterY", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInRollType("Roll", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInCameraIndexType("Camera Index", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInTimeWarpType("TimeWarp", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInVisibilityType("Visibility", &s_cBuiltInNumberType);
// Also one double: 1 is written as "1.00", and reading accepts other numbers than 0 and 1.
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInBoolType("Bool", &s_cBuiltInNumberType);
// The value is the number alone; a text label has no leading number and would be read as 0.
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInEnumType("Enum", &s_cBuiltInNumberType);
// Three doubles named r, g and b in place of x, y and z. The values 1, 0.5 and 0 are written as
// "{1.00,0.50,0.00}".
KFCurveNodeNamedType<KFCurveNodeVectorType, 3> s_cBuiltInColorType("Color", &s_cBuiltInVectorType, s_aCurveNodeColorNames);
KFCurveNodeNamedType<KFCurveNodeVector4Type, 4> s_cBuiltInColorAndAlphaType("ColorAndAlpha", &s_cBuiltInVector4Type, s_aCurveNodeColorAndAlphaNames);
// The text still needs three numbers: "{1,2,0}" is accepted, while "{1,2}" fails after its two
// numbers have been stored.
KFCurveNodeNamedType<KFCurveNodeVectorType, 2> s_cBuiltInTranslationUVType("Translation UV", &s_cBuiltInVectorType, s_aCurveNodeUVNames);
KFCurveNodeNamedType<KFCurveNodeVectorType, 2> s_cBuiltInScalingUVType("Scaling UV", &s_cBuiltInVectorType, s_aCurveNodeUVNames);
KFCurveNodeNamedType<KFCurveNodeVectorType, 3> s_cBuiltInHSBType("HSB", &s_cBuiltInVectorType, s_aCurveNodeHSBNames);
// Without a name table the vector kind's own x, y and z apply.
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInTranslationType("Translation", &s_cBuiltInVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInScalingType("Scaling", &s_cBuiltInVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInRotationType("Rotation", &s_cBuiltInVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInLclTranslationType("Lcl Translation", &s_cBuiltInVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInLclScalingType("Lcl Scaling", &s_cBuiltInVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInLclRotationType("Lcl Rotation", &s_cBuiltInVectorType);
// Each value is sixteen doubles, 128 bytes. Neither the matrix kind nor this template overrides
// GetComponentName, so the base class answers.
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cBuiltInMatrixTranslationType("Matrix Translation", &s_cBuiltInMatrixType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cBuiltInMatrixScalingType("Matrix Scaling", &s_cBuiltInMatrixType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cBuiltInMatrixRotationType("Matrix Rotation", &s_cBuiltInMatrixType);
KFCurveNodeDerivedType<KFCurveNodeMatrixType> s_cBuiltInMatrixTransformationType("Matrix Transformation", &s_cBuiltInMatrixType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInOrientationType("Orientation", &s_cBuiltInVectorType);
KFCurveNodeDerivedType<KFCurveNodeVectorType> s_cBuiltInLookAtType("Look at", &s_cBuiltInVectorType);
// The components are x, y, z and then w, and the inherited default sets the four of them to 0, w
// included.
KFCurveNodeDerivedType<KFCurveNodeVector4Type> s_cBuiltInQuaternionType("Quaternion", &s_cBuiltInVector4Type);
KFCurveNodeDerivedType<KFCurveNodeVector4Type> s_cBuiltInLclQuaternionType("Lcl Quaternion", &s_cBuiltInVector4Type);
// Number types again, placed after the vector and matrix ones: grouping them with the earlier
// number types would change the order in which the types register.
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInOcclusionType("Occlusion", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInWeightType("Weight", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInIKReachTranslationType("IK Reach Translation", &s_cBuiltInNumberType);
KFCurveNodeDerivedType<KFCurveNodeNumberType> s_cBuiltInIKReachRotationType("IK Reach Rotation", &s_cBuiltInNumberType);

} // namespace

// Each pointer is an address constant, set before start-up constructors run, but the object behind
// it is usable only after its own constructor. Static constructors in another file can thus see a
// non-null pointer to a type that is not built yet.
KFCurveNodeType *const KFCurveNodeTypeNumber = &s_cBuiltInNumberType;
KFCurveNodeType *const KFCurveNodeTypeTime = &s_cBuiltInTimeType;
KFCurveNodeType *const KFCurveNodeTypeVector = &s_cBuiltInVectorType;
KFCurveNodeType *const KFCurveNodeTypeVector4 = &s_cBuiltInVector4Type;
KFCurveNodeType *const KFCurveNodeTypeMatrix = &s_cBuiltInMatrixType;
KFCurveNodeType *const KFCurveNodeTypeReal = &s_cBuiltInRealType;
KFCurveNodeType *const KFCurveNodeTypeInteger = &s_cBuiltInIntegerType;
KFCurveNodeType *const KFCurveNodeTypeFloat = &s_cBuiltInFloatType;
KFCurveNodeType *const KFCurveNodeTypeAction = &s_cBuiltInActionType;
KFCurveNodeType *const KFCurveNodeTypeIntensity = &s_cBuiltInIntensityType;
KFCurveNodeType *const KFCurveNodeTypeConeAngle = &s_cBuiltInConeAngleType;
KFCurveNodeType *const KFCurveNodeTypeFog = &s_cBuiltInFogType;
KFCurveNodeType *const KFCurveNodeTypeShape = &s_cBuiltInShapeType;
KFCurveNodeType *const KFCurveNodeTypeFieldOfView = &s_cBuiltInFieldOfViewType;
KFCurveNodeType *const KFCurveNodeTypeFieldOfViewX = &s_cBuiltInFieldOfViewXType;
KFCurveNodeType *const KFCurveNodeTypeFieldOfViewY = &s_cBuiltInFieldOfViewYType;
KFCurveNodeType *const KFCurveNodeTypeOpticalCenterX = &s_cBuiltInOpticalCenterXType;
KFCurveNodeType *const KFCurveNodeTypeOpticalCenterY = &s_cBuiltInOpticalCenterYType;
KFCurveNodeType *const KFCurveNodeTypeRoll = &s_cBuiltInRollType;
KFCurveNodeType *const KFCurveNodeTypeCameraIndex = &s_cBuiltInCameraIndexType;
KFCurveNodeType *const KFCurveNodeTypeTimeWarp = &s_cBuiltInTimeWarpType;
KFCurveNodeType *const KFCurveNodeTypeVisibility = &s_cBuiltInVisibilityType;
KFCurveNodeType *const KFCurveNodeTypeBool = &s_cBuiltInBoolType;
KFCurveNodeType *const KFCurveNodeTypeEnum = &s_cBuiltInEnumType;
KFCurveNodeType *const KFCurveNodeTypeColor = &s_cBuiltInColorType;
KFCurveNodeType *const KFCurveNodeTypeColorAndAlpha = &s_cBuiltInColorAndAlphaType;
KFCurveNodeType *const KFCurveNodeTypeTranslationUV = &s_cBuiltInTranslationUVType;
KFCurveNodeType *const KFCurveNodeTypeScalingUV = &s_cBuiltInScalingUVType;
KFCurveNodeType *const KFCurveNodeTypeHSB = &s_cBuiltInHSBType;
KFCurveNodeType *const KFCurveNodeTypeTranslation = &s_cBuiltInTranslationType;
KFCurveNodeType *const KFCurveNodeTypeScaling = &s_cBuiltInScalingType;
KFCurveNodeType *const KFCurveNodeTypeRotation = &s_cBuiltInRotationType;
KFCurveNodeType *const KFCurveNodeTypeLclTranslation = &s_cBuiltInLclTranslationType;
KFCurveNodeType *const KFCurveNodeTypeLclScaling = &s_cBuiltInLclScalingType;
KFCurveNodeType *const KFCurveNodeTypeLclRotation = &s_cBuiltInLclRotationType;
KFCurveNodeType *const KFCurveNodeTypeMatrixTranslation = &s_cBuiltInMatrixTranslationType;
KFCurveNodeType *const KFCurveNodeTypeMatrixScaling = &s_cBuiltInMatrixScalingType;
KFCurveNodeType *const KFCurveNodeTypeMatrixRotation = &s_cBuiltInMatrixRotationType;
KFCurveNodeType *const KFCurveNodeTypeMatrixTransformation = &s_cBuiltInMatrixTransformationType;
KFCurveNodeType *const KFCurveNodeTypeOrientation = &s_cBuiltInOrientationType;
KFCurveNodeType *const KFCurveNodeTypeLookAt = &s_cBuiltInLookAtType;
KFCurveNodeType *const KFCurveNodeTypeQuaternion = &s_cBuiltInQuaternionType;
KFCurveNodeType *const KFCurveNodeTypeLclQuaternion = &s_cBuiltInLclQuaternionType;
KFCurveNodeType *const KFCurveNodeTypeOcclusion = &s_cBuiltInOcclusionType;
KFCurveNodeType *const KFCurveNodeTypeWeight = &s_cBuiltInWeightType;
KFCurveNodeType *const KFCurveNodeTypeIKReachTranslation = &s_cBuiltInIKReachTranslationType;
// A new type needs an object above and a pointer here, both appended at the end so that the
// existing types keep their places in the order.
KFCurveNodeType *const KFCurveNodeTypeIKReachRotation = &s_cBuiltInIKReachRotationType;

} // namespace pqxsdk_2012_0
