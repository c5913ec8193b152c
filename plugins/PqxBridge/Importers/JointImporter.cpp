/*
 * Makes a bone from a skeleton attribute, taking over just the name of the node that holds it; the
 * caller receives it as a released raw pointer.
 */
#include "JointImporter.h"

#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"

#include "Rovez/Bone.h"

#include <QtCore/QString>

#include <memory>

namespace kalvex {

Node *JointImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &)
{
    if (!Accepts(pSource))
        return nullptr;
    // The static cast relies on the Accepts check above.
    const pqxsdk_2012_0::KPqxNode *pHolder = static_cast<pqxsdk_2012_0::KPqxSkeleton *>(pSource)->GetNode(0);
    if (!pHolder)
        return nullptr;
    auto pJoint = std::make_unique<Bone>(nullptr, -1);
    pJoint->SetName(QString::fromUtf8(pHolder->GetName()));
    return pJoint.release();
}

} // namespace kalvex
