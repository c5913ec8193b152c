/*
 * Implements the camera behind the scene view. Lens, 2D placement and aim live in attributes that
 * the setters change with tfSilent, while the stencil and the image plane are child nodes looked
 * up by class. The constructor depends on its order: option names come before the class template,
 * the lens defaults after it and the children near the end. Picking goes through a helper that is
 * built on first use and then kept.
 */
#include "render/XCamera.h"
#include "render/ActiveCamera.h"

#include "ScriptWriter.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Scene.h"
#include "LogFile.h"
#include "ScreenSpacePicker.h"
#include "objectmodel/LoadTimeObjects.h"
#include "objectmodel/MeshRendererChoice.h"
#include "foundation/XTransformation.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/KernelState.h"
#include "render/ImagePlane.h"
#include "render/SceneViewPresence.h"
#include "render/Stencil.h"

#include <QtCore/QDir>

namespace kalvex {

namespace {

// These counts must match the names given to EnsureBools for the same collection, because the
// constructor's loops set that many booleans by index.
constexpr unsigned s_iResetOptionCount = 4;
constexpr unsigned s_i2DResetOptionCount = 3;

// Gives the collection at least the count of booleans, named for a class template to rename.
void EnsureBools(AttributeBoolCollection &cCollection, std::initializer_list<const char *> aNames)
{
    // Only the missing tail is added: with two booleans present and four names given, the third
    // and fourth are appended and the first two keep their names. A second call with the same
    // names therefore adds nothing.
    unsigned iIndex = 0;
    for (const char *pName : aNames)
        if (iIndex++ >= cCollection.BoolCount())
            cCollection.AddBool(QString::fromLatin1(pName), true);
}

} // namespace

XCamera *ActiveXCamera()
{
    // Null when there is no scene, or when its active camera is of another class, so callers have
    // to test the result.
    Scene *pScene = Kernel()->Scene();
    return pScene ? dynamic_cast<XCamera *>(pScene->ActiveCamera()) : nullptr;
}

XCamera::XCamera()
    : m_bOrtho(this, QStringLiteral("ortho")),
      m_fFOV(this, QStringLiteral("fov"), 0.0f, 1.0f, 1.0f, 2),
      m_fNear(this, QStringLiteral("near"), 0.0f, 1.0f, 1.0f, 2),
      m_fFar(this, QStringLiteral("far"), 0.0f, 1.0f, 1.0f, 2),
      m_f2DScale(this, QStringLiteral("2dscale"), 0.5f, 2.0f, 1.0f, 2),
      m_f2DAngle(this, QStringLiteral("2dangle"), 0.0f, 6.2831855f, 57.295776f, 2),
      m_f2DXPos(this, QStringLiteral("2dxpos"), -1.0f, 1.0f, 1.0f, 2),
      m_f2DYPos(this, QStringLiteral("2dypos"), -1.0f, 1.0f, 1.0f, 2),
      m_c2DResetOptions(this, QStringLiteral("2dresetop")),
      m_e2DReset(this, QStringLiteral("2dreset")),
      m_bLockPan(this, QStringLiteral("lockpan")),
      m_bLockRotate(this, QStringLiteral("lockrotate")),
      m_bLockZoom(this, QStringLiteral("lockzoom")),
      m_cAim(this, QStringLiteral("aim"), Vector(0.0f, 0.0f, 0.0f)),
      m_cRotationCenter(this, QStringLiteral("rotationcenter"), Vector(0.0f, 0.0f, 0.0f)),
      m_cResetOptions(this, QStringLiteral("resetop")),
      m_eReset(this, QStringLiteral("reset")),
      m_eShutdown(this, QStringLiteral("shutdown"))
{
    m_bOrtho.SetValue(false, Attribute::tfSilent);
    m_f2DScale.SetValue(1.0f, Attribute::tfSilent);
    m_f2DAngle.SetValue(0.0f, Attribute::tfSilent);
    m_f2DXPos.SetValue(0.0f, Attribute::tfSilent);
    m_f2DYPos.SetValue(0.0f, Attribute::tfSilent);
    // Identity matrices give code that reads them before the first update a valid transform.
    m_cViewMatrix.SetIdentity();
    m_cProjectionMatrix.SetIdentity();
    m_cLastVolume.SetIdentity();
    m_bLockZoom.SetValue(false, Attribute::tfSilent);
    m_bLockRotate.SetValue(false, Attribute::tfSilent);
    m_bLockPan.SetValue(false, Attribute::tfSilent);
    // Named before the template is applied, so that a template may rename them.
    EnsureBools(m_cResetOptions, {"Look At Aim", "Rotation", "Position", "Aim"});
    EnsureBools(m_c2DResetOptions, {"Pan", "Angle", "Zoom"});

    LoadTemplate(QString(), false);

    // The lens defaults are the camera's own: a class template cannot change them.
    m_fAspectRatio = 1.0f;
    m_fFOV.SetValue(0.488f, Attribute::tfSilent);
    m_fNear.SetValue(1.0f, Attribute::tfSilent);
    m_fFar.SetValue(10000.0f, Attribute::tfSilent);
    m_cReserved = Vector(2.0f, 2.0f, 2.0f);
    m_bRedrawRepeat = false;
    // Repeated in case the template left fewer booleans than the loops below set; entries that
    // exist are not touched. The loops then switch all options on, whatever the template chose.
    EnsureBools(m_cResetOptions, {"Look At Aim", "Rotation", "Position", "Aim"});
    EnsureBools(m_c2DResetOptions, {"Pan", "Angle", "Zoom"});
    for (unsigned i = 0; i < s_iResetOptionCount; ++i)
        m_cResetOptions.SetValue(i, true, Attribute::tfSilent);
    for (unsigned i = 0; i < s_i2DResetOptionCount; ++i)
        m_c2DResetOptions.SetValue(i, true, Attribute::tfSilent);

    // Before a view exists this changes nothing, and the scale keeps its initial values.
    UpdateViewToTargetScale();

    // Ties this camera's own gate to the one shared by all cameras.
    m_eShutdown.Connect(detail::s_eCameraShutdown);
    m_eShutdown.SetVisible(false);
    m_cAim.SetVisible(false);
    m_cRotationCenter.SetVisible(false);

    // The stencil, then the image plane.
    auto *pStencil = new kalvex::Stencil();
    // Each child is initialized before it is added, so the tree does not receive a half-built
    // node. Stencil and ImagePlane later find these children by their class, not by their
    // position.
    pStencil->Initialize();
    AddChild(pStencil, false);
    auto *pImagePlane = new kalvex::ImagePlane();
    pImagePlane->Initialize();
    AddChild(pImagePlane, false);

    SetName(QStringLiteral("Camera"));
}

XCamera::~XCamera()
{
    // The picker goes while the camera is still whole. Then the dialogs are told to drop this
    // camera as their target, since the pointer is about to become invalid, and the layer lists
    // are rebuilt.
    m_pPicker.reset();
    detail::DialogServices::Current().RemovePropertiesTarget(this);
    detail::LayerPanelServices::Current().RebuildLayerLists();
}

float XCamera::FOV() const
{
    return m_fFOV.Value();
}

float XCamera::Near() const
{
    return m_fNear.Value();
}

float XCamera::Far() const
{
    return m_fFar.Value();
}

float XCamera::AspectRatio() const
{
    return m_fAspectRatio;
}

void XCamera::SetFOV(float fFOV)
{
    m_fFOV.SetValue(fFOV, Attribute::tfSilent);
}

void XCamera::SetNear(float fNear)
{
    m_fNear.SetValue(fNear, Attribute::tfSilent);
}

void XCamera::SetFar(float fFar)
{
    m_fFar.SetValue(fFar, Attribute::tfSilent);
}

void XCamera::SetAspectRatio(float fRatio)
{
    // A plain member, unlike the field of view and the near and far distances, which are
    // attributes.
    m_fAspectRatio = fRatio;
}

float XCamera::Scale2D() const
{
    return m_f2DScale.Value();
}

float XCamera::Angle2D() const
{
    return m_f2DAngle.Value();
}

Vector XCamera::Position2D() const
{
    // The third component is a filler and always 0.
    return Vector(m_f2DXPos.Value(), m_f2DYPos.Value(), 0.0f);
}

void XCamera::SetScale2D(float fScale)
{
    m_f2DScale.SetValue(fScale, Attribute::tfSilent);
}

void XCamera::SetAngle2D(float fAngle)
{
    m_f2DAngle.SetValue(fAngle, Attribute::tfSilent);
}

void XCamera::SetPosition2D(const Vector &cPosition)
{
    // The z of the given position is dropped, so (0.2, 0.3, 5) reads back as (0.2, 0.3, 0).
    m_f2DXPos.SetValue(cPosition.x, Attribute::tfSilent);
    m_f2DYPos.SetValue(cPosition.y, Attribute::tfSilent);
}

Vector XCamera::Aim() const
{
    return m_cAim.Value();
}

void XCamera::SetAim(const Vector &cAim)
{
    m_cAim.SetValue(cAim, Attribute::tfSilent);
}

bool XCamera::Orthographic() const
{
    return m_bOrtho.Value();
}

void XCamera::SetOrthographic(bool bOrthographic)
{
    m_bOrtho.SetValue(bOrthographic, Attribute::tfSilent);
}

void XCamera::SetViewport(int32_t iX, int32_t iY, int32_t iWidth, int32_t iHeight)
{
    // The last two entries hold a size, not the opposite corner.
    m_aViewport[0] = iX;
    m_aViewport[1] = iY;
    m_aViewport[2] = iWidth;
    m_aViewport[3] = iHeight;
}

void XCamera::SetViewToTargetScale(float fX, float fY)
{
    m_fViewToTargetX = fX;
    m_fViewToTargetY = fY;
}

void XCamera::UpdateViewToTargetScale()
{
    const QSize cView = detail::SceneViewWidgetSize();
    const QSize cTarget = detail::SceneViewRenderTargetSize();
    // A target without pixels would give an infinite stretch: the scale stays as it was.
    if (!cView.isValid() || cTarget.width() <= 0 || cTarget.height() <= 0)
        return;
    // A view of 800 x 600 on a target of 1600 x 1200 gives 0.5 in both directions. The two factors
    // are separate because view and target may differ in proportion.
    m_fViewToTargetX = float(cView.width()) / float(cTarget.width());
    m_fViewToTargetY = float(cView.height()) / float(cTarget.height());
}

void XCamera::CopyFrom(const Camera &cOther)
{
    // A camera of another class is ignored as a whole. From an XCamera the placement, lens, image
    // plane file, 2D placement and aim are taken over; the viewport, the view-to-target scale, the
    // lock switches, the rotation centre and the reset options stay this camera's own.
    const auto *pOther = dynamic_cast<const XCamera *>(&cOther);
    if (!pOther)
        return;
    XTransformation *pTransformation = TransformationImpl();
    const XTransformation *pOtherTransformation = pOther->TransformationImpl();
    // The placement is copied only when both cameras have a transformation; the rest is copied
    // either way.
    if (pTransformation && pOtherTransformation)
        pTransformation->CopyPlacement(*pOtherTransformation);
    SetNear(pOther->Near());
    SetFar(pOther->Far());
    SetFOV(pOther->FOV());
    SetAspectRatio(pOther->AspectRatio());
    SetOrthographic(pOther->Orthographic());
    // Only the file is passed on, and it goes through SetImagePlane, so copying a camera also
    // writes the log line and may be recorded as a script command. If the other camera has no
    // image plane, this one keeps its file.
    if (const kalvex::ImagePlane *pImagePlane = pOther->ImagePlane())
        SetImagePlane(pImagePlane->m_sFile.Value());
    SetAngle2D(pOther->Angle2D());
    SetPosition2D(pOther->Position2D());
    SetScale2D(pOther->Scale2D());
    SetAim(pOther->Aim());
}

bool XCamera::IsEqualTo(const Camera &cOther) const
{
    // Compares the viewing direction alone, and exactly: cameras that differ in position or lens
    // still count as equal when their forward and up vectors match.
    return Forward() == cOther.Forward() && Up() == cOther.Up();
}

bool XCamera::Pick(float fX, float fY, SurfacePoint &outPoint)
{
    // False can mean that there is no picker class, that its instance has the wrong type, or that
    // the picker itself found nothing. Only the last case goes as far as calling the picker.
    const ClassDesc *pClass = detail::ScreenSpacePickerClass();
    if (!pClass)
        return false;
    // Built once and reused by later picks. After a failed attempt m_pPicker stays null, so the
    // next pick tries again.
    if (!m_pPicker)
    {
        Node *pNode = pClass->CreateInstances(1);
        auto *pPicker = dynamic_cast<ScreenSpacePicker *>(pNode);
        if (!pPicker)
        {
            // The instance was made but is not a picker, so it is freed here; if it is null, the
            // delete does nothing.
            delete pNode;
            return false;
        }
        m_pPicker.reset(pPicker);
    }
    const QSize cView = detail::SceneViewWidgetSize();
    // Sent at each pick, because the view may have been resized since the picker was built. An
    // invalid QSize holds -1, which is raised to 0 before the unsigned conversion.
    m_pPicker->SetFramebufferSize(unsigned(std::max(cView.width(), 0)), unsigned(std::max(cView.height(), 0)));
    return m_pPicker->Pick(this, fX, fY, outPoint);
}

TreeNode *XCamera::ChildOfClass(const ClassDesc *pClass) const
{
    // Searches direct children only, and the first match in sibling order wins.
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        if (pChild->IsKindOf(pClass))
            return pChild;
    return nullptr;
}

kalvex::ImagePlane *XCamera::ImagePlane() const
{
    // Null when the camera has no such child, as the cast passes a null pointer through.
    return dynamic_cast<kalvex::ImagePlane *>(ChildOfClass(kalvex::ImagePlane::StaticClass()));
}

kalvex::Stencil *XCamera::Stencil() const
{
    return dynamic_cast<kalvex::Stencil *>(ChildOfClass(kalvex::Stencil::StaticClass()));
}

void XCamera::SetImagePlane(const QString &sFile)
{
    kalvex::ImagePlane *pImagePlane = ImagePlane();
    // Without an image plane child, nothing is logged, set or recorded.
    if (!pImagePlane)
        return;
    utils::LogFile::Log(tr("Image plane set to %1\n").arg(sFile));
    pImagePlane->SetImageFile(sFile, 1.0f, false, true);
    // Only a file inside the working folder is recorded, by its path relative to that folder.
    const QString sFolder = QDir::current().absolutePath() + QLatin1Char('/');
    // The slash at the end of sFolder keeps a folder with a similar name from matching: for /work,
    // the file /work/img/a.png is recorded as img/a.png, while /workshop/a.png is not recorded.
    if (detail::IsCommandRecording() && sFile.startsWith(sFolder))
        ScriptWriter::ImagePlane(sFile.mid(sFolder.size()));
}

void XCamera::OnEvent(const EventGate &cGate)
{
    // Gates are told apart by address, so the test needs this camera's own member. Outside test
    // mode the event has no effect here.
    if (&cGate == &m_eShutdown && Kernel()->IsTestModeOn())
        utils::LogFile::Log(QStringLiteral("Test event: shutdown\n"));
}

void XCamera::SetName(const QString &sName)
{
    XGroupNode::SetName(sName);
}

void XCamera::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
}

QString XCamera::Info() const
{
    // The fields are separated by tabs. With the constructor's defaults the text reads FOV 0.49,
    // Near 1.0000, Far 10000.00 and Ortho 0; the field of view is rounded from 0.488.
    return tr("FOV: %1\tNear: %2\tFar: %3\tOrtho: %4")
        .arg(double(FOV()), 0, 'f', 2)
        .arg(double(Near()), 0, 'f', 4)
        .arg(double(Far()), 0, 'f', 2)
        .arg(Orthographic() ? 1 : 0);
}

} // namespace kalvex
