// Camera and light navigation by dragging: tumble ("Rotate around"), pan, roll, three zooms,
// the 2D view's rotation, scale and pan, and the active light's direction and rotation. The
// cursor position and its change are fractions of the view (y grows downwards).
#include "Kernel.h"
#include "Light.h"
#include "Matrix.h"
#include "Preferences.h"
#include "Scene.h"
#include "Timer.h"
#include "Transformation.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "render/ActiveCamera.h"
#include "render/SceneView.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <algorithm>
#include <cmath>

namespace GUI {
namespace {

constexpr float s_fPi = 3.14159265358979f;

/// How much of a tumble may still be roll within one drag; each press of "Rotate around"
/// starts it at 1 again.
float s_fRollBlend = 1.0f;

float AimDistance(const kalvex::XCamera &cCamera)
{
    return (cCamera.Position() - cCamera.m_cAim.Value()).Length();
}

void StoreReferenceAngles(kalvex::XCamera &cCamera)
{
    cCamera.SetReferenceOrientation(kalvex::Vector(cCamera.Yaw(), cCamera.Pitch(), cCamera.Roll()));
}

/// The stencil's projection follows the new view; the view redraws.
void RefreshCameraView(kalvex::XCamera &cCamera)
{
    if (kalvex::Stencil *pStencil = cCamera.Stencil())
        pStencil->UpdateMatrix();
    cCamera.RequestRedraw();
}

void FinishCameraMove(kalvex::XCamera &cCamera)
{
    if (kalvex::Stencil *pStencil = cCamera.Stencil())
        pStencil->UpdateMatrix();
    if (kalvex::Transformation *pTransformation = cCamera.Transformation())
        pTransformation->ContentChanged();
    cCamera.RequestRedraw();
}

void Pan(kalvex::XCamera &cCamera, const Interface &cInterface)
{
    const float fH = 2.0f * AimDistance(cCamera) * std::tan(0.5f * cCamera.FOV());
    const float fTrack = cCamera.TrackSensitivity();
    cCamera.MoveRight(-(fH * cCamera.AspectRatio()) * fTrack * cInterface.CursorDX());
    cCamera.MoveUp(fH * fTrack * cInterface.CursorDY());
}

void Zoom(kalvex::XCamera &cCamera, const Interface &cInterface)
{
    cCamera.MoveForward(-(cInterface.CursorDY() + cInterface.CursorDX()) * AimDistance(cCamera) * cCamera.DollySensitivity());
}

void Roll(kalvex::XCamera &cCamera, const Interface &cInterface)
{
    const float fAngle = (cInterface.CursorDY() + cInterface.CursorDX()) * cCamera.RotateSensitivity() * 0.017453292f * s_fPi;
    cCamera.AddYawPitchRoll(kalvex::Vector(0.0f, 0.0f, fAngle));
    StoreReferenceAngles(cCamera);
}

/// The roll share of a tumble in control mode 1: 0 inside the inner circle, rising to 1 over
/// the band of width "rollarea" towards the view's border. A band of width 0 or less gives
/// no roll at all rather than dividing by it.
float RollShare(float fX, float fY, float fRollArea)
{
    if (!(fRollArea > 0.0f))
        return 0.0f;
    const float fInner = 0.5f * (1.0f - fRollArea);
    const float fShare = (std::hypot(fX - 0.5f, fY - 0.5f) - fInner) * (1.0f / fRollArea) * 2.0f;
    return std::clamp(fShare, 0.0f, 1.0f);
}

void RotateAround(kalvex::XCamera &cCamera, Interface &cInterface)
{
    kalvex::Transformation *pTransformation = cCamera.Transformation();
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pTransformation || !pPreferences)
        return;
    const float fX = cInterface.CursorX(), fY = cInterface.CursorY();
    const float fDX = cInterface.CursorDX(), fDY = cInterface.CursorDY();
    const float fRotate = cCamera.RotateSensitivity();
    const bool bBorderRoll = pPreferences->cameracontrolmode.Value() == 1;

    float fTumble = 1.0f;
    if (bBorderRoll)
    {
        float fShare = RollShare(fX, fY, pPreferences->rollarea.Value());
        // Within one drag the roll share never grows again.
        if (fShare > s_fRollBlend)
            fShare = s_fRollBlend;
        else
            s_fRollBlend = fShare;
        fTumble = 1.0f - fShare;
        if (fShare > 0.0f)
        {
            cInterface.ShowRollIndicator(QStringLiteral("icons/roll.png"), fShare);
            float fAngle = std::atan2(fX + fDX - 0.5f, fY + fDY - 0.5f) - std::atan2(fX - 0.5f, fY - 0.5f);
            while (fAngle > 0.5f * s_fPi)
                fAngle -= s_fPi;
            while (fAngle < -0.5f * s_fPi)
                fAngle += s_fPi;
            cCamera.AddYawPitchRoll(kalvex::Vector(0.0f, 0.0f, fAngle * fShare * 0.03f));
        }
    }

    if (!pPreferences->localfocus.Value())
        cCamera.m_cRotationCenter.SetValue(cCamera.m_cAim.Value(), 0);
    const kalvex::Vector cCenter = cCamera.m_cRotationCenter.Value();
    const float fDistance = (cCamera.Position() - cCenter).Length();
    const kalvex::Vector cLocalCenter = pTransformation->TransformToLocal(cCenter, 1.0f);
    const kalvex::Vector cLocalAim = pTransformation->TransformToLocal(cCamera.m_cAim.Value(), 1.0f);

    const kalvex::Vector cReference = cCamera.ReferenceOrientation();
    float fFirst = std::fmod(cReference.x, 2.0f * s_fPi);
    if (fFirst < 0.0f)
        fFirst += 2.0f * s_fPi;
    // Upside down the horizontal drag turns the other way, so the view follows the cursor.
    const float fSide = fFirst > 0.5f * s_fPi && fFirst < 4.712389f ? -1.0f : 1.0f;

    if (bBorderRoll)
    {
        pTransformation->AddRotation(kalvex::Vector(0.0f, 1.0f, 0.0f), fTumble * fRotate * s_fPi * fDX);
        pTransformation->AddRotation(kalvex::Vector(1.0f, 0.0f, 0.0f), fTumble * fRotate * s_fPi * fDY);
        cCamera.AddYawPitchRoll(kalvex::Vector(0.0f, 0.0f, 0.0f));
    }
    else
        cCamera.SetYawPitchRoll(cReference + kalvex::Vector(s_fPi * fRotate * fDY, fSide * s_fPi * fRotate * fDX, 0.0f));
    StoreReferenceAngles(cCamera);

    // The rotation centre keeps its place in the camera's frame; the aim follows.
    cCamera.SetPosition(cCenter + cCamera.Forward() * fDistance);
    cCamera.SetPosition(cCamera.Position() + (cCenter - pTransformation->TransformToWorld(cLocalCenter, 1.0f)));
    cCamera.SetAim(pTransformation->TransformToWorld(cLocalAim, 1.0f));
}

enum class CameraLock
{
    Rotate,
    Pan,
    Zoom
};

bool IsLocked(const kalvex::XCamera &cCamera, CameraLock eLock)
{
    if (cCamera.Locked())
        return true;
    switch (eLock)
    {
    case CameraLock::Rotate:
        return cCamera.m_bLockRotate.Value();
    case CameraLock::Pan:
        return cCamera.m_bLockPan.Value();
    case CameraLock::Zoom:
        return cCamera.m_bLockZoom.Value();
    }
    return true;
}

/// The frame of the camera drags: the brush cursor hides while dragging; each move passes
/// the lock test, moves the camera and finishes the move; the release announces the change.
FunctionBlock CameraDrag(void (*fMove)(kalvex::XCamera &, Interface &), CameraLock eLock, bool bTumble)
{
    return [fMove, eLock, bTumble](EventHandler &, FunctionEvent eKind) -> Function * {
        kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
        Interface *pInterface = Interface::Current();
        if (!pCamera || !pInterface)
            return nullptr;
        const bool bTestMode = kalvex::Kernel()->IsTestModeOn();
        if (eKind == FunctionEvent::Press || eKind == FunctionEvent::Menu)
        {
            pInterface->SetBrushCursorShown(false);
            if (bTumble)
            {
                s_fRollBlend = 1.0f;
                if (bTestMode)
                    kalvex::Timer::ResetAll();
            }
        }
        if (eKind == FunctionEvent::Release || eKind == FunctionEvent::Menu)
        {
            pCamera->ContentChanged();
            pInterface->SetBrushCursorShown(true);
            if (bTumble)
            {
                pInterface->HideRollIndicator();
                if (bTestMode)
                    kalvex::Timer::LogAll();
            }
        }
        if (eKind == FunctionEvent::Move && !IsLocked(*pCamera, eLock))
        {
            fMove(*pCamera, *pInterface);
            FinishCameraMove(*pCamera);
        }
        return nullptr;
    };
}

Function *WheelZoom(EventHandler &, FunctionEvent eKind)
{
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    Interface *pInterface = Interface::Current();
    if (!pCamera || !pInterface)
        return nullptr;
    if ((eKind == FunctionEvent::Press || eKind == FunctionEvent::Menu) && !IsLocked(*pCamera, CameraLock::Zoom))
    {
        pCamera->MoveForward(-(AimDistance(*pCamera) * pCamera->DollySensitivity()) * 0.0005f * pInterface->WheelValue());
        FinishCameraMove(*pCamera);
    }
    if (eKind == FunctionEvent::Release || eKind == FunctionEvent::Menu)
        pCamera->ContentChanged();
    return nullptr;
}

/// The 2D view drags: no lock test, no change of the transformation.
FunctionBlock Camera2DDrag(void (*fMove)(kalvex::XCamera &, const Interface &))
{
    return [fMove](EventHandler &, FunctionEvent eKind) -> Function * {
        kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
        Interface *pInterface = Interface::Current();
        if (!pCamera || !pInterface)
            return nullptr;
        if (eKind == FunctionEvent::Press || eKind == FunctionEvent::Menu)
            pInterface->SetBrushCursorShown(false);
        if (eKind == FunctionEvent::Release || eKind == FunctionEvent::Menu)
        {
            pCamera->ContentChanged();
            pInterface->SetBrushCursorShown(true);
        }
        if (eKind == FunctionEvent::Move)
        {
            fMove(*pCamera, *pInterface);
            RefreshCameraView(*pCamera);
        }
        return nullptr;
    };
}

void AddTo(kalvex::AttributeFloatRange &cAttribute, float fDelta)
{
    cAttribute.SetValue(cAttribute.Value() + fDelta, 0);
}

void Pan2D(kalvex::XCamera &cCamera, const Interface &cInterface)
{
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    const float fWidth = pView ? float(pView->ViewportWidth()) : 1.0f;
    const float fHeight = pView && pView->ViewportHeight() > 0 ? float(pView->ViewportHeight()) : 1.0f;
    AddTo(cCamera.m_f2DXPos, fWidth / fHeight * 2.0f * cInterface.CursorDX());
    AddTo(cCamera.m_f2DYPos, -2.0f * cInterface.CursorDY());
}

/// The light's new rotation from the rotation R given in the camera's frame: M is the
/// product of the prefix, the camera's world-to-local matrix, R and its local-to-world
/// matrix; the light takes M's Euler angles in degrees.
void TurnLight(kalvex::Transformation &cLight, const kalvex::Transformation &cCamera, const kalvex::Matrix &cPrefix,
               const kalvex::Vector &cAngles)
{
    kalvex::Matrix cRotation;
    cRotation.FromEuler(cAngles);
    const kalvex::Matrix cM = cPrefix * cCamera.WorldToLocalMatrix() * cRotation * cCamera.LocalToWorldMatrix();
    cLight.SetRotation(cM.ToEuler() * (1.0f / s_fPi) * 180.0f);
}

/// The light drags act on moves only, on an active light that is not locked.
FunctionBlock LightDrag(bool bRelative)
{
    return [bRelative](EventHandler &, FunctionEvent eKind) -> Function * {
        kalvex::Scene *pScene = kalvex::Kernel()->Scene();
        kalvex::Light *pLight = pScene ? pScene->ActiveLight() : nullptr;
        kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
        Interface *pInterface = Interface::Current();
        if (eKind != FunctionEvent::Move || !pLight || pLight->Locked() || !pCamera || !pInterface)
            return nullptr;
        kalvex::Transformation *pLightTransformation = pLight->Transformation();
        kalvex::Transformation *pCameraTransformation = pCamera->Transformation();
        if (!pLightTransformation || !pCameraTransformation)
            return nullptr;
        if (bRelative)
            TurnLight(*pLightTransformation, *pCameraTransformation, pLightTransformation->LocalToWorldMatrix(),
                      kalvex::Vector(-3.0f * pInterface->CursorDY(), -3.0f * pInterface->CursorDX(), 0.0f));
        else
            TurnLight(*pLightTransformation, *pCameraTransformation, kalvex::Matrix().SetIdentity(),
                      kalvex::Vector(1.0f - 2.0f * pInterface->CursorY(), 1.0f - 2.0f * pInterface->CursorX(), 0.0f));
        pCamera->RequestRedraw();
        return nullptr;
    };
}

} // namespace

void AddCameraNavigationBlocks(FunctionBlocks &cBlocks)
{
    cBlocks.Add(QStringLiteral("Rotate around"), CameraDrag(&RotateAround, CameraLock::Rotate, true));
    cBlocks.Add(QStringLiteral("Pan"), CameraDrag([](kalvex::XCamera &cCamera, Interface &cInterface) { Pan(cCamera, cInterface); },
                                                  CameraLock::Pan, false));
    cBlocks.Add(QStringLiteral("Roll"), CameraDrag([](kalvex::XCamera &cCamera, Interface &cInterface) { Roll(cCamera, cInterface); },
                                                   CameraLock::Rotate, false));
    for (const char *pName : {"Zoom", "Zoom 2"})
        cBlocks.Add(QString::fromLatin1(pName),
                    CameraDrag([](kalvex::XCamera &cCamera, Interface &cInterface) { Zoom(cCamera, cInterface); }, CameraLock::Zoom,
                               false));
    cBlocks.Add(QStringLiteral("Zoom 3"), &WheelZoom);
    cBlocks.Add(QStringLiteral("Camera 2D Rotate"), Camera2DDrag([](kalvex::XCamera &cCamera, const Interface &cInterface) {
                    AddTo(cCamera.m_f2DAngle, cInterface.CursorDX() + cInterface.CursorDY());
                }));
    cBlocks.Add(QStringLiteral("Camera 2D Scale"), Camera2DDrag([](kalvex::XCamera &cCamera, const Interface &cInterface) {
                    AddTo(cCamera.m_f2DScale, cInterface.CursorDX() + cInterface.CursorDY());
                }));
    cBlocks.Add(QStringLiteral("Camera 2D Pan"), Camera2DDrag(&Pan2D));
    cBlocks.Add(QStringLiteral("Light direction"), LightDrag(false));
    cBlocks.Add(QStringLiteral("Light rotation"), LightDrag(true));
}

} // namespace GUI
