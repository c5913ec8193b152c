// The COLLADA writer's cameras and lights: a camera element of the optics and film back of a
// node's camera, a light element of a node's light, each written once into its library and
// instanced by every node that holds it, and the scene's ambient colour as a light of its own.
#include "collada/KPqxWriterCollada.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeUnits.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "system/KPqxColor.h"

#include <cmath>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Serves as the id and name of the ambient light and as the target of the url that instances it,
// so WriteLight and WriteSceneAmbientLight must both take it from here.
constexpr const char *cDaeSceneAmbientId = "SceneAmbient";

// A value element of the text with the sid of its own name, or without one.
void DaeAddNumber(xmlNode *pParent, const char *pName, double pValue, bool pSid = true)
{
    // An animation channel's target path finds an element by its sid, so a value written with pSid
    // false cannot be addressed that way.
    xmlNode *lElement = DaeAddElement(pParent, pName, DaeNumberText(pValue).BufferConst());
    if (pSid)
        DaeSetAttribute(lElement, "sid", pName);
}

KString DaeColorText(double r, double g, double b)
{
    return DaeNumberText(r) + " " + DaeNumberText(g) + " " + DaeNumberText(b);
}

// The element of the library with the id, or null.
xmlNode *DaeFindLibraryItem(xmlNode *pLibrary, const char *pId)
{
    return DaeFindChildByAttribute(pLibrary, "id", pId, nullptr);
}

} // namespace

// Cuts to five decimals rather than rounding. The factor lies just under 2.54, so 1 inch gives
// 253999.996 before the floor and 2.53999 after it, not 2.54.
double DaeInchesToCentimeters(double pInches)
{
    return std::floor(pInches * 2.5399999618530273 * 100000.0) / 100000.0;
}

// The camera's name is both the lookup key here and the id set by WriteCamera; the two must stay
// the same, or a shared camera would be written again for each node. A null result means that
// nothing was added to the library.
xmlNode *KPqxWriterCollada::WriteCameraToLibrary(KPqxNode *pNode)
{
    // A camera held by several nodes is written once and instanced by each.
    if (const KPqxCamera *lCamera = pNode ? pNode->GetCamera() : nullptr)
        if (xmlNode *lWritten = DaeFindLibraryItem(mLibraries[eCameras], lCamera->GetName()))
            return lWritten;
    xmlNode *lCamera = WriteCamera(pNode);
    if (lCamera)
        xmlAddChild(GetLibrary(eCameras), lCamera);
    return lCamera;
}

// Works as WriteCameraToLibrary does, except that a null node is no error: it skips the lookup,
// and WriteLight then builds the scene's ambient light.
xmlNode *KPqxWriterCollada::WriteLightToLibrary(KPqxNode *pNode)
{
    if (const KPqxLight *lLight = pNode ? pNode->GetLight() : nullptr)
        if (xmlNode *lWritten = DaeFindLibraryItem(mLibraries[eLights], lLight->GetName()))
            return lWritten;
    xmlNode *lLight = WriteLight(pNode);
    if (lLight)
        xmlAddChild(GetLibrary(eLights), lLight);
    return lLight;
}

// Returns an element that belongs to no tree yet; the caller has to link it, as
// WriteCameraToLibrary does. A node without a camera is reported as an error and gives null.
xmlNode *KPqxWriterCollada::WriteCamera(KPqxNode *pNode)
{
    KPqxCamera *lCamera = pNode ? pNode->GetCamera() : nullptr;
    if (!lCamera) {
        AddError(KString("Could not get camera for node ") + (pNode ? pNode->GetName() : ""));
        return nullptr;
    }
    xmlNode *lElement = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("camera"));
    if (!lElement)
        return nullptr;
    DaeSetAttribute(lElement, "id", lCamera->GetName());
    DaeSetAttribute(lElement, "name", lCamera->GetName());
    xmlNode *lOptics = DaeAddElement(lElement, "optics");
    const int lProjection = lCamera->CameraProjectionType.Get<int>(ePqxEnum);
    xmlNode *lProjectionElement = DaeAddElement(DaeAddElement(lOptics, "technique_common"),
                                                lProjection == KPqxCamera::eOrthogonal ? "orthographic" : "perspective");
    const auto lValue = [](const KPqxProperty &pProperty) { return pProperty.Get<double>(ePqxDouble); };
    if (lProjection == KPqxCamera::ePerspective) {
        // The aperture mode decides which property holds the angle: two separate ones for
        // eHorizAndVert, FieldOfView for a single axis. A mode outside the four cases only warns,
        // and the camera is still written, without an angle.
        switch (lCamera->GetApertureMode()) {
        case KPqxCamera::eHorizAndVert:
            DaeAddNumber(lProjectionElement, "xfov", lValue(lCamera->FieldOfViewX));
            DaeAddNumber(lProjectionElement, "yfov", lValue(lCamera->FieldOfViewY));
            break;
        case KPqxCamera::eHorizontal:
            DaeAddNumber(lProjectionElement, "xfov", lValue(lCamera->FieldOfView));
            break;
        case KPqxCamera::eVertical:
            DaeAddNumber(lProjectionElement, "yfov", lValue(lCamera->FieldOfView));
            break;
        case KPqxCamera::eFocalLength:
            // The angle is worked out from the focal length here, by the same conversion that
            // ConvertFocalLengthCurve applies to its keys, so the static value and the animated
            // one agree.
            DaeAddNumber(lProjectionElement, "xfov", lCamera->ComputeFieldOfView(lValue(lCamera->FocalLength)));
            break;
        default:
            AddWarning(KString("unknown camera aperture mode for camera: ") + lCamera->GetName());
            break;
        }
    } else if (lProjection == KPqxCamera::eOrthogonal) {
        DaeAddNumber(lProjectionElement, "xmag", lValue(lCamera->OrthoZoom));
    }
    DaeAddNumber(lProjectionElement, "aspect_ratio", lCamera->GetApertureWidth() / lCamera->GetApertureHeight(), false);
    DaeAddNumber(lProjectionElement, "znear", lValue(lCamera->NearPlane));
    DaeAddNumber(lProjectionElement, "zfar", lValue(lCamera->FarPlane));

    // The common profile has no elements for the film back, so it goes into a technique of its
    // own, with the apertures in centimetres.
    xmlNode *lFilm = DaeAddTechnique(lOptics, "FCOLLADA");
    DaeAddNumber(lFilm, "vertical_aperture", DaeInchesToCentimeters(lCamera->GetApertureHeight()), false);
    DaeAddNumber(lFilm, "horizontal_aperture", DaeInchesToCentimeters(lCamera->GetApertureWidth()), false);
    DaeAddNumber(lFilm, "lens_squeeze", lCamera->GetSqueezeRatio(), false);
    return lElement;
}

// A null node asks for the scene's ambient light, while a node without a light is an error. As
// with WriteCamera, the returned element is not yet linked to a tree.
xmlNode *KPqxWriterCollada::WriteLight(KPqxNode *pNode)
{
    KPqxLight *lLight = pNode ? pNode->GetLight() : nullptr;
    if (pNode && !lLight) {
        AddError(KString("Could not get light for node ") + pNode->GetName());
        return nullptr;
    }
    // Indexed by the value of LightType, so the order is fixed: 0 point, 1 directional, 2 spot.
    // The range check below must come before the lookup.
    static const char *const cTypes[] = {"point", "directional", "spot"};
    const int lType = lLight ? lLight->LightType.Get() : 0;
    if (lLight && (lType < 0 || lType > 2)) {
        AddError(KString("Unknown light type: ") + KString(lType));
        return nullptr;
    }
    xmlNode *lElement = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("light"));
    if (!lElement)
        return nullptr;
    const char *lName = lLight ? lLight->GetName() : cDaeSceneAmbientId;
    DaeSetAttribute(lElement, "id", lName);
    DaeSetAttribute(lElement, "name", lName);
    xmlNode *lCommon = DaeAddElement(lElement, "technique_common");
    // The ambient light has no cone or intensity and is finished here; the code after this block
    // relies on lLight not being null.
    if (!lLight) {
        const KPqxGlobalSettings *lSettings = mScene ? mScene->GetGlobalSettings() : nullptr;
        const KPqxColor lAmbient = lSettings ? lSettings->GetAmbientColor() : KPqxColor(0.0, 0.0, 0.0);
        DaeAddElement(DaeAddElement(lCommon, "ambient"), "color",
                      DaeColorText(lAmbient.mRed, lAmbient.mGreen, lAmbient.mBlue).BufferConst());
        return lElement;
    }
    xmlNode *lTypeElement = DaeAddElement(lCommon, cTypes[lType]);
    const pqxDouble3 lColor = lLight->Color.Get();
    DaeSetAttribute(DaeAddElement(lTypeElement, "color", DaeColorText(lColor[0], lColor[1], lColor[2]).BufferConst()),
                    "sid", "color");
    // Only a spot has a cone. The sid differs from the element's name, so DaeAddNumber, which uses
    // the name for both, does not fit.
    if (lType == 2)
        DaeSetAttribute(
            DaeAddElement(lTypeElement, "falloff_angle", DaeNumberText(lLight->ConeAngle.Get()).BufferConst()), "sid",
            "angle");
    // The colour above is written unscaled and the intensity stands apart as a factor: 100 becomes
    // 1, 50 becomes 0.5.
    DaeAddNumber(DaeAddTechnique(lElement, "TAVRIN"), "intensity", lLight->Intensity.Get() / 100.0);
    return lElement;
}

void KPqxWriterCollada::WriteSceneAmbientLight(xmlNode *pVisualScene)
{
    const KPqxGlobalSettings *lSettings = mScene ? mScene->GetGlobalSettings() : nullptr;
    if (!lSettings)
        return;
    const KPqxColor lAmbient = lSettings->GetAmbientColor();
    if (lAmbient.mRed == 0.0 && lAmbient.mGreen == 0.0 && lAmbient.mBlue == 0.0)
        return;
    xmlNode *lLight = WriteLight(nullptr);
    if (!lLight)
        return;
    xmlAddChild(GetLibrary(eLights), lLight);
    xmlNode *lNode = xmlNewNode(pVisualScene->ns, reinterpret_cast<const xmlChar *>("node"));
    if (!lNode)
        return;
    DaeSetAttribute(DaeAddElement(lNode, "instance_light"), "url", DaeMakeUrl(cDaeSceneAmbientId).BufferConst());
    // The nodes of a visual scene stand before its extras.
    if (xmlNode *lExtra = DaeFindChild(pVisualScene, "extra"))
        xmlAddPrevSibling(lExtra, lNode);
    else
        xmlAddChild(pVisualScene, lNode);
}

// Field of view does not follow focal length in a straight line, so values go through
// ComputeFieldOfView one by one and slopes are derived anew from converted points.
void KPqxWriterCollada::ConvertFocalLengthCurve(KPqxAnimCurve &pFieldOfView, KPqxAnimCurve &pFocalLength,
                                                const KPqxCamera &pCamera)
{
    const auto lFov = [&pCamera](double pFocal) { return float(pCamera.ComputeFieldOfView(pFocal)); };
    if (KFCurve *lTarget = pFieldOfView.GetKFCurve())
        if (const KFCurve *lSource = pFocalLength.GetKFCurve())
            lTarget->SetDefaultValue(lFov(lSource->GetDefaultValue()));
    // Every key first: a key added after another resets that one's right slope.
    std::vector<int> lKeys;
    // lKeys[i] keeps the target curve's index for source key i, so that the second loop can pair
    // them; a negative index marks a key that was not added and is skipped there.
    for (int i = 0; i < pFocalLength.GetKeyCount(); ++i) {
        const int k = pFieldOfView.AddKeyAtTime(pFocalLength.GetKeyTime(i));
        lKeys.push_back(k);
        if (k >= 0)
            pFieldOfView.SetKeyValue(k, lFov(pFocalLength.GetKeyValue(i)));
    }
    // Cubic keys with tangents of their own keep their slopes through the conversion; the key
    // takes the source key's tangents so that the slopes hold. A segment without length has
    // no slope to carry over.
    constexpr uint32_t cCubic = 8;
    constexpr uint32_t cOwnTangents = 0x400;
    const int lCount = int(lKeys.size());
    for (int i = 0; i < lCount; ++i) {
        const int k = lKeys[size_t(i)];
        if (k < 0 || pFocalLength.GetKeyInterpolation(i) != cCubic ||
            !(pFocalLength.GetKeyTangentMode(i) & cOwnTangents))
            continue;
        pFieldOfView.SetKeyInterpolation(k, cCubic);
        pFieldOfView.SetKeyTangentMode(k, pFocalLength.GetKeyTangentMode(i));
        // The two sides convert over segments of their own length: they stay apart.
        pFieldOfView.SetKeyBreak(k, true);
        const double d = pFocalLength.GetKeyValue(i);
        const KTime lTime = pFocalLength.GetKeyTime(i);
        // The last key has no segment to its right. h is the reach of the key's tangent in
        // seconds, and the tangent's end is converted like a key value: with a 2 s segment, weight
        // 0.25 and slope 4, h is 0.5, so focal length 50 leads to 52 and the new slope is
        // (lFov(52) - lFov(50)) / 0.5.
        if (i + 1 < lCount) {
            const double h = (pFocalLength.GetKeyTime(i + 1) - lTime).ToSeconds() * pFocalLength.GetKeyRightWeight(i);
            if (h != 0.0)
                pFieldOfView.SetKeyRightDerivative(
                    k, float((lFov(d + h * pFocalLength.GetKeyRightDerivative(i)) - lFov(d)) / h));
        }
        // Mirrors the right side: the tangent's end lies h before the key, hence d minus h times
        // the slope, and the difference is taken towards the key so that the sign still follows
        // time. The first key has no left segment.
        if (i > 0) {
            const double h = (lTime - pFocalLength.GetKeyTime(i - 1)).ToSeconds() * pFocalLength.GetKeyLeftWeight(i);
            if (h != 0.0)
                pFieldOfView.SetKeyLeftDerivative(
                    k, float((lFov(d) - lFov(d - h * pFocalLength.GetKeyLeftDerivative(i))) / h));
        }
    }
}

} // namespace pqxsdk_2012_0
