// The object of a record for both newer native readers: the create-or-reuse member of each
// class they share, the one of a class id, the class templates and the class of a type.
#include "readers/KPqxRecordObjectFactory.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxThumbnails.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxSkeleton.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxObjectClassLookup.h"
#include "readers/KPqxObjectCreation.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLodGroup.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxOpticalReference.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

// The list macro applies this one to each class name it holds, giving one create-or-reuse member
// per name. The header runs the same list to forward-declare the classes and to declare the
// members, so a name added to the list is declared and defined together.
#define KPQX_DEFINE(Name) KPQX_DEFINE_CREATE_OR_REUSE(KPqxRecordObjectFactory, Name)
KPQX_CREATE_OR_REUSE_COMMON(KPQX_DEFINE)
#undef KPQX_DEFINE

KPqxObject *KPqxRecordObjectFactory::CreateOrReuseObject(KPqxSdkManager *pManager, const KString &pName,
                                                         KPqxObject *pReference, const KPqxClassId &pClass,
                                                         const ClassTemplateMap &pTemplates)
{
    // Nothing of the factory's own is used: the manager, the reference and the templates all come
    // from the caller, so the member can be static.
    return KPqxObjectCreation::CreateOrReuseObject(pManager, pName, pReference, pClass, pTemplates);
}

// Works on the object's run-time class, so the object must exist already; the map is only read.
bool KPqxRecordObjectFactory::ApplyClassTemplate(const ClassTemplateMap &pTemplates, KPqxObject *pObject)
{
    return KPqxClassTemplates::Apply(pTemplates, pObject);
}

// The map comes by non-const reference because it is emptied as well. Pointers to its templates
// must not be used after this call.
void KPqxRecordObjectFactory::DestroyClassTemplates(ClassTemplateMap &pTemplates)
{
    KPqxClassTemplates::Destroy(pTemplates);
}

bool KPqxRecordObjectFactory::HasLocalFlags(const KPqxProperty &pProperty)
{
    // Asks about flags set on the property itself, not about those it would take from elsewhere.
    return KPqxClassTemplates::HasLocalFlags(pProperty);
}

KPqxClassId KPqxRecordObjectFactory::FindOrRegisterClass(const char *pType, const char *pSubType,
                                                         KPqxSdkManager &pManager, KPqxFile *pFile)
{
    // The member flag goes along so that a refusal is reported once and later ones in the same
    // read stay quiet. That makes this the one forwarding member here that needs an instance. The
    // flag starts false and nothing in this class sets it back, so an object used for a further
    // read has to have it cleared first.
    return KPqxObjectClassLookup::FindOrRegister(pType, pSubType, pManager, pFile, mClassRefusalReported);
}

} // namespace pqxsdk_2012_0
