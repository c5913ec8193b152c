// The autofocus of flattening: the camera looks straight down at the layout and comes back
// at the first unflatten.
#include "UnwrapOperation.h"

#include "Attribute.h"
#include "Camera.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "UnwrapStatus.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

const char *const s_pAutofocusKey = "Autofocus on Flatten";

Camera *ActiveCamera()
{
    const Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActiveCamera() : nullptr;
}

} // namespace

// The look-up by ID makes a repeated call harmless, which IsAutofocusOn relies on when it calls
// this before reading the value.
void UnwrapOperation::RegisterPreferences()
{
    Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences || pPreferences->AttributeByID(QString::fromLatin1(s_pAutofocusKey)))
        return;
    pPreferences->RegisterBoolVariable(QString::fromLatin1(s_pAutofocusKey), QStringLiteral("Focus"),
                                       QCoreApplication::translate("UnwrapOperation", s_pAutofocusKey),
                                       QCoreApplication::translate("UnwrapOperation", "Focus"), false);
}

bool UnwrapOperation::IsAutofocusOn()
{
    RegisterPreferences();
    const Preferences *pPreferences = Kernel()->Preferences();
    // A missing attribute and one of another type both give null here and count as off.
    const auto *pValue = pPreferences ? dynamic_cast<const AttributeInstance<bool> *>(
                                            pPreferences->AttributeByID(QString::fromLatin1(s_pAutofocusKey)))
                                      : nullptr;
    return pValue && pValue->Value();
}

void UnwrapOperation::FocusCamera(UnwrapStatus &cStatus) const
{
    Camera *pCamera = ActiveCamera();
    if (!pCamera)
        return;
    // The placement is read before the setters below change it. Flatten calls this only while
    // m_bFocusSaved is false, so a command over several geometries keeps the user's view and not
    // the top view set for the first one.
    cStatus.m_bOrthographic = pCamera->Orthographic();
    cStatus.m_vPosition = pCamera->Position();
    cStatus.m_fYaw = pCamera->Yaw();
    cStatus.m_fPitch = pCamera->Pitch();
    cStatus.m_fRoll = pCamera->Roll();
    cStatus.m_bFocusSaved = true;
    const Vector c = m_cBox.Center();
    // The flat mesh is built at the box's centre depth, and the camera stands 1.2 box widths above
    // it: for a box from -1 to 1 in x the distance is 1.2 * 2 = 2.4.
    pCamera->SetPosition(Vector(c.x, c.y, c.z + 1.2f * m_cBox.XSize()));
    pCamera->SetYawPitchRoll(Vector(0.0f, 0.0f, 0.0f));
    pCamera->SetOrthographic(true);
    ResetCamera(*pCamera);
}

void UnwrapOperation::RestoreCamera(UnwrapStatus &cStatus)
{
    // Cleared before the camera is looked up, so a saved placement is used at most once and a
    // later flatten can save a new one.
    cStatus.m_bFocusSaved = false;
    Camera *pCamera = ActiveCamera();
    if (!pCamera)
        return;
    pCamera->SetPosition(cStatus.m_vPosition);
    pCamera->SetYawPitchRoll(Vector(cStatus.m_fYaw, cStatus.m_fPitch, cStatus.m_fRoll));
    pCamera->SetOrthographic(cStatus.m_bOrthographic);
    ResetCamera(*pCamera);
}

void UnwrapOperation::ResetCamera(Camera &cCamera)
{
    // With every reset option off ("0") the reset keeps the placement just set and only
    // brings the view up to date with it.
    Attribute *pOptions = cCamera.AttributeByID(QStringLiteral("resetop"));
    Attribute *pReset = cCamera.AttributeByID(QStringLiteral("reset"));
    if (!pOptions)
        return;
    // The options are kept as text and put back at the end, so the user's own reset settings
    // outlast this call.
    const QString sOptions = pOptions->AsString();
    pOptions->SetFromString(QStringLiteral("0"));
    if (pReset)
        cCamera.OnNodeEvent(*pReset, etValueChanged);
    pOptions->SetFromString(sOptions);
}

} // namespace kalvex
