// Writes the seed corpus of the cameras-and-lights target into the folder given as the first
// argument: for versions 5, 6 and 7 in both encodings, a container whose top-level fields hold
// camera records (of legacy versions 116, 150, 200 and 210, with every group of fields), light
// records of both light versions, and gobos with their light links. With "native" as the
// second argument it writes whole files with a camera and a light node for the native read
// target instead, each after the first byte that chooses the reader of its version.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

// Builds the seeds as trees of named fields, in which Field adds a child and returns it, and the
// value calls return the field they add to, so that calls chain. FillCamera and FillLight write
// their fields into whatever record they are given. RecordsFile places such records straight at
// the top level, while NativeFile wraps them in the layout its version expects. Both are handed to
// the shared seed writer by main.
void Xyz(PqxFixtureField &pRecord, const char *pName, double x, double y, double z)
{
    pRecord.Field(pName).Double(x).Double(y).Double(z);
}

/// Every camera field of the three versions, with the record version given.
void FillCamera(PqxFixtureField &pRecord, int pVersion)
{
    // The version stored here also selects the number type of the aspect fields below, so the two
    // must stay in step.
    pRecord.Field("Version").Int(pVersion);
    Xyz(pRecord, "Position", 1, 2, 3);
    Xyz(pRecord, "Up", 0, 1, 0);
    Xyz(pRecord, "LookAt", 0, 0, 0);
    pRecord.Field("ShowInfoOnMoving").Int(0);
    pRecord.Field("ShowAudio").Int(1);
    Xyz(pRecord, "AudioColor", 1, 0, 0);
    pRecord.Field("CameraOrthoZoom").Double(2);
    pRecord.Field("Roll").Double(10);
    pRecord.Field("Type").Int(1);
    // Records before version 117 hold the aspect size as integers, later ones as doubles. Of the
    // versions used in this program, 116 alone takes this branch and stores 640 by 480; 150, 200
    // and 210 store 720 by 486.
    if (pVersion < 117) {
        pRecord.Field("AspectW").Int(640);
        pRecord.Field("AspectH").Int(480);
    } else {
        pRecord.Field("AspectW").Double(720);
        pRecord.Field("AspectH").Double(486);
    }
    pRecord.Field("AspectType").Int(2);
    pRecord.Field("PixelRatio").Double(1.1);
    pRecord.Field("FormatName").String("640x480");
    pRecord.Field("CameraLock").Int(1);
    pRecord.Field("ApertureMode").Int(3);
    pRecord.Field("CameraAperture").Double(0.8).Double(0.6);
    pRecord.Field("SqueezeRatio").Double(2);
    pRecord.Field("ApertureFormat").String("35mm 1.85 Projection");
    pRecord.Field("NearPlane").Double(1);
    pRecord.Field("FarPlane").Double(900);
    pRecord.Field("FocalLength").Double(50);
    pRecord.Field("Aperture").Double(40);
    pRecord.Field("FieldOfViewXProperty").Double(30);
    pRecord.Field("OpticalCenterYProperty").Double(0.5);
    pRecord.Field("TurnTable").Double(90);
    pRecord.Field("BackgroundTexture").String("a.tif");
    pRecord.Field("VideoClipTexture").String("b.avi");
    pRecord.Field("Media").String("Clip::m");
    pRecord.Field("ViewFrustumPlane").Int(1);
    pRecord.Field("DisplayMode").Int(9);
    pRecord.Field("SafeAreaStyle").Int(0);
    Xyz(pRecord, "BackGroundColor", 0.1, 0.2, 0.3);
    pRecord.Field("UseFrameColor").Int(1);
    Xyz(pRecord, "FrameColor", 0.4, 0.5, 0.6);
    // The lens settings form a nested block, so the four fields after this go into that block and
    // not beside the other camera fields.
    PqxFixtureField &lLens = pRecord.Field("CameraAndLens");
    lLens.Field("DepthOfField").Int(1).Int(1).Double(2.5).Double(300);
    lLens.Field("Antialiasing").Int(1).Int(1).Double(0.75);
    lLens.Field("OverSampling").Int(7).Int(1).Int(1);
    lLens.Field("UseOverSamplingTime").Int(0);
}

void FillLight(PqxFixtureField &pRecord, int pLightVersion)
{
    // Seeds with 201 and 202 differ in this number alone, so a reader that branches on it gets
    // equal data on both paths.
    pRecord.Field("LightTypeVersion").Int(pLightVersion);
    Xyz(pRecord, "Color", 1, 0.5, 0);
    pRecord.Field("Intensity").Double(60);
    pRecord.Field("ConeAngle").Double(30);
    pRecord.Field("Fog").Double(20);
    pRecord.Field("LightType").Int(2);
    pRecord.Field("CastLight").Int(0);
}

PqxFixtureFile RecordsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    // The four versions lie on both sides of the 117 boundary in FillCamera. The fuzz target reads
    // each top-level field both as a camera and as a light whatever its name, so these records
    // also reach the light reader.
    for (const int lCameraVersion : {116, 150, 200, 210})
        FillCamera(lFile.Field("Camera"), lCameraVersion);
    FillLight(lFile.Field("Light"), 201);
    FillLight(lFile.Field("Light"), 202);
    PqxFixtureField &lGobo = lFile.Field("Gobo");
    lGobo.Field("GoboName").String("Gobo::Stars");
    lGobo.Field("GoboPath").String("stars.tif");
    lGobo.Field("DrawComponent").Int(1).Int(0).Int(1);
    // This gobo has a value but no nested fields, unlike the one before it.
    lFile.Field("Gobo").String("without a block");
    // Each link names a light, then a gobo, and the nodes are those of the target's fixed scene.
    // The first pair names a light and a gobo that both exist, the second a gobo that is not in
    // the file, the third a node that carries no light.
    lFile.Field("LightGobo").String("Model::Lamp").String("Stars");
    lFile.Field("LightGobo").String("Spot").String("Missing");
    lFile.Field("LightGobo").String("Empty").String("Stars");
    return lFile;
}

/// A whole file of the version with a camera and a light node.
PqxFixtureFile NativeFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    if (pVersion >= 7000) {
        PqxFixtureField &lDefinitions = lFile.Field("Definitions");
        lDefinitions.Field("Version").Int(100);
        // The counts match the objects written below, two models and two node attributes, and need
        // changing along with them.
        lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(2);
        lDefinitions.Field("ObjectType").String("NodeAttribute").Field("Count").Int(2);
        PqxFixtureField &lObjects = lFile.Field("Objects");
        lObjects.Field("Model").Long(1).String("Model::Cam").String("Camera");
        lObjects.Field("Model").Long(2).String("Model::Lamp").String("Light");
        PqxFixtureField &lCamera = lObjects.Field("NodeAttribute").Long(3).String("NodeAttribute::C").String("Camera");
        FillCamera(lCamera, 210);
        FillLight(lObjects.Field("NodeAttribute").Long(4).String("NodeAttribute::L").String("Light"), 202);
        // Each connection gives the child's id, then the parent's. Attribute 3 goes onto model 1
        // and attribute 4 onto model 2, while both models go to 0, an id that none of the objects
        // above has.
        PqxFixtureField &lConnections = lFile.Field("Connections");
        lConnections.Field("C").String("OO").Long(1).Long(0);
        lConnections.Field("C").String("OO").Long(2).Long(0);
        lConnections.Field("C").String("OO").Long(3).Long(1);
        lConnections.Field("C").String("OO").Long(4).Long(2);
        return lFile;
    }
    // Versions from 6000 up to 6999 arrive here. Objects have no ids, so connections go by name,
    // and the camera and light fields sit in the models themselves instead of in separate
    // attributes.
    if (pVersion >= 6000) {
        PqxFixtureField &lDefinitions = lFile.Field("Definitions");
        lDefinitions.Field("Version").Int(100);
        lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(2);
        PqxFixtureField &lObjects = lFile.Field("Objects");
        PqxFixtureField &lTop = lObjects.Field("Model").String("Model::Producer Top").String("Camera");
        FillCamera(lTop, 210);
        // FillCamera has already written a plain Position of 1, 2, 3, so this property gives the
        // same camera a second, different position of 9, 9, 9.
        lTop.Field("Properties60").Field("Property").String("Position").String("Vector").String("").Double(9).Double(9).Double(9);
        FillLight(lObjects.Field("Model").String("Model::Lamp").String("Light"), 202);
        PqxFixtureField &lConnections = lFile.Field("Connections");
        for (const char *lName : {"Model::Producer Top", "Model::Lamp"})
            lConnections.Field("Connect").String("OO").String(lName).String("Model::Scene");
        return lFile;
    }
    // Below 6000 the models stand at the top level, without definitions, objects or connections,
    // and their kind is a Type field instead of a value. FillCamera adds a numeric Type of its own
    // after the string one.
    PqxFixtureField &lCam = lFile.Field("Model").String("Model::Cam");
    lCam.Field("Type").String("Camera");
    FillCamera(lCam, 150);
    PqxFixtureField &lLamp = lFile.Field("Model").String("Model::Lamp");
    lLamp.Field("Type").String("Light");
    FillLight(lLamp, 202);
    PqxFixtureField &lGobos = lFile.Field("GoboManager");
    // The link uses the bare name Lamp for the model written above as Model::Lamp.
    lGobos.Field("Gobo").Field("GoboName").String("Stars");
    lGobos.Field("LightGobo").String("Lamp").String("Stars");
    // This camera is stored under the settings and not among the models, with record version 210
    // against the 150 of the model camera.
    FillCamera(lFile.Field("Settings").Field("Camera").String("Model::Producer Top"), 210);
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    // The builders are passed on uncalled and take full version numbers: 7100 would give the
    // layout with ids, 6100 the one with names, and 5800 the flat one.
    return fuzz::WriteRecordOrNativeSeeds(argc, argv, RecordsFile, NativeFile, ".cameraslights");
}
