// An imported camera attribute as the application's camera.
#include "CameraImporter.h"

#include "PqxImportData.h"
#include "ProjectFolder.h"

#include "AttributeInstance.h"
#include "Camera.h"
#include "EventGate.h"
#include "Kernel.h"
#include "TreeNode.h"
#include "ViewPort.h"
#include "Vector.h"
#include "render/ImagePlane.h"

#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxNode.h"


#include <cmath>

namespace kalvex {
namespace {

using pqxsdk_2012_0::KPqxCamera;

/// Degrees to radians as the application's cameras have always converted them.
constexpr float s_fDegrees = 0.017452778f;

double PqxNumber(const pqxsdk_2012_0::KPqxProperty &cProperty)
{
    return cProperty.Get<double>(pqxsdk_2012_0::ePqxDouble);
}

// Zero, NaN and infinity are refused because these sizes serve as divisors; a negative size
// passes.
bool IsUsableSize(float f)
{
    return std::isfinite(f) && f != 0.0f;
}

// Null when the plane has no such attribute or its value is of another type than T.
template <class T>
AttributeInstance<T> *PlaneAttribute(Node &cPlane, const char *pName)
{
    return dynamic_cast<AttributeInstance<T> *>(cPlane.AttributeByID(QLatin1String(pName)));
}

/// The background image on the camera's image plane (the child after its stencil); false
/// when the sizes its scale is made from are unusable.
bool ShowBackground(Node &cCamera, const KPqxCamera &cSource)
{
    const auto *pTree = dynamic_cast<TreeNode *>(&cCamera);
    TreeNode *pFirst = pTree ? pTree->FirstChild() : nullptr;
    // The plane is found by position, as the second child. A camera without one counts as success,
    // since no size was at fault.
    auto *pPlane = dynamic_cast<ImagePlane *>(pFirst ? pFirst->NextSibling() : nullptr);
    if (!pPlane)
        return true;
    auto *pFile = PlaneAttribute<QString>(*pPlane, "File");
    auto *pVisibility = PlaneAttribute<float>(*pPlane, "Visibility");
    auto *pQuiet = PlaneAttribute<bool>(*pPlane, "QuietSet");
    auto *pImport = dynamic_cast<EventGate *>(pPlane->AttributeByID(QStringLiteral("Import")));
    auto *pScale = PlaneAttribute<float>(*pPlane, "Scale");
    auto *pTexture = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(
        cSource.BackgroundTexture.GetSrcObjectOfClass(pqxsdk_2012_0::KPqxFileTexture::ClassId, 0));
    // Everything needed is looked up before the first write, so a plane lacking one piece, or a
    // source without a file texture, leaves the plane untouched. "State" is only tested for being
    // there.
    if (!pFile || !pPlane->AttributeByID(QStringLiteral("State")) || !pVisibility || !pQuiet || !pImport || !pScale ||
        !pTexture)
        return true;
    const QString sPath = FileOrInProjectFolder(QString::fromUtf8(pTexture->GetFileName()),
                                                QString::fromUtf8(pTexture->GetRelativeFileName()));
    pFile->SetValue(sPath, 0);
    pVisibility->SetValue(0.5f, 0);
    // The file path is set before the trigger, and "QuietSet" is on just while the import is
    // triggered.
    pQuiet->SetValue(true, 0);
    pImport->Trigger();
    pQuiet->SetValue(false, 0);
    const float fScale = float(PqxNumber(cSource.BackPlaneScaleX)) / float(PqxNumber(cSource.FilmHeight));
    // A film height of 0 makes the quotient infinite or NaN, which ends here as scale 1 and a
    // false result.
    const bool bUsable = std::isfinite(fScale);
    pScale->SetValue(bUsable ? fScale : 1.0f, 0);
    return bUsable;
}

} // namespace

Node *CameraImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    auto *pCamera = pqxsdk_2012_0::KPqxCast<KPqxCamera>(pSource);
    pqxsdk_2012_0::KPqxNode *pNode = pCamera ? pCamera->GetNode(0) : nullptr;
    if (!pNode)
        return nullptr;
    auto *pMade = dynamic_cast<Camera *>(Kernel()->CreateClassInstance(Camera::StaticClass()));
    if (!pMade)
        return nullptr;

    // The name falls back in steps: the attribute's, then the holding node's, then one built from
    // the new camera's ID, such as "Camera_7" for ID 7.
    pMade->SetName(QString::fromUtf8(pCamera->GetName()));
    if (pMade->Name().isEmpty())
        pMade->SetName(QString::fromUtf8(pNode->GetName()));
    if (pMade->Name().isEmpty())
        pMade->SetName(QStringLiteral("Camera_%1").arg(pMade->ID()));

    // A vertical aperture has its angle stored. For other modes the source camera is switched to
    // vertical first, so that the angle computed from the focal length is the vertical one; the
    // source stays switched afterwards.
    double fFieldOfView = 0.0;
    if (pCamera->GetApertureMode() == KPqxCamera::eVertical)
        fFieldOfView = PqxNumber(pCamera->FieldOfViewY);
    else
    {
        pCamera->SetApertureMode(KPqxCamera::eVertical);
        fFieldOfView = pCamera->ComputeFieldOfView(PqxNumber(pCamera->FocalLength));
    }
    // 45 degrees become 0.785375 with this factor.
    pMade->SetFOV(float(fFieldOfView) * s_fDegrees);

    if (auto *pOrtho = dynamic_cast<AttributeInstance<bool> *>(pMade->AttributeByID(QStringLiteral("ortho"))))
        pOrtho->SetValue(pCamera->CameraProjectionType.Get<int>(pqxsdk_2012_0::ePqxEnum) == 1, 0);
    // The sign turns round: a roll of 90 degrees is stored as about -1.57.
    pMade->SetAngle2D(-(float(PqxNumber(pCamera->Roll)) * s_fDegrees));

    // Without a view both sizes are 0 and take the same path as an unusable film size.
    kalvex::ViewPort *pView = Kernel()->ViewPort();
    const float fWidth = pView ? float(pView->Width()) : 0.0f;
    const float fHeight = pView ? float(pView->Height()) : 0.0f;
    const float fFilmWidth = float(PqxNumber(pCamera->FilmWidth));
    const float fFilmHeight = float(PqxNumber(pCamera->FilmHeight));
    bool bUsable = IsUsableSize(fWidth) && IsUsableSize(fHeight) && IsUsableSize(fFilmWidth) &&
                   IsUsableSize(fFilmHeight);
    if (bUsable)
    {
        // The aspect is height over width: a view of 1920 by 1080 gives 0.5625. With that view, a
        // horizontal offset of 0.1 on a film 1 wide gives x = 1.778 * -2 * 0.1, about -0.356.
        pMade->SetAspectRatio(fHeight / fWidth);
        pMade->SetPosition2D(Vector((fWidth / fHeight) * -2.0f * (float(PqxNumber(pCamera->FilmOffsetX)) / fFilmWidth),
                                    -2.0f * (float(PqxNumber(pCamera->FilmOffsetY)) / fFilmHeight), 0.0f));
    }
    else
        pMade->SetPosition2D(Vector(0.0f, 0.0f, 0.0f));
    // ShowBackground stands on the left of the && so that it runs even when the sizes above were
    // unusable.
    bUsable = ShowBackground(*pMade, *pCamera) && bUsable;
    if (!bUsable)
        cData.Report(QStringLiteral("Camera %1: zero or invalid view or film size\n").arg(pMade->Name()));
    return pMade;
}

} // namespace kalvex
