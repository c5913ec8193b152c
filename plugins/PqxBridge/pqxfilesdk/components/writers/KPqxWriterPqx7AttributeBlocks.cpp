// The version-7 writer's contents of the simple node attribute kinds: null, marker, skeleton,
// camera, stereo camera, camera switcher and light.
#include "writers/KPqxWriterPqx7.h"

#include "core/string/KStringList.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypes.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

/// The version of the camera and light geometry records.
constexpr int cPqx7AttributeGeometryVersion = 124;

// The property is read once as a double triple, then copied into a plain three-element array,
// which is the form handed to the field call.
void Pqx7WriteDouble3Field(KPqxFile &pFile, const char *pName, const KPqxProperty &pProperty)
{
    const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
    const double lValues[3] = {lValue[0], lValue[1], lValue[2]};
    pFile.FieldWriteDoublesField(pName, lValues);
}

} // namespace

// Writes one string per flag the object reports, in list order. An object with no flags still gets
// the field, with no values in it. Callers choose whose flags are written: the node's for markers,
// skeletons and cameras, the attribute's own for eNull.
void KPqxWriterPqx7::WriteTypeFlags(const KPqxObject &pObject)
{
    KPqxFile &lFile = *mState->mFile;
    const KStringList lFlags = pObject.GetTypeFlags();
    lFile.FieldWriteBegin("TypeFlags");
    for (int i = 0; i < lFlags.GetCount(); ++i)
        lFile.FieldWriteString(lFlags.GetStringAt(i));
    lFile.FieldWriteEnd();
}

// Used for a plain camera and for each eye of a stereo camera. The type flags come from the
// camera's node, while the remaining fields come from the camera itself.
void KPqxWriterPqx7::WriteCameraFields(KPqxCamera &pCamera)
{
    const KPqxNode *lNode = pCamera.GetNode();
    // This test comes before the first write, so a camera without a node leaves no partial set of
    // fields.
    if (!lNode)
        return;
    KPqxFile &lFile = *mState->mFile;
    WriteTypeFlags(*lNode);
    lFile.FieldWriteIntField("GeometryVersion", cPqx7AttributeGeometryVersion);
    Pqx7WriteDouble3Field(lFile, "Position", pCamera.Position);
    Pqx7WriteDouble3Field(lFile, "Up", pCamera.UpVector);
    Pqx7WriteDouble3Field(lFile, "LookAt", pCamera.InterestPosition);
    lFile.FieldWriteBoolField("ShowInfoOnMoving", pCamera.ShowInfoOnMoving.Get<bool>(ePqxBool));
    lFile.FieldWriteBoolField("ShowAudio", pCamera.ShowAudio.Get<bool>(ePqxBool));
    Pqx7WriteDouble3Field(lFile, "AudioColor", pCamera.AudioColor);
    lFile.FieldWriteDoubleField("CameraOrthoZoom", pCamera.OrthoZoom.Get<double>(ePqxDouble));
}

// Writes at the file's current position and opens no block of its own. The result is true on every
// path, even when a kind writes nothing or an embed fails, so it does not tell a caller whether
// fields were written.
bool KPqxWriterPqx7::WriteSimpleAttributeContent(KPqxNodeAttribute *pAttribute)
{
    KPqxFile &lFile = *mState->mFile;
    // With no attribute there is no object to ask for flags, so the literal is written here.
    if (!pAttribute) {
        lFile.FieldWriteBegin("TypeFlags");
        lFile.FieldWriteString("Null");
        lFile.FieldWriteEnd();
        return true;
    }
    using A = KPqxNodeAttribute;
    // The static casts below rely on the reported type matching the real class.
    switch (pAttribute->GetAttributeType()) {
    case A::eNull:
        WriteTypeFlags(*pAttribute);
        break;
    case A::eMarker:
        if (const KPqxNode *lNode = pAttribute->GetNode())
            WriteTypeFlags(*lNode);
        break;
    case A::eSkeleton: {
        // Only the four known skeleton kinds have type flags of their own.
        const int lType = static_cast<KPqxSkeleton *>(pAttribute)->GetSkeletonType();
        const KPqxNode *lNode = pAttribute->GetNode();
        // The range test depends on enumerator order: a kind numbered outside eRoot to eEffector
        // gets no flags, and neither does a skeleton without a node.
        if (lType >= KPqxSkeleton::eRoot && lType <= KPqxSkeleton::eEffector && lNode)
            WriteTypeFlags(*lNode);
        break;
    }
    case A::eCamera:
        WriteCameraFields(*static_cast<KPqxCamera *>(pAttribute));
        break;
    case A::eCameraStereo: {
        auto &lStereo = *static_cast<KPqxCameraStereo *>(pAttribute);
        const KPqxNode *lNode = lStereo.GetNode();
        // Leaving here also skips both eye cameras, even if they have nodes of their own.
        if (!lNode)
            break;
        WriteTypeFlags(*lNode);
        lFile.FieldWriteIntField("Version", 100);
        const KPqxIOSettings *lSettings = mState->mIOSettings;
        // Embedding is opt-in: with no settings, or with the option unset, the content field is
        // left out entirely.
        if (lSettings && lSettings->GetBoolProp(KPqxPqx7Option("EMBEDDED").BufferConst(), false)) {
            const KString lName = lStereo.PrecompFileName.Get();
            const KString lRelative = lStereo.RelativePrecompFileName.Get();
            // The field is opened before the embed is tried and closed after either outcome, so a
            // failure adds a warning but keeps begin and end paired.
            lFile.FieldWriteBegin("PrecompFileContent");
            if (!EmbedRegularFile(lName.BufferConst(), lRelative.BufferConst())) {
                char lText[1024];
                // The message is capped at 1023 characters plus the terminator, so a very long
                // file name is cut short.
                std::snprintf(lText, sizeof lText, "Could not embed %s\n", lName.BufferConst());
                mWarnings += lText;
            }
            lFile.FieldWriteEnd();
        }
        // The eyes' fields carry the same names and no left or right mark; with both present, left
        // comes first.
        if (KPqxCamera *lLeft = lStereo.GetLeftCamera())
            WriteCameraFields(*lLeft);
        if (KPqxCamera *lRight = lStereo.GetRightCamera())
            WriteCameraFields(*lRight);
        break;
    }
    case A::eCameraSwitcher: {
        const auto &lSwitcher = *static_cast<KPqxCameraSwitcher *>(pAttribute);
        lFile.FieldWriteIntField("Version", 101);
        lFile.FieldWriteStringField("Name", "Model::Camera Switcher");
        lFile.FieldWriteIntField("CameraId", lSwitcher.GetCameraIndex());
        lFile.FieldWriteIntField("CameraName", 100);
        lFile.FieldWriteBegin("CameraIndexName");
        // Position in the field is the camera's index: three names give entries 0, 1 and 2.
        for (int i = 0; i < lSwitcher.GetCameraNameCount(); ++i)
            lFile.FieldWriteString(lSwitcher.GetCameraName(i));
        lFile.FieldWriteEnd();
        break;
    }
    case A::eLight:
        // Unlike the camera kinds, a light needs no node, because its flag is a literal.
        lFile.FieldWriteBegin("TypeFlags");
        lFile.FieldWriteString("Light");
        lFile.FieldWriteEnd();
        lFile.FieldWriteIntField("GeometryVersion", cPqx7AttributeGeometryVersion);
        break;
    default:
        break;
    }
    return true;
}

} // namespace pqxsdk_2012_0
