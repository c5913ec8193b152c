#pragma once
/// \file KFCurveNodeTypeKinds.h
/// The five kinds of curve-node data type (Number, Time, Vector, Vector4, Matrix) and the
/// derived types, which keep their kind's value and text operations and name their components
/// their own way. Each kind registers itself when constructed.

#include "animation/KFCurveNodeType.h"

namespace pqxsdk_2012_0 {

/// One double.
class KFCurveNodeNumberType : public KFCurveNodeType
{
public:
    explicit KFCurveNodeNumberType(const char *pName);
    bool SetDefault(void *pValue) const override;
    /// The C library's reading of the text's leading number; 0 when there is none. Always true.
    bool FromText(const char *pText, void *pValue) const override;
    /// Fixed point with two decimals.
    bool ToText(char *pBuffer, int pLength, const void *pValue) const override;
};

/// One 64-bit tick count, read and written as a time text of the default mode and protocol.
class KFCurveNodeTimeType : public KFCurveNodeType
{
public:
    explicit KFCurveNodeTimeType(const char *pName);
    bool SetDefault(void *pValue) const override;
    /// True; a text that is no time leaves the value as it was.
    bool FromText(const char *pText, void *pValue) const override;
    bool ToText(char *pBuffer, int pLength, const void *pValue) const override;
    /// "?" for every index.
    const char *GetComponentName(int pIndex) const override;
};

/// N doubles written as a brace list "{a,b,...}" with two decimals each. N is 3 (Vector), 4
/// (Vector4) or 16 (Matrix).
class KFCurveNodeBraceListType : public KFCurveNodeType
{
public:
    KFCurveNodeBraceListType(const char *pName, int pComponentCount);
    bool SetDefault(void *pValue) const override;
    /// "{" then N numbers separated by "," then "}"; what follows the "}" is not read. White
    /// space is accepted only before a number.
    bool FromText(const char *pText, void *pValue) const override;
    bool ToText(char *pBuffer, int pLength, const void *pValue) const override;
};

class KFCurveNodeVectorType : public KFCurveNodeBraceListType
{
public:
    explicit KFCurveNodeVectorType(const char *pName)
        : KFCurveNodeBraceListType(pName, 3)
    {
    }
    /// "x", "y", "z", then "?".
    const char *GetComponentName(int pIndex) const override;
};

class KFCurveNodeVector4Type : public KFCurveNodeBraceListType
{
public:
    explicit KFCurveNodeVector4Type(const char *pName)
        : KFCurveNodeBraceListType(pName, 4)
    {
    }
    /// "x", "y", "z", "w", then "?".
    const char *GetComponentName(int pIndex) const override;
};

/// Sixteen doubles in row order; no component names.
class KFCurveNodeMatrixType : public KFCurveNodeBraceListType
{
public:
    explicit KFCurveNodeMatrixType(const char *pName)
        : KFCurveNodeBraceListType(pName, 16)
    {
    }
};

/// A type derived from a kind: the kind's operations, its own base type.
template <class Kind>
class KFCurveNodeDerivedType : public Kind
{
public:
    KFCurveNodeDerivedType(const char *pName, KFCurveNodeType *pBaseType)
        : Kind(pName)
    {
        this->mBaseType = pBaseType;
    }
};

/// A derived type with its own component names; "?" past them.
template <class Kind, int NameCount>
class KFCurveNodeNamedType : public KFCurveNodeDerivedType<Kind>
{
public:
    KFCurveNodeNamedType(const char *pName, KFCurveNodeType *pBaseType, const char *const (&pNames)[NameCount])
        : KFCurveNodeDerivedType<Kind>(pName, pBaseType)
        , mNames(pNames)
    {
    }
    const char *GetComponentName(int pIndex) const override
    {
        return pIndex >= 0 && pIndex < NameCount ? mNames[pIndex] : "?";
    }

private:
    const char *const (&mNames)[NameCount];
};

} // namespace pqxsdk_2012_0
