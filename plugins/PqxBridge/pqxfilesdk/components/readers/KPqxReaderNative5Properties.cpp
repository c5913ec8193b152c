// The property blocks of the pre-version-6 layout: "Properties", whose fields are named after
// the properties an object has already, and "UserProperty", which declares user properties.
#include "readers/KPqxReaderNative5.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxPropertyRecord.h"

#include <limits>

namespace pqxsdk_2012_0 {

namespace {

/// The value types a "Properties" field can fill; the rest carry no value in this layout.
bool HasLegacyLayout(EPqxType pType)
{
    switch (pType) {
    case ePqxBool:
    case ePqxInt:
    case ePqxFloat:
    case ePqxDouble:
    case ePqxDouble3:
    case ePqxDouble4:
    case ePqxDouble44:
    case ePqxEnum:
    case ePqxString:
    case ePqxTime:
    case ePqxDistance:
        return true;
    default:
        return false;
    }
}

/// Fills every property of the object that is not animatable from the field of its name.
void ReadLegacyValues(KPqxFile &pFile, KPqxError &pReaderError, const KPqxObject &pObject)
{
    for (KPqxProperty lProperty = pObject.GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject.GetNextProperty(lProperty)) {
        if (lProperty.GetFlag(KPqxProperty::eAnimatable) || !pFile.FieldReadBegin(lProperty.GetName()))
            continue;
        if (HasLegacyLayout(lProperty.GetPropertyDataType().GetType()))
            KPqxPropertyRecord::ReadValue(pFile, pReaderError, lProperty);
        pFile.FieldReadEnd();
    }
}

/// The "Value" of a user property by its data type; nothing without a field for colours and
/// vectors, the zero value for the scalar types.
void ReadUserValue(KPqxFile &pFile, KPqxProperty &pProperty)
{
    const KPqxDataType lType = pProperty.GetPropertyDataType();
    const KString lTypeName = lType.GetName();
    if (lTypeName == "Color" || lTypeName == "ColorAndAlpha") {
        if (pFile.FieldReadBegin("Value")) {
            pqxDouble4 lColor;
            pFile.FieldReadDoubles(lColor.mData, 3);
            lColor[3] = 1.0;
            pProperty.Set(&lColor, ePqxDouble4);
            pFile.FieldReadEnd();
        }
        return;
    }
    switch (lType.GetType()) {
    case ePqxBool: {
        const bool lValue = pFile.FieldReadBoolField("Value", false);
        pProperty.Set(&lValue, ePqxBool);
        break;
    }
    case ePqxInt: {
        const int lValue = pFile.FieldReadIntField("Value", 0);
        pProperty.Set(&lValue, ePqxInt);
        break;
    }
    case ePqxFloat:
    case ePqxDouble: {
        const double lValue = pFile.FieldReadDoubleField("Value", 0.0);
        pProperty.Set(&lValue, ePqxDouble);
        break;
    }
    case ePqxDouble3:
    case ePqxDouble4:
        if (pFile.FieldReadBegin("Value")) {
            pqxDouble3 lVector;
            pFile.FieldReadDoubles(lVector.mData, 3);
            pProperty.Set(&lVector, ePqxDouble3);
            pFile.FieldReadEnd();
        }
        break;
    default:
        break;
    }
}

} // namespace

bool KPqxReaderNative5::ReadProperties(KPqxObject *pObject)
{
    if (!mFile || !pObject || !mFile->IsBeforeVersion6() || !mFile->FieldReadBegin("Properties"))
        return true;
    KPqxFile &lFile = *mFile;
    if (KPqxModelFields::EnterFieldBlock(lFile)) {
        if (lFile.FieldReadIntField("Version", 0) >= 100) {
            ReadLegacyValues(lFile, GetError(), *pObject);
            if (const KPqxObject *lAttribute =
                    pObject->GetRootProperty().GetSrcObjectOfClass(KPqxNodeAttribute::ClassId))
                ReadLegacyValues(lFile, GetError(), *lAttribute);
        }
        lFile.FieldReadBlockEnd();
    }
    lFile.FieldReadEnd();
    return true;
}

bool KPqxReaderNative5::ReadUserProperties(KPqxObject *pObject)
{
    if (!mFile || !pObject || !mFile->IsBeforeVersion6())
        return true;
    KPqxFile &lFile = *mFile;
    const int lCount = lFile.FieldGetInstanceCount("UserProperty");
    for (int i = 0; i < lCount && lFile.FieldReadBeginInstance("UserProperty", i); ++i) {
        if (KPqxModelFields::EnterFieldBlock(lFile)) {
            KString lName = lFile.FieldReadStringField("Name", "UserProp");
            const KString lTypeName = lFile.FieldReadStringField("Type", "");
            const KString lLabel = lFile.FieldReadStringField("Label", "");
            if (lTypeName.CompareNoCase("Vector") != 0) {
                lName += " (";
                lName += lTypeName;
                lName += ")";
            }
            const KPqxDataType lType = KPqxPropertyRecord::ResolveDataType(*mManager, lTypeName, lTypeName);
            KPqxProperty lProperty;
            if (lType.Valid())
                lProperty = KPqxProperty::CreateOnObject(pObject, lType, lName, lLabel, true);
            if (lProperty.IsValid()) {
                lProperty.ModifyFlag(KPqxProperty::eUser, true);
                lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
                ReadUserValue(lFile, lProperty);
                KPqxPropertyRecord::SetLimits(lProperty,
                                              lFile.FieldReadDoubleField("Min", -std::numeric_limits<double>::infinity()),
                                              lFile.FieldReadDoubleField("Max", std::numeric_limits<double>::infinity()));
            }
            lFile.FieldReadBlockEnd();
        }
        lFile.FieldReadEnd();
    }
    return true;
}

} // namespace pqxsdk_2012_0
