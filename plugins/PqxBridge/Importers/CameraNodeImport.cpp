// An imported node holding a camera as a transformation with the camera.
#include "CameraNodeImporter.h"

#include "MatrixFromPqx.h"
#include "PqxImportData.h"

#include "Attribute.h"
#include "Camera.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Transformation.h"
#include "Vector.h"

#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxCamera.h"
#include "system/KTime.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

using pqxsdk_2012_0::KPqxAffineMatrix;
using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::KTime;

/// The node's global placement turned by -90 degrees about Y: SDK cameras look along +X,
/// the application's along -Z.
KPqxAffineMatrix CameraPlacement(KPqxNode &cNode)
{
    KPqxAffineMatrix cTurn;
    cTurn.SetIdentity();
    cTurn.SetR(pqxsdk_2012_0::KPqxVector4(0.0, -90.0, 0.0));
    return cNode.EvaluateGlobalTransform(KTime(KTime::kInfinite)) * cTurn;
}

QString PointText(const Vector &cPoint)
{
    return QStringLiteral("%1 %2 %3")
        .arg(double(cPoint.x), 0, 'g', -1)
        .arg(double(cPoint.y), 0, 'g', -1)
        .arg(double(cPoint.z), 0, 'g', -1);
}

/// Aims the camera at the node's look-at target, or 10 units ahead along its own -Z, and makes
/// that point the one the camera orbits.
void AimCamera(KPqxNode &cNode, Camera &cCamera, const Transformation &cPlacement)
{
    Vector cTarget;
    Vector cUp(0.0f, 1.0f, 0.0f);
    if (auto *pTarget = pqxsdk_2012_0::KPqxCast<KPqxNode>(cNode.LookAtProperty.GetSrcObject(0)))
    {
        const pqxsdk_2012_0::KPqxVector4 cAt = pTarget->EvaluateGlobalTransform(KTime(KTime::kInfinite)).GetT();
        cTarget = Vector(float(cAt[0]), float(cAt[1]), float(cAt[2]));
    }
    else
    {
        const Matrix cToWorld = cPlacement.LocalToWorldMatrix();
        cTarget = cToWorld.Transform(Vector(0.0f, 0.0f, -10.0f), 1.0f);
        cUp = cToWorld.Transform(cUp, 0.0f);
        cUp.Normalize();
    }
    cCamera.SetTarget(cTarget, cUp);
    const QString sTarget = PointText(cTarget);
    cCamera.SetAttributeValue(QStringLiteral("rotationcenter"), sTarget);
    cCamera.SetAttributeValue(QStringLiteral("aim"), sTarget);
}

/// Runs the camera's reset with every reset option off, so that the camera takes its current
/// placement as the one it resets to; the options are given back afterwards.
void CaptureResetState(Camera &cCamera)
{
    Attribute *pOptions = cCamera.AttributeByID(QStringLiteral("resetop"));
    if (!pOptions)
        return;
    const QString sOptions = pOptions->AsString(0);
    pOptions->SetFromString(QStringLiteral("0"), 1);
    if (const Attribute *pReset = cCamera.AttributeByID(QStringLiteral("reset")))
        cCamera.OnNodeEvent(*pReset, etValueChanged);
    pOptions->SetFromString(sOptions, 1);
}

} // namespace

Node *CameraNodeImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    auto *pNode = pqxsdk_2012_0::KPqxCast<KPqxNode>(pSource);
    pqxsdk_2012_0::KPqxCamera *pPqxCamera = pNode ? pNode->GetCamera() : nullptr;
    if (!pPqxCamera)
        return nullptr;
    CameraImporter *pCameraImporter = cData.Importer<CameraImporter>(pPqxCamera);
    if (pCameraImporter->Result())
    {
        cData.Report(QCoreApplication::translate("PqxImporter",
                                                 "Camera %1 is instanced multiple times. Kalvex does not support "
                                                 "instances. Only one instance of this camera will be imported.")
                         .arg(QString::fromUtf8(pNode->GetName())));
        return nullptr;
    }
    std::unique_ptr<Node> pPlacementNode(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    auto *pPlacement = dynamic_cast<Transformation *>(pPlacementNode.get());
    if (!pPlacement)
        return nullptr;
    auto *pCamera = dynamic_cast<Camera *>(pCameraImporter->Get(pPqxCamera, cData));
    if (!pCamera)
        return nullptr;
    pPlacement->AddChild(pCamera, false);
    PlaceFromPqx(*pPlacement, CameraPlacement(*pNode));
    AimCamera(*pNode, *pCamera, *pPlacement);
    CaptureResetState(*pCamera);
    return pPlacementNode.release();
}

} // namespace kalvex
