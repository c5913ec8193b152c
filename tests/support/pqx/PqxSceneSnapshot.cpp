/*
 * Turns a document into lines of text and finds the first line in which two such snapshots differ.
 * The constructor first collects the document, its sub-documents and their members, then records
 * for each object its flags, its sources, its properties and, for geometry, its control points.
 * Objects are written by class and name rather than by address, so snapshots of separate documents
 * can be compared. Lines follow connection and property order, so a changed order counts as a
 * difference.
 */
#include "PqxSceneSnapshot.h"

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxGeometries.h"
#include "system/KTime.h"

#include <cstdio>
#include <set>

namespace pqxsdk_2012_0::test {

namespace {

std::string PqxSnapshotNumber(double pValue)
{
    char lText[64];
    // Seventeen significant digits tell any two different finite doubles apart; 0.1 becomes
    // "0.10000000000000001". The longest such text is well within the buffer.
    std::snprintf(lText, sizeof lText, "%.17g", pValue);
    return lText;
}

std::string PqxSnapshotObjectName(const KPqxObject *pObject)
{
    if (!pObject)
        return "null";
    return std::string(pObject->GetClassId().GetName().BufferConst()) + "::" + pObject->GetName();
}

std::string PqxSnapshotValue(const KPqxProperty &pProperty)
{
    const EPqxType lType = pProperty.GetPropertyDataType().GetType();
    int lCount = 0;
    // The vector and matrix types only set lCount and go on to the shared read below the switch;
    // every other type returns from its own case.
    switch (lType) {
    case ePqxDouble2:
        lCount = 2;
        break;
    case ePqxDouble3:
        lCount = 3;
        break;
    case ePqxDouble4:
        lCount = 4;
        break;
    case ePqxDouble44:
        lCount = 16;
        break;
    case ePqxString: {
        KString lText;
        pProperty.Get(&lText, ePqxString);
        return std::string("\"") + lText.BufferConst() + "\"";
    }
    case ePqxTime: {
        KTime lTime;
        pProperty.Get(&lTime, ePqxTime);
        return std::to_string(lTime.Get());
    }
    case ePqxChar:
    case ePqxUChar:
    case ePqxShort:
    case ePqxUShort:
    case ePqxUInt:
    case ePqxLongLong:
    case ePqxULongLong:
    case ePqxHalfFloat:
    case ePqxBool:
    case ePqxInt:
    case ePqxFloat:
    case ePqxDouble:
    case ePqxEnum:
        return PqxSnapshotNumber(pProperty.Get<double>(ePqxDouble));
    // Types without a case of their own are asked for as a string; when the property can't give
    // one, the value is left empty and the line still shows the type name.
    default: {
        KString lText;
        return pProperty.Get(&lText, ePqxString) ? std::string(lText.BufferConst()) : std::string();
    }
    }
    // Sixteen doubles hold the largest type read here, the 4 x 4 matrix; smaller ones fill the
    // front and lCount limits what is printed.
    double lValues[16] = {};
    pProperty.Get(lValues, lType);
    std::string lText;
    for (int i = 0; i < lCount; ++i) {
        if (i)
            lText += ',';
        lText += PqxSnapshotNumber(lValues[i]);
    }
    return lText;
}

std::string PqxSnapshotProperty(const KPqxProperty &pProperty)
{
    std::string lLine = "  P ";
    lLine += pProperty.GetHierarchicalName().BufferConst();
    lLine += " (";
    lLine += pProperty.GetPropertyDataType().GetName().BufferConst();
    lLine += ") = " + PqxSnapshotValue(pProperty);
    uint32_t lFlags = 0;
    // Flags are asked for one bit at a time and put together again: bits 0 and 3 set give 9. The
    // unsigned 1u keeps the shift to bit 31 well defined.
    for (int lBit = 0; lBit < 32; ++lBit)
        if (pProperty.GetFlag(1u << lBit))
            lFlags |= 1u << lBit;
    lLine += " flags " + std::to_string(lFlags);
    if (pProperty.HasMinLimit())
        lLine += " min " + PqxSnapshotNumber(pProperty.GetMinLimit());
    if (pProperty.HasMaxLimit())
        lLine += " max " + PqxSnapshotNumber(pProperty.GetMaxLimit());
    // Enum entries share one run, as in " items A~B~C".
    for (int i = 0; i < pProperty.GetEnumCount(); ++i)
        lLine += std::string(i ? "~" : " items ") + pProperty.GetEnumValue(i).BufferConst();
    for (int i = 0; i < pProperty.GetSrcObjectCount(); ++i)
        lLine += " <- " + PqxSnapshotObjectName(pProperty.GetSrcObject(i));
    for (int i = 0; i < pProperty.GetSrcPropertyCount(); ++i) {
        const KPqxProperty lSource = pProperty.GetSrcProperty(i);
        lLine += " <- " + PqxSnapshotObjectName(lSource.GetPqxObject()) + "." + lSource.GetName().BufferConst();
    }
    return lLine;
}

void PqxSnapshotCollect(const KPqxDocument &pDocument, std::vector<const KPqxObject *> &pObjects,
                        std::set<const KPqxObject *> &pSeen)
{
    // The set ends the recursion when documents are connected in a circle, and keeps an object
    // reached by two paths from being listed twice.
    if (!pSeen.insert(&pDocument).second)
        return;
    pObjects.push_back(&pDocument);
    for (int i = 0; i < pDocument.GetSrcObjectCount(); ++i) {
        const KPqxObject *lMember = pDocument.GetSrcObject(i);
        if (!lMember)
            continue;
        // A sub-document is put in the list by its own call, directly ahead of its members. Other
        // objects are listed without following their sources, so something connected only to a
        // member gets no lines of its own, just a "<-" mention.
        if (const auto *lSub = dynamic_cast<const KPqxDocument *>(lMember))
            PqxSnapshotCollect(*lSub, pObjects, pSeen);
        else if (pSeen.insert(lMember).second)
            pObjects.push_back(lMember);
    }
}

} // namespace

PqxSceneSnapshot::PqxSceneSnapshot(const KPqxDocument &pDocument)
{
    std::vector<const KPqxObject *> lObjects;
    std::set<const KPqxObject *> lSeen;
    PqxSnapshotCollect(pDocument, lObjects, lSeen);
    for (const KPqxObject *lObject : lObjects)
        Record(*lObject);
}

void PqxSceneSnapshot::Record(const KPqxObject &pObject)
{
    mLines.push_back(PqxSnapshotObjectName(&pObject) + " flags " + std::to_string(pObject.GetAllObjectFlags()));
    for (int i = 0; i < pObject.GetSrcObjectCount(); ++i)
        mLines.push_back("  <- " + PqxSnapshotObjectName(pObject.GetSrcObject(i)));
    for (KPqxProperty lProperty = pObject.GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject.GetNextProperty(lProperty))
        mLines.push_back(PqxSnapshotProperty(lProperty));
    if (const auto *lGeometry = dynamic_cast<const KPqxGeometryBase *>(&pObject)) {
        std::string lLine = "  points";
        const KPqxVector4 *lPoints = lGeometry->GetControlPoints();
        // Geometry without a point array still gets its bare "points" line. All four components
        // are written, so a change in the fourth shows too.
        for (int i = 0; lPoints && i < lGeometry->GetControlPointsCount(); ++i)
            for (int k = 0; k < 4; ++k) {
                lLine += ' ';
                lLine += PqxSnapshotNumber(lPoints[i][k]);
            }
        mLines.push_back(lLine);
    }
}

std::string PqxSceneSnapshot::Describe(const PqxSceneSnapshot &pOther) const
{
    const size_t lCount = std::max(mLines.size(), pOther.mLines.size());
    for (size_t i = 0; i < lCount; ++i) {
        const std::string lMine = i < mLines.size() ? mLines[i] : "(none)";
        const std::string lTheirs = i < pOther.mLines.size() ? pOther.mLines[i] : "(none)";
        if (lMine != lTheirs)
            return "line " + std::to_string(i) + ":\n  " + lMine + "\n  " + lTheirs;
    }
    return std::string();
}

} // namespace pqxsdk_2012_0::test
