#pragma once
/// \file KFCurveNodeType.h
/// The data type of a curve node: what kind of value the node animates (a number, a time, a
/// vector of three or four doubles, a 4 x 4 matrix, or a named variant of one of these), how
/// many channels it has, how its values read and write as text, and the names of its
/// components.
///
/// Values are untyped memory of the type's value size: a Number-kind value is one double, a
/// Time-kind value one 64-bit tick count, a Vector-kind value three doubles, a Vector4-kind
/// value four, a Matrix-kind value sixteen in row order.
///
/// Every type is registered by name in one process-wide registry of at most 50 entries, kept
/// sorted by unsigned bytes. The 47 built-in types are static objects registered during
/// start-up in a fixed order, each reached through its global pointer below. The registry is
/// not synchronised: types are registered at start-up; lookups and text conversions may then
/// run from any thread. Text conversions of numbers use the "C" conventions whatever the
/// process locale.

#include <cstddef>

namespace pqxsdk_2012_0 {

class KFCurveNodeType
{
public:
    /// The registry's capacity.
    static constexpr int kMaxTypeCount = 50;

    /// Value size and component count 0, the type its own base; registers itself when asked.
    /// The name is not copied: it must outlive the type.
    explicit KFCurveNodeType(const char *pName, bool pRegister = false);
    KFCurveNodeType(const KFCurveNodeType &) = delete;
    KFCurveNodeType &operator=(const KFCurveNodeType &) = delete;
    virtual ~KFCurveNodeType();

    /// Writes the type's default value; false for a type without values.
    virtual bool SetDefault(void *pValue) const;
    /// Reads text into a value; false when the text is not of the type's form (components read
    /// before the fault stay written).
    virtual bool FromText(const char *pText, void *pValue) const;
    /// Writes at most length - 1 characters and a NUL; false (nothing written) for a length
    /// below 1 or a type without text.
    virtual bool ToText(char *pBuffer, int pLength, const void *pValue) const;
    /// The name of component i, or null for a type without component names.
    virtual const char *GetComponentName(int pIndex) const;

    /// Appends the type to the registry and sorts it; the type registered before under that
    /// name, or null when the name was new or the registry is full (nothing is appended then).
    KFCurveNodeType *Register();
    /// The registered type of that name ("Trigger" is "Action"); null when none.
    static KFCurveNodeType *Find(const char *pName);
    static int GetTypeCount();
    /// The type at a position of the name-sorted registry, below `GetTypeCount`.
    static KFCurveNodeType *GetTypeAt(int pPosition);

    const char *GetName() const { return mName; }
    int GetValueSize() const { return mValueSize; }
    int GetComponentCount() const { return mComponentCount; }
    KFCurveNodeType *GetBaseType() const { return mBaseType; }

    /// The type of a key value: "Time" for the "Time" type, "Number" for every other.
    KFCurveNodeType *GetKeyValueType() const;
    /// True for "Bool", "Action", "Integer", "Enum", "Camera Index" and "Visibility".
    static bool IsDiscrete(const KFCurveNodeType *pType);
    /// Components within the tolerance of each other (inclusive); byte equality for "Time" and
    /// for types without components.
    bool IsEqual(const void *pValueA, const void *pValueB, double pTolerance) const;

protected:
    int mValueSize = 0;
    int mComponentCount = 0;
    const char *mName;
    KFCurveNodeType *mBaseType;
};

// The global pointers of the built-in types, in the order in which they are registered.
extern KFCurveNodeType *const KFCurveNodeTypeNumber;
extern KFCurveNodeType *const KFCurveNodeTypeTime;
extern KFCurveNodeType *const KFCurveNodeTypeVector;
extern KFCurveNodeType *const KFCurveNodeTypeVector4;
extern KFCurveNodeType *const KFCurveNodeTypeMatrix;
extern KFCurveNodeType *const KFCurveNodeTypeReal;
extern KFCurveNodeType *const KFCurveNodeTypeInteger;
extern KFCurveNodeType *const KFCurveNodeTypeFloat;
extern KFCurveNodeType *const KFCurveNodeTypeAction;
extern KFCurveNodeType *const KFCurveNodeTypeIntensity;
extern KFCurveNodeType *const KFCurveNodeTypeConeAngle;
extern KFCurveNodeType *const KFCurveNodeTypeFog;
extern KFCurveNodeType *const KFCurveNodeTypeShape;
extern KFCurveNodeType *const KFCurveNodeTypeFieldOfView;
extern KFCurveNodeType *const KFCurveNodeTypeFieldOfViewX;
extern KFCurveNodeType *const KFCurveNodeTypeFieldOfViewY;
extern KFCurveNodeType *const KFCurveNodeTypeOpticalCenterX;
extern KFCurveNodeType *const KFCurveNodeTypeOpticalCenterY;
extern KFCurveNodeType *const KFCurveNodeTypeRoll;
extern KFCurveNodeType *const KFCurveNodeTypeCameraIndex;
extern KFCurveNodeType *const KFCurveNodeTypeTimeWarp;
extern KFCurveNodeType *const KFCurveNodeTypeVisibility;
extern KFCurveNodeType *const KFCurveNodeTypeBool;
extern KFCurveNodeType *const KFCurveNodeTypeEnum;
extern KFCurveNodeType *const KFCurveNodeTypeColor;
extern KFCurveNodeType *const KFCurveNodeTypeColorAndAlpha;
extern KFCurveNodeType *const KFCurveNodeTypeTranslationUV;
extern KFCurveNodeType *const KFCurveNodeTypeScalingUV;
extern KFCurveNodeType *const KFCurveNodeTypeHSB;
extern KFCurveNodeType *const KFCurveNodeTypeTranslation;
extern KFCurveNodeType *const KFCurveNodeTypeScaling;
extern KFCurveNodeType *const KFCurveNodeTypeRotation;
extern KFCurveNodeType *const KFCurveNodeTypeLclTranslation;
extern KFCurveNodeType *const KFCurveNodeTypeLclScaling;
extern KFCurveNodeType *const KFCurveNodeTypeLclRotation;
extern KFCurveNodeType *const KFCurveNodeTypeMatrixTranslation;
extern KFCurveNodeType *const KFCurveNodeTypeMatrixScaling;
extern KFCurveNodeType *const KFCurveNodeTypeMatrixRotation;
extern KFCurveNodeType *const KFCurveNodeTypeMatrixTransformation;
extern KFCurveNodeType *const KFCurveNodeTypeOrientation;
extern KFCurveNodeType *const KFCurveNodeTypeLookAt;
extern KFCurveNodeType *const KFCurveNodeTypeQuaternion;
extern KFCurveNodeType *const KFCurveNodeTypeLclQuaternion;
extern KFCurveNodeType *const KFCurveNodeTypeOcclusion;
extern KFCurveNodeType *const KFCurveNodeTypeWeight;
extern KFCurveNodeType *const KFCurveNodeTypeIKReachTranslation;
extern KFCurveNodeType *const KFCurveNodeTypeIKReachRotation;

} // namespace pqxsdk_2012_0
