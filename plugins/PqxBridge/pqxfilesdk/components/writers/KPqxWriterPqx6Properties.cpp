// The version-6 writer's object headers, property blocks, "Property" lines and object flags.
#include "writers/KPqxWriterPqx6.h"

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"
#include "system/KPqxProgress.h"
#include "system/KTime.h"
#include "writers/KPqxWriteBlobValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The property flags the "Property" lines show or obey.
constexpr uint32_t cPqx6Animatable = 1;
// Besides giving the letter U, this flag is a condition for the limits and for the enumeration
// item list at the end of a line.
constexpr uint32_t cPqx6UserDefined = 2;
// Shown as a plus sign, and only after the letter A: on a property that is not animatable this
// flag leaves no trace.
constexpr uint32_t cPqx6Animated = 8;
// WriteProperty returns on this flag before it opens a field, so such a property leaves nothing at
// all in the block.
constexpr uint32_t cPqx6NeverWritten = 32;
constexpr uint32_t cPqx6Hidden = 64;
/// The part of an object's flag word files keep.
constexpr uint32_t cPqx6ObjectFlagsMask = 0xFFFFF;

/// The value types whose lines carry limits.
bool Pqx6HasLimits(EPqxType pType)
{
    // The first test is a range over the declared order of the enumerators, so a type inserted
    // between ePqxChar and ePqxHalfFloat would start to carry limits. Pqx6WriteLimit must know the
    // form of whatever passes here.
    return (pType >= ePqxChar && pType <= ePqxHalfFloat) || pType == ePqxInt || pType == ePqxDouble;
}

/// The double truncated towards zero into the integer type, held within its range (a limit
/// may be infinite, which no integer holds); not-a-number gives 0.
template <typename Int>
Int Pqx6Truncate(double pValue)
{
    // Not-a-number has to be caught first: both comparisons below are false for it, and converting
    // it to an integer is undefined.
    if (std::isnan(pValue))
        return 0;
    const double lLow = double(std::numeric_limits<Int>::min());
    // For int64_t the maximum has no exact double and rounds up to 2^63. The comparison below
    // therefore has to include equality, or a value of exactly 2^63 would reach the cast out of
    // range.
    const double lHigh = double(std::numeric_limits<Int>::max());
    if (pValue <= lLow)
        return std::numeric_limits<Int>::min();
    if (pValue >= lHigh)
        return std::numeric_limits<Int>::max();
    // The value now lies strictly between the bounds, so the cast is defined. For int8_t, 3.7
    // gives 3 and -3.7 gives -3, while 300 has already been returned as 127.
    return Int(std::trunc(pValue));
}

/// A limit in the value's own form: the integer widths, doubles for the others.
void Pqx6WriteLimit(KPqxFile &pFile, EPqxType pType, double pLimit)
{
    switch (pType) {
    case ePqxChar:
    case ePqxUChar:
        pFile.FieldWriteByte(Pqx6Truncate<int8_t>(pLimit));
        break;
    case ePqxShort:
    case ePqxUShort:
        pFile.FieldWriteShort(Pqx6Truncate<int16_t>(pLimit));
        break;
    case ePqxUInt:
    case ePqxInt:
        pFile.FieldWriteInt(Pqx6Truncate<int32_t>(pLimit));
        break;
    case ePqxLongLong:
    case ePqxULongLong:
        pFile.FieldWriteLong(Pqx6Truncate<int64_t>(pLimit));
        break;
    default:
        // Half floats and doubles arrive here. A half float's limits are thus doubles even though
        // its value is written as a float.
        pFile.FieldWriteDouble(pLimit);
        break;
    }
}

/// A limit the line can carry: present and finite.
bool Pqx6FiniteLimit(bool pPresent, double pLimit)
{
    // Infinities and not-a-number count as no limit, even when the property says it has one.
    return pPresent && std::isfinite(pLimit);
}

/// Whether the object instanced from has a property of the same plain name and an equal value.
bool Pqx6SameAsReferenced(const KPqxObject *pReferenced, const KPqxProperty &pProperty)
{
    // An object that is not an instance has no referenced object, so none of its properties is
    // held back on this ground.
    if (!pReferenced)
        return false;
    // A property with the same name but another value does not end the search, since a later one
    // may still match on both.
    const KString lName = pProperty.GetName();
    for (KPqxProperty lThere = pReferenced->GetFirstProperty(); lThere.IsValid();
         lThere = pReferenced->GetNextProperty(lThere))
        if (lThere.GetName() == lName && pProperty.CompareValue(lThere))
            return true;
    return false;
}

} // namespace

// True for geometry other than meshes, patches and nurbs. Null and attributes that are not
// geometry give false, so callers that need a real attribute must test for null themselves, as
// IsInlineAttribute does.
bool KPqxWriterPqx6::IsSeparateAttribute(const KPqxNodeAttribute *pAttribute)
{
    if (!pAttribute || !pAttribute->Is(KPqxGeometry::ClassId))
        return false;
    return !pAttribute->Is(KPqxMesh::ClassId) && !pAttribute->Is(KPqxPatch::ClassId) &&
           !pAttribute->Is(KPqxNurb::ClassId);
}

// An attribute attached to no node is neither inline nor, unless it is geometry of another kind,
// separate.
bool KPqxWriterPqx6::IsInlineAttribute(const KPqxNodeAttribute *pAttribute)
{
    return pAttribute && pAttribute->GetNodeCount() > 0 && !IsSeparateAttribute(pAttribute);
}

// On success the field is left open: the caller writes the block and then calls FieldWriteEnd. On
// false nothing was opened, so the caller must skip both. WriteDocumentReferences fills
// mReferenceTable with the names used here, so it has to run before the header of any instance is
// written.
bool KPqxWriterPqx6::WriteObjectHeader(KPqxObject *pObject, const char *pTypeName)
{
    if (!pObject || !pTypeName)
        return false;
    // The reference is looked up before the field is opened: a header given up halfway would
    // leave the field open and nest every later field of the file inside it.
    const KString *lReferenceName = nullptr;
    if (const KPqxObject *lReferenced = pObject->GetReferencedObject()) {
        if (mReferenceTable)
            for (const ReferenceEntry &lEntry : *mReferenceTable)
                if (lEntry.mReferenced == lReferenced) {
                    // This points into the table entry, which stays valid because the table is not
                    // changed before the name is written below.
                    lReferenceName = &lEntry.mName;
                    break;
                }
        // This is reached for an instance when no table is set as well as when the table lacks its
        // object. Written without the reference, the object would lose its link to the original.
        if (!lReferenceName) {
            char lText[1024];
            // The size bound cuts an overlong object name short and still terminates the text.
            std::snprintf(lText, sizeof lText,
                          "Object %s instances an object that is not in the document references; it was not "
                          "written\n",
                          pObject->GetNameWithPrefix().BufferConst());
            mWarnings += lText;
            return false;
        }
    }
    mFile->FieldWriteBegin(pTypeName);
    mFile->FieldWriteString(pObject->GetNameWithPrefix());
    mFile->FieldWriteString(pObject->GetTypeName());
    if (lReferenceName) {
        mFile->FieldWriteString("ReferenceTo");
        mFile->FieldWriteString(*lReferenceName);
    }
    return true;
}

bool KPqxWriterPqx6::WriteObjectProperties(KPqxObject *pObject)
{
    if (!pObject)
        return false;
    // Progress moves by one unit per object, and not at all while mOutsideObjects is set.
    if (mProgress && !mOutsideObjects)
        mProgress->Update(1.0f, pObject->GetName());
    WritePropertyBlock(pObject);
    WriteObjectFlags(pObject);
    return true;
}

// Writes one block holding the object's properties and, for a node, those of its first attribute
// if that is not a separate one. The block is written even when every property is skipped, in
// which case it is empty.
bool KPqxWriterPqx6::WritePropertyBlock(KPqxObject *pObject)
{
    KPqxFile &lFile = *mFile;
    const KPqxObject *lReferenced = pObject->GetReferencedObject();
    // The order of this array is the order in the file: the object's own properties first, then
    // the attribute's. The second slot stays null for anything but a node with a suitable
    // attribute.
    KPqxObject *lOwners[2] = {pObject, nullptr};
    if (auto *lNode = KPqxCast<KPqxNode>(pObject); lNode && lNode->GetNodeAttributeCount() > 0) {
        KPqxNodeAttribute *lAttribute = lNode->GetNodeAttributeByIndex(0);
        if (lAttribute && lAttribute != pObject && !IsSeparateAttribute(lAttribute))
            lOwners[1] = lAttribute;
    }
    lFile.FieldWriteBegin(mProperties70Mode ? "Properties70" : "Properties60");
    lFile.FieldWriteBlockBegin();
    for (KPqxObject *lOwner : lOwners) {
        if (!lOwner)
            continue;
        // Every property of an inline attribute is marked, so that a reader gives none of them
        // to the node.
        const bool lFromAttribute = lOwner != pObject;
        for (KPqxProperty lProperty = lOwner->GetFirstProperty(); lProperty.IsValid();
             lProperty = lOwner->GetNextProperty(lProperty)) {
            // An instance's block keeps only what differs from the referenced object or is missing
            // there; the rest is left to the reference named in the header.
            if (Pqx6SameAsReferenced(lReferenced, lProperty))
                continue;
            // In template mode a property at its default value is left out; otherwise defaults are
            // written in full.
            if (mPropertyTemplateMode && lProperty.IsDefaultValue())
                continue;
            WriteProperty(lProperty, lFromAttribute);
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// The fields of a line are positional: name, type, a second type name in the 70 layout, flag
// letters, value, then limits or enumeration items where they apply. A field added or moved shifts
// all that follow it.
void KPqxWriterPqx6::WriteProperty(const KPqxProperty &pProperty, bool pFromNodeAttribute)
{
    if (!pProperty.IsValid() || pProperty.GetFlag(cPqx6NeverWritten))
        return;
    KPqxFile &lFile = *mFile;
    const KPqxDataType lDataType = pProperty.GetPropertyDataType();
    const EPqxType lType = lDataType.GetType();
    const bool lAnimatable = pProperty.GetFlag(cPqx6Animatable);
    const bool lUserDefined = pProperty.GetFlag(cPqx6UserDefined);
    const KString lOwnName = lDataType.GetName();
    // An animatable property shows its data type's own name, any other the file type name.
    const KString lTypeName = lAnimatable ? lOwnName : lDataType.GetFileTypeName();
    std::string lFlags;
    // The letters are added in a fixed order. An animatable, animated, user-defined property of an
    // inline attribute gives "A+UN"; one with none of these flags gives an empty string, which is
    // still written to hold its place.
    if (lAnimatable) {
        lFlags += 'A';
        if (pProperty.GetFlag(cPqx6Animated))
            lFlags += '+';
    }
    if (lUserDefined)
        lFlags += 'U';
    if (pProperty.GetFlag(cPqx6Hidden))
        lFlags += 'H';
    if (pFromNodeAttribute)
        lFlags += 'N';

    // There is no return between here and the closing call at the end, which keeps the field
    // balanced for every type.
    lFile.FieldWriteBegin("Property");
    lFile.FieldWriteString(pProperty.GetHierarchicalName());
    lFile.FieldWriteString(lTypeName);
    // The second name is written only when it adds something: it is empty if both names match
    // regardless of case, which is always so for an animatable property.
    if (mProperties70Mode)
        lFile.FieldWriteString(lOwnName.CompareNoCase(lTypeName.BufferConst()) == 0 ? KString() : lOwnName);
    lFile.FieldWriteString(lFlags.c_str());

    switch (lType) {
    case ePqxChar:
        lFile.FieldWriteByte(pProperty.Get<int8_t>(ePqxChar));
        break;
    case ePqxUChar:
        // The cast keeps the bits, so 200 is written as -56 and becomes 200 again when cast back
        // to the unsigned type. The other unsigned widths work the same way.
        lFile.FieldWriteByte(int8_t(pProperty.Get<uint8_t>(ePqxUChar)));
        break;
    case ePqxShort:
        lFile.FieldWriteShort(pProperty.Get<int16_t>(ePqxShort));
        break;
    case ePqxUShort:
        lFile.FieldWriteShort(int16_t(pProperty.Get<uint16_t>(ePqxUShort)));
        break;
    case ePqxUInt:
        lFile.FieldWriteInt(int(pProperty.Get<uint32_t>(ePqxUInt)));
        break;
    case ePqxLongLong:
        lFile.FieldWriteLong(pProperty.Get<int64_t>(ePqxLongLong));
        break;
    case ePqxULongLong:
        lFile.FieldWriteLong(int64_t(pProperty.Get<uint64_t>(ePqxULongLong)));
        break;
    case ePqxHalfFloat:
        lFile.FieldWriteFloat(KPqxHalfToFloat(pProperty.Get<pqxHalfFloat>(ePqxHalfFloat)));
        break;
    case ePqxBool:
        lFile.FieldWriteInt(pProperty.Get<bool>(ePqxBool) ? 1 : 0);
        break;
    case ePqxInt:
        lFile.FieldWriteInt(pProperty.Get<int>(ePqxInt));
        break;
    case ePqxEnum:
        lFile.FieldWriteInt(pProperty.Get<int>(ePqxEnum));
        break;
    case ePqxFloat:
        lFile.FieldWriteFloat(pProperty.Get<float>(ePqxFloat));
        break;
    case ePqxDouble:
        lFile.FieldWriteDouble(pProperty.Get<double>(ePqxDouble));
        break;
    case ePqxDouble2:
    case ePqxDouble3:
    case ePqxDouble4:
    case ePqxDouble44: {
        // Sized for the largest case, the 16 values of a matrix, so that one read serves all four
        // types; only the first lCount values are written.
        double lValues[16] = {};
        pProperty.Get(lValues, lType);
        const int lCount = lType == ePqxDouble2 ? 2 : lType == ePqxDouble3 ? 3 : lType == ePqxDouble4 ? 4 : 16;
        lFile.FieldWriteDoubles(lValues, lCount);
        break;
    }
    case ePqxString:
        lFile.FieldWriteString(pProperty.Get<KString>(ePqxString));
        break;
    case ePqxTime:
        lFile.FieldWriteTime(pProperty.Get<KTime>(ePqxTime));
        break;
    case ePqxBlob:
        KPqxWriteBlobValue(lFile, pProperty);
        break;
    // A distance takes two fields, the number and then its unit, since the number alone would not
    // say what it measures.
    case ePqxDistance: {
        const KPqxDistance lDistance = pProperty.Get<KPqxDistance>(ePqxDistance);
        lFile.FieldWriteFloat(lDistance.GetValue());
        lFile.FieldWriteString(lDistance.GetUnitName());
        break;
    }
    case ePqxDateTime:
        lFile.FieldWriteString(pProperty.Get<KPqxDateTime>(ePqxDateTime).ToString());
        break;
    // A type not listed gets a line that ends after the flags, without a value.
    default:
        break;
    }

    if (lAnimatable && lUserDefined && Pqx6HasLimits(lType)) {
        // Without any finite limit the line carries the value as both limits; the property's
        // own limits are left as they are.
        const bool lHasMin = Pqx6FiniteLimit(pProperty.HasMinLimit(), pProperty.GetMinLimit());
        const bool lHasMax = Pqx6FiniteLimit(pProperty.HasMaxLimit(), pProperty.GetMaxLimit());
        // An absent limit becomes an infinity, which matters when only the other one is finite. An
        // ePqxInt property with just a minimum of 0 writes 0 and 2147483647, because Pqx6Truncate
        // holds the infinity at the type's maximum.
        double lMin = pProperty.HasMinLimit() ? pProperty.GetMinLimit() : -std::numeric_limits<double>::infinity();
        double lMax = pProperty.HasMaxLimit() ? pProperty.GetMaxLimit() : std::numeric_limits<double>::infinity();
        if (!lHasMin && !lHasMax) {
            // A half float is read in its own type and widened; the other types are read as a
            // double. An integer of 5 without limits thus writes 5 three times: value, minimum,
            // maximum.
            const double lValue = lType == ePqxHalfFloat
                                      ? double(KPqxHalfToFloat(pProperty.Get<pqxHalfFloat>(ePqxHalfFloat)))
                                      : pProperty.Get<double>(ePqxDouble);
            lMin = lValue;
            lMax = lValue;
        }
        Pqx6WriteLimit(lFile, lType, lMin);
        Pqx6WriteLimit(lFile, lType, lMax);
    }
    if (lType == ePqxEnum && lUserDefined) {
        // Items are joined in index order, so that an item's position matches its index: "Low",
        // "Mid" and "High" give "Low~Mid~High". An enumeration without items still writes an empty
        // string.
        std::string lItems;
        for (int i = 0; i < pProperty.GetEnumCount(); ++i) {
            if (i)
                lItems += '~';
            lItems += pProperty.GetEnumValue(i).BufferConst();
        }
        lFile.FieldWriteString(lItems.c_str());
    }
    lFile.FieldWriteEnd();
}

bool KPqxWriterPqx6::WriteObjectFlags(KPqxObject *pObject)
{
    // The mask keeps the low 20 bits, so 0x100001 is written as 1.
    const uint32_t lFlags = pObject->GetAllObjectFlags() & cPqx6ObjectFlagsMask;
    const KPqxObject *lReferenced = pObject->GetReferencedObject();
    // Zero flags are normally left out. They are written for an instance whose referenced object
    // has some, since leaving the field out would not show that the instance differs.
    if (lFlags != 0 || (lReferenced && (lReferenced->GetAllObjectFlags() & cPqx6ObjectFlagsMask) != 0))
        mFile->FieldWriteIntField("ObjectFlags", int(lFlags));
    return true;
}

} // namespace pqxsdk_2012_0
