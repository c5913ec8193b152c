// The COLLADA reader's cameras and lights: optics become the camera's projection, field of
// view, clipping planes, zoom, aspect and film; light types and parameters become lights, with
// ambient lights added to the scene's ambient colour instead.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeParse.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "system/KPqxColor.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

double DaeNumberOf(const xmlNode *pElement)
{
    double lValue = 0.0;
    DaeReadDouble(pElement, lValue);
    return lValue;
}

KString DaeNameOf(const xmlNode *pElement)
{
    // libxml2 stores names as unsigned characters, hence the cast.
    return KString(reinterpret_cast<const char *>(pElement->name));
}

// Set takes an untyped address and a type tag, so the variable's type must match the tag: double
// here, int for ePqxEnum in DaeSetEnum.
void DaeSetDouble(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}

void DaeSetEnum(KPqxProperty &pProperty, int pValue)
{
    pProperty.Set(&pValue, ePqxEnum);
}

// Skips the text and comment nodes that libxml2 keeps between elements. A null parent gives no
// visits. A return inside the visitor ends that visit only, like a continue, and the visitor must
// not free its element because the next sibling is read from it afterwards.
template <typename Visit>
void DaeForEachElementChild(const xmlNode *pElement, Visit &&pVisit)
{
    for (xmlNode *lChild = pElement ? pElement->children : nullptr; lChild; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE && lChild->name)
            pVisit(lChild);
}

} // namespace

// Reads the common technique first, then the fixed interest and focus, then the extra techniques,
// so film values given in the extras replace those derived from the common part.
KPqxObject *KPqxReaderCollada::ReadCamera(xmlNode *pCamera)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "");
    if (!lCamera)
        return nullptr;
    const KString lId = DaeGetAttribute(pCamera, "id");
    DaeSetObjectNameAndId(lCamera, DaeGetAttribute(pCamera, "name"), lId);
    const xmlNode *lOptics = DaeFindChild(pCamera, "optics");
    if (!lOptics) {
        ReportError(KString("No <optics> element found for camera element with ID \"") + lId + "\".");
        return nullptr;
    }
    const xmlNode *lCommon = DaeFindChild(lOptics, "technique_common");
    if (!lCommon) {
        ReportError(KString("No <technique_common> element found for camera element with ID \"") + lId + "\".");
        return nullptr;
    }
    DaeForEachElementChild(lCommon, [&](xmlNode *pProjection) {
        const KString lType = DaeNameOf(pProjection);
        // Perspective is the starting value, so an unknown projection element is warned of and its
        // parameters are still read as those of a perspective camera.
        int lProjection = KPqxCamera::ePerspective;
        if (lType == "orthographic")
            lProjection = KPqxCamera::eOrthogonal;
        else if (lType != "perspective")
            ReportWarning(KString("Unknown camera type: ") + lType + "." + " Camera type will be set to Perspective.");
        DaeSetEnum(lCamera->CameraProjectionType, lProjection);
        // Minus one marks a field of view that was not given, so an explicit 0 still counts as
        // given. The extents start at 0 because the side parameters are summed into them.
        double lXFov = -1.0, lYFov = -1.0, lWidth = 0.0, lHeight = 0.0;
        DaeForEachElementChild(pProjection, [&](xmlNode *pParameter) {
            const KString lName = DaeNameOf(pParameter);
            // Channels address a parameter as element id, slash, sid, which is the form
            // ImportPropertyAnimation looks up.
            const KString lTarget = lId + "/" + DaeGetAttribute(pParameter, "sid");
            const double v = DaeNumberOf(pParameter);
            if (lName == "xfov" || lName == "yfov") {
                (lName == "xfov" ? lXFov : lYFov) = v;
                ImportPropertyAnimation(lCamera->FieldOfView, lTarget, nullptr);
            } else if (lName == "znear") {
                lCamera->SetNearPlane(v);
            } else if (lName == "zfar") {
                lCamera->SetFarPlane(v);
            } else if (lName == "xmag" || lName == "ymag") {
                // Both magnifications go to the one zoom property, so the later element wins.
                DaeSetDouble(lCamera->OrthoZoom, v);
            } else if (lName == "aspect_ratio") {
                // A ratio that is no positive finite number would make a zero or infinite side.
                if (!(std::isfinite(v) && v > 0.0)) {
                    ReportWarning("Invalid aspect_ratio value; ignored.");
                    return;
                }
                const double lAspectWidth = lCamera->AspectWidth.Get<double>(ePqxDouble);
                // The width is kept and the height derived: a width of 640 with a ratio of 1.6
                // gives a height of 400. The film follows the other way round, its height kept and
                // its width set to height times ratio.
                lCamera->SetAspect(KPqxCamera::eWindowSize, lAspectWidth, lAspectWidth / v);
                lCamera->SetApertureWidth(lCamera->FilmHeight.Get<double>(ePqxDouble) * v);
            } else if (lName == "RIGHT") {
                // Adding RIGHT and subtracting LEFT gives the width in whatever order they appear:
                // RIGHT 4 and LEFT -4 make 8.
                lWidth += v;
            } else if (lName == "LEFT") {
                lWidth -= v;
            } else if (lName == "BOTTOM") {
                lHeight += v;
            } else if (lName == "TOP") {
                lHeight -= v;
            } else {
                ReportWarning(KString("Unrecognized camera parameter: ") + lName);
            }
        });
        // Runs after all parameters are summed and needs both extents to be non-zero. It then
        // replaces the window size that an aspect_ratio had set.
        if (lWidth != 0.0 && lHeight != 0.0)
            lCamera->SetAspect(KPqxCamera::eWindowSize, lWidth, lHeight);
        // A single angle is stored together with the mode that says which direction it measures.
        if (lXFov >= 0.0 && lYFov < 0.0) {
            DaeSetDouble(lCamera->FieldOfView, lXFov);
            DaeSetEnum(lCamera->ApertureMode, KPqxCamera::eHorizontal);
        } else if (lYFov >= 0.0 && lXFov < 0.0) {
            DaeSetDouble(lCamera->FieldOfView, lYFov);
            DaeSetEnum(lCamera->ApertureMode, KPqxCamera::eVertical);
        } else if (lXFov >= 0.0 && lYFov >= 0.0) {
            DaeSetEnum(lCamera->ApertureMode, KPqxCamera::eHorizAndVert);
        }
    });
    // A COLLADA camera looks down its local negative Z axis, so the interest is placed one unit
    // that way.
    const pqxDouble3 lInterest{{0.0, 0.0, -1.0}};
    lCamera->InterestPosition.Set(&lInterest, ePqxDouble3);
    DaeSetDouble(lCamera->FocusDistance, 5.0);
    // Every technique under the optics is read, whatever its profile, and a later one overrides an
    // earlier one.
    for (xmlNode *lTechnique = DaeFindChild(lOptics, "technique"); lTechnique;
         lTechnique = DaeFindChild(lOptics, "technique", lTechnique)) {
        DaeForEachElementChild(lTechnique, [&](xmlNode *pParameter) {
            const KString lName = DaeNameOf(pParameter);
            const double v = DaeNumberOf(pParameter);
            if (lName == "vertical_aperture")
                lCamera->SetApertureHeight(v);
            else if (lName == "horizontal_aperture")
                lCamera->SetApertureWidth(v);
            else if (lName == "lens_squeeze")
                lCamera->SetSqueezeRatio(v);
            else
                ReportWarning(KString("Unrecognized camera technique parameter: ") + lName);
        });
    }
    return lCamera;
}

// Besides failures, null is the normal answer for an ambient light, whose effect is already in the
// scene's settings. A caller cannot take null alone as an error.
KPqxObject *KPqxReaderCollada::ReadLight(xmlNode *pLight)
{
    const KString lId = DaeGetAttribute(pLight, "id");
    const KString lName = DaeGetAttribute(pLight, "name");
    const xmlNode *lCommon = DaeFindChild(pLight, "technique_common");
    if (!lCommon) {
        ReportError(KString("No <technique_common> element found for light element \"") + lId + "\".");
        return nullptr;
    }
    KPqxLight *lLight = nullptr;
    bool lUnknownType = false;
    DaeForEachElementChild(lCommon, [&](xmlNode *pType) {
        // The child walk cannot be broken off, so after an unknown type the remaining elements are
        // passed over here.
        if (lUnknownType)
            return;
        const KString lType = DaeNameOf(pType);
        // Cleared for each type element, so that within the parameter visits below a null light
        // means ambient and nothing else: unknown types and failed creations have returned before
        // them.
        lLight = nullptr;
        if (lType != "ambient") {
            // The values are 0 for point, 1 for directional and 2 for spot.
            int lLightType = 0;
            if (lType == "directional") {
                lLightType = 1;
            } else if (lType == "spot") {
                lLightType = 2;
            } else if (lType != "point") {
                ReportWarning(KString("Unknown light type: ") + lType);
                lUnknownType = true;
                return;
            }
            lLight = KPqxLight::Create(mScene, "");
            if (!lLight)
                return;
            DaeSetEnum(lLight->LightType, lLightType);
            DaeSetObjectNameAndId(lLight, lName, lId);
        }
        DaeForEachElementChild(pType, [&](xmlNode *pParameter) {
            const KString lParameter = DaeNameOf(pParameter);
            const KString lTarget = lId + "/" + DaeGetAttribute(pParameter, "sid");
            if (lParameter == "color") {
                double lColor[3] = {0.0, 0.0, 0.0};
                DaeReadDouble3(pParameter, lColor);
                if (!lLight) {
                    KPqxGlobalSettings *lSettings = mScene->GetGlobalSettings();
                    const KPqxColor lAmbient = lSettings->GetAmbientColor();
                    // Ambient lights add up: a scene at 0.1 red with a light of 0.2 red becomes
                    // 0.3. The sum is not clamped here and alpha is kept.
                    lSettings->SetAmbientColor(KPqxColor(lAmbient.mRed + lColor[0], lAmbient.mGreen + lColor[1],
                                                         lAmbient.mBlue + lColor[2], lAmbient.mAlpha));
                    return;
                }
                const pqxDouble3 lValue{{lColor[0], lColor[1], lColor[2]}};
                lLight->Color.Set(lValue);
                // A colour may be animated whole, through the plain target, or by component, where
                // "lamp/color.G" drives the curve named Y. Targets without an animation simply
                // return false, so all four are tried.
                ImportPropertyAnimation(lLight->Color, lTarget, nullptr);
                ImportPropertyAnimation(lLight->Color, lTarget + ".R", "X");
                ImportPropertyAnimation(lLight->Color, lTarget + ".G", "Y");
                ImportPropertyAnimation(lLight->Color, lTarget + ".B", "Z");
            } else if (lParameter == "falloff_angle") {
                // For an ambient light the angle is passed over without a warning.
                if (lLight) {
                    DaeSetDouble(lLight->ConeAngle, DaeNumberOf(pParameter));
                    ImportPropertyAnimation(lLight->ConeAngle, lTarget, nullptr);
                }
            } else {
                ReportWarning(KString("Unsupported light attribute <") + lParameter + "> on light \"" + lId + "\"");
            }
        });
    });
    if (lUnknownType)
        return nullptr;
    // Reached for ambient lights too: their intensity is ignored, but other parameters are still
    // warned of.
    DaeForEachElementChild(DaeFindTechnique(pLight, "TAVRIN"), [&](xmlNode *pParameter) {
        const KString lParameter = DaeNameOf(pParameter);
        if (lParameter == "intensity") {
            if (lLight) {
                // The property holds a percentage-like scale, so an intensity of 1.5 is stored as
                // 150.
                DaeSetDouble(lLight->Intensity, DaeNumberOf(pParameter) * 100.0);
                ImportPropertyAnimation(lLight->Intensity, lId + "/" + DaeGetAttribute(pParameter, "sid"), nullptr);
            }
        } else {
            ReportWarning(KString("Unsupported light parameter (TAVRIN technique): <") + lParameter +
                          "> on light element \"" + lId + "\"");
        }
    });
    return lLight;
}

} // namespace pqxsdk_2012_0
