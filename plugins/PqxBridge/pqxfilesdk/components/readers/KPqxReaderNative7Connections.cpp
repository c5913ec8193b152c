// The version-7 "Connections" section: "C" records that name their endpoints by id (0 the
// scene's root node) and their properties by "|" paths below the object's root property.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxTexture.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxConnectionRules.h"
#include "readers/KPqxModelFields.h"

namespace pqxsdk_2012_0 {

namespace {

/// One endpoint of a record: an object, and a property of it when the kind names one.
struct Endpoint
{
    KPqxObject *mObject = nullptr;
    KPqxProperty mProperty;
    bool mHasProperty = false;
};

} // namespace

bool KPqxReaderNative7::ReadConnections(KPqxDocument *pDocument)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !lFile->FieldReadBegin("Connections"))
        return true;
    if (!KPqxModelFields::EnterFieldBlock(*lFile)) {
        lFile->FieldReadEnd();
        return true;
    }
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    // An object value; the property after it is read only when the object exists, and the
    // endpoint counts as resolved only with a valid property.
    const auto lObject = [&](Endpoint &pEnd) {
        pEnd.mObject = GetObjectById(lFile->FieldReadLong(), lScene);
        return pEnd.mObject != nullptr;
    };
    const auto lProperty = [&](Endpoint &pEnd) {
        pEnd.mHasProperty = true;
        if (!pEnd.mObject)
            return false;
        pEnd.mProperty = pEnd.mObject->FindPropertyHierarchical(lFile->FieldReadString());
        return pEnd.mProperty.IsValid();
    };
    using Kind = EPqxConnectionKind;
    while (lFile->FieldReadBegin("C")) {
        const Kind lKind = KPqxConnectionRules::KindOf(lFile->FieldReadString());
        Endpoint lSource;
        Endpoint lDestination;
        // Every value of the kind is read in order, so each check runs even after a failed one.
        bool lResolved = true;
        const auto lStep = [&lResolved](bool pFound) { lResolved = pFound && lResolved; };
        switch (lKind) {
        case Kind::eObjectObject:
        case Kind::eObjectDocument:
            lStep(lObject(lSource));
            lStep(lObject(lDestination));
            break;
        case Kind::ePropertyObject:
            lStep(lObject(lSource));
            lStep(lProperty(lSource));
            lStep(lObject(lDestination));
            break;
        case Kind::eObjectProperty:
            lStep(lObject(lSource));
            lStep(lObject(lDestination));
            lStep(lProperty(lDestination));
            break;
        case Kind::ePropertyProperty:
            lStep(lObject(lSource));
            lStep(lProperty(lSource));
            lStep(lObject(lDestination));
            lStep(lProperty(lDestination));
            break;
        case Kind::eDocumentProperty:
            lSource.mObject = pDocument;
            lStep(pDocument != nullptr);
            lStep(lObject(lDestination));
            lStep(lProperty(lDestination));
            break;
        case Kind::eNone:
            lResolved = false;
            break;
        }
        if (lResolved)
            Connect(lSource.mObject, lSource.mHasProperty ? &lSource.mProperty : nullptr, lDestination.mObject,
                    lDestination.mHasProperty ? &lDestination.mProperty : nullptr);
        lFile->FieldReadEnd();
    }
    lFile->FieldReadBlockEnd();
    lFile->FieldReadEnd();
    return true;
}

void KPqxReaderNative7::Connect(KPqxObject *pSource, const KPqxProperty *pSourceProperty, KPqxObject *pDestination,
                                KPqxProperty *pDestinationProperty)
{
    KPqxProperty &lDestination = pDestinationProperty ? *pDestinationProperty : pDestination->GetRootProperty();
    if (pSourceProperty) {
        KPqxConnectionRules::ConnectProperty(lDestination, *pSourceProperty);
        return;
    }
    if (pDestinationProperty) {
        KPqxConnectionRules::ConnectObject(lDestination, pSource);
        return;
    }
    if (KPqxConnectionRules::WouldLoopNodeTree(pSource, pDestination))
        return;
    // A layered texture may hold the same texture several times.
    const bool lRepeat = KPqxCast<KPqxLayeredTexture>(pDestination) && KPqxCast<KPqxTexture>(pSource);
    KPqxConnectionRules::ConnectObject(lDestination, pSource, lRepeat);
}

} // namespace pqxsdk_2012_0
