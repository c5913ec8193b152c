// Cameras and lights of the three native readers: the camera fields before the property block,
// the version-6 producer-camera correction, the version-5 legacy camera record with its keyword
// tables, version thresholds and bit fields, the light record, and the version-5 gobos.
#include "RecordsFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxSceneCameras.h"
#include "readers/KPqxCameraFields.h"
#include "readers/KPqxClassTemplates.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxDefinitionsFile.h"

#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

// Returns the value as a whole triple, which lets a test compare two vector properties with one
// EXPECT_EQ. The template type and the type tag have to name the same type, here pqxDouble3 and
// ePqxDouble3.
pqxDouble3 VectorOf(const KPqxProperty &pProperty)
{
    return pProperty.Get<pqxDouble3>(ePqxDouble3);
}

// Compares component by component with non-fatal checks, so one wrong axis does not hide the other
// two. The property's name is streamed because a failure is reported at a line inside this helper,
// which says nothing about the calling check.
void ExpectVector(const KPqxProperty &pProperty, double x, double y, double z)
{
    const pqxDouble3 lValue = VectorOf(pProperty);
    EXPECT_DOUBLE_EQ(lValue[0], x) << pProperty.GetName().BufferConst();
    EXPECT_DOUBLE_EQ(lValue[1], y) << pProperty.GetName().BufferConst();
    EXPECT_DOUBLE_EQ(lValue[2], z) << pProperty.GetName().BufferConst();
}

// Writes through the address of a local triple. The setter takes an untyped address here, so the
// tag is what tells it to read three doubles.
void SetVector(KPqxProperty &pProperty, double x, double y, double z)
{
    const pqxDouble3 lValue{{x, y, z}};
    pProperty.Set(&lValue, ePqxDouble3);
}

double NumberOf(const KPqxProperty &pProperty)
{
    return pProperty.Get<double>(ePqxDouble);
}

int IntOf(const KPqxProperty &pProperty)
{
    return pProperty.Get<int>(ePqxInt);
}

bool BoolOf(const KPqxProperty &pProperty)
{
    return pProperty.Get<bool>(ePqxBool);
}

// Adds a field holding three doubles in x, y, z order and returns that new field, not the record.
// To add a sibling field, go back to the record reference.
PqxFixtureField &VectorField(PqxFixtureField &pRecord, const char *pName, double x, double y, double z)
{
    return pRecord.Field(pName).Double(x).Double(y).Double(z);
}

/// Version-7 "NodeAttribute" camera records read through the dispatch, over a class template.
class PqxCameras7 : public ObjectsFixture
{
protected:
    PqxCameras7()
        : ObjectsFixture(7100)
    {
    }

    // The numbers in pNumbers go into the record's property block, while fields added to the
    // returned reference become direct fields of the record. The template test relies on the
    // difference: OrthoZoom 3.0 comes through the block, CameraOrthoZoom 4.0 through a field.
    PqxFixtureField &Camera(int64_t pId, std::initializer_list<std::pair<const char *, double>> pNumbers = {})
    {
        return Record("NodeAttribute", {pId, "NodeAttribute::Cam", "Camera"}, pNumbers);
    }
};

TEST_F(PqxCameras7, TheRecordsFieldsComeBeforeThePropertyBlockAndOverTheTemplate)
{
    // Record 1 is bare, record 2 has one view field, record 3 has one block property and record 4
    // has a full set of fields. The checks find them by id, so id n ends up at index n - 1.
    Camera(1);
    VectorField(Camera(2), "Position", 1, 2, 3);
    Camera(3, {{"OrthoZoom", 3.0}});
    PqxFixtureField &lFull = Camera(4);
    VectorField(lFull, "Up", 0, 0, -1);
    VectorField(lFull, "LookAt", 7, 8, 9);
    VectorField(lFull, "AudioColor", 0.5, 0.25, 0.125);
    lFull.Field("CameraOrthoZoom").Double(4.0);
    lFull.Field("ShowInfoOnMoving").Int(0);
    lFull.Field("ShowAudio").Int(1);
    lFull.Field("Version").Int(210);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        auto *lTemplate = KPqxCast<KPqxCamera>(KPqxClassTemplates::CreateTemplate(*mManager, KPqxCamera::ClassId));
        ASSERT_NE(lTemplate, nullptr);
        // The template's values differ from the reader's defaults and from those in the records,
        // so a result shows its source. For the zoom, 5.0 is the template, 1.0 the default, 3.0
        // the block and 4.0 the field.
        SetVector(lTemplate->AudioColor, 1, 0, 0);
        SetVector(lTemplate->UpVector, 0, 0, 1);
        SetVector(lTemplate->InterestPosition, 4, 5, 6);
        const double lZoom = 5.0;
        lTemplate->OrthoZoom.Set(&lZoom, ePqxDouble);
        const bool lTrue = true;
        lTemplate->ShowAudio.Set(&lTrue, ePqxBool);
        // The template has to be in the reader's list before ReadObjects runs, because the objects
        // are built from it during that call. Without it, the second camera could not show the up
        // vector (0, 0, 1) and the interest (4, 5, 6).
        KPqxClassTemplates::Adopt(lReader->GetData()->mClassTemplates, lTemplate, true);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        std::vector<KString> lTypes = Types({"NodeAttribute"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        KPqxCamera *lCameras[4];
        for (int i = 0; i < 4; ++i) {
            // A missing id or an object of another class ends the test here, before the checks
            // below use the pointer. The streamed i + 1 is the record's id.
            lCameras[i] = KPqxCast<KPqxCamera>(lReader->GetObjectById(i + 1));
            ASSERT_NE(lCameras[i], nullptr) << i + 1;
        }
        // Without the fields: the always-written defaults, whatever the template says.
        ExpectVector(lCameras[0]->AudioColor, 0, 1, 0);
        // The template holds 5.0, so 1.0 proves that the reader writes a default for the missing
        // field over the template's value. The audio switch shows the same: true in the template,
        // false here.
        EXPECT_DOUBLE_EQ(NumberOf(lCameras[0]->OrthoZoom), 1.0);
        EXPECT_TRUE(BoolOf(lCameras[0]->ShowInfoOnMoving));
        EXPECT_FALSE(BoolOf(lCameras[0]->ShowAudio));
        // Only "Position": the template's up vector and interest stay.
        ExpectVector(lCameras[1]->Position, 1, 2, 3);
        // Up and interest are treated differently from the zoom and the audio fields: when their
        // fields are absent nothing is written, and the value already on the object survives.
        ExpectVector(lCameras[1]->UpVector, 0, 0, 1);
        ExpectVector(lCameras[1]->InterestPosition, 4, 5, 6);
        // The property block, read after the fields, has the last word.
        EXPECT_DOUBLE_EQ(NumberOf(lCameras[2]->OrthoZoom), 3.0);
        ExpectVector(lCameras[3]->UpVector, 0, 0, -1);
        ExpectVector(lCameras[3]->InterestPosition, 7, 8, 9);
        ExpectVector(lCameras[3]->AudioColor, 0.5, 0.25, 0.125);
        EXPECT_DOUBLE_EQ(NumberOf(lCameras[3]->OrthoZoom), 4.0);
        EXPECT_FALSE(BoolOf(lCameras[3]->ShowInfoOnMoving));
        EXPECT_TRUE(BoolOf(lCameras[3]->ShowAudio));
    }
}

TEST_F(PqxCameras7, AWholeReadGivesTheNodesCameraAndLightTheirFields)
{
    // The counts in the definitions match the objects added below: two models, then one camera and
    // one light attribute.
    PqxFixtureFile lFixture = DefinitionsFile(7100, {{"Model", 2, {}}, {"NodeAttribute", 2, {}}});
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    // Ids 1 and 2 are the nodes, 3 and 4 their attributes. The ids are joined further down by the
    // connections, so they must stay in step with them.
    for (const int64_t lId : {int64_t(1), int64_t(2)})
        lObjects.Field("Model")
            .Long(lId)
            .String(lId == 1 ? "Model::Cam" : "Model::Lamp")
            .String(lId == 1 ? "Camera" : "Light")
            .Field("Properties70")
            .Field("P")
            .String("DefaultAttributeIndex")
            .String("int")
            .String("Integer")
            .String("")
            .Int(0);
    PqxFixtureField &lCamera = lObjects.Field("NodeAttribute").Long(3).String("NodeAttribute::C").String("Camera");
    lCamera.Field("TypeFlags").String("Camera");
    VectorField(lCamera, "Position", 1, 2, 3);
    lCamera.Field("ShowAudio").Int(1);
    PqxFixtureField &lLight = lObjects.Field("NodeAttribute").Long(4).String("NodeAttribute::L").String("Light");
    lLight.Field("TypeFlags").String("Light");
    // With 202 the intensity field is honoured. A record with 201 keeps the class default instead,
    // as the light test below shows, and the check for 30 would then fail.
    lLight.Field("LightTypeVersion").Int(202);
    lLight.Field("Intensity").Double(30);
    lLight.Field("LightType").Int(2);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    // Each object connection names the child first and the parent second. Id 0 is the scene's
    // root, so models 1 and 2 land below the root, attribute 3 on model 1 and attribute 4 on model
    // 2.
    lConnections.Field("C").String("OO").Long(1).Long(0);
    lConnections.Field("C").String("OO").Long(2).Long(0);
    lConnections.Field("C").String("OO").Long(3).Long(1);
    lConnections.Field("C").String("OO").Long(4).Long(2);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        // The two encodings get separate file names, so the second pass does not write over the
        // file of the first.
        const std::string lPath = Write(lFixture, lBinary, lBinary ? "camlightb.pqx" : "camlightt.pqx");
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        KPqxNode *lCamNode = lScene->GetRootNode()->FindChild("Cam");
        KPqxNode *lLampNode = lScene->GetRootNode()->FindChild("Lamp");
        // The conditions run from left to right, so a node that was not found stops the expression
        // before its camera or light is asked for.
        ASSERT_TRUE(lCamNode && lCamNode->GetCamera() && lLampNode && lLampNode->GetLight());
        ExpectVector(lCamNode->GetCamera()->Position, 1, 2, 3);
        // The record has no AudioColor field; green is the default that the reader writes, and it
        // reaches the camera in a whole read too.
        ExpectVector(lCamNode->GetCamera()->AudioColor, 0, 1, 0);
        EXPECT_TRUE(BoolOf(lCamNode->GetCamera()->ShowAudio));
        EXPECT_DOUBLE_EQ(lLampNode->GetLight()->Intensity.Get(), 30.0);
        EXPECT_EQ(lLampNode->GetLight()->LightType.Get(), 2);
    }
}

/// Version-6 model records of cameras read through the dispatch.
class PqxCameras6 : public ObjectsFixture
{
protected:
    PqxCameras6()
        : ObjectsFixture(6100)
    {
    }

    /// A camera model whose record places the camera at (1, 2, 3) looking at the origin, and
    /// whose property block places it at the position given.
    void CameraModel(const char *pName, double x, double y, double z)
    {
        // The three view fields are added first and the Properties60 block after them, so the
        // block's values come second. The up vectors, (0, 1, 0) and (1, 0, 0), and the interests,
        // the origin and (5, 5, 5), differ so that a check can tell which of the two sources won.
        PqxFixtureField &lModel = Record("Model", {pName, "Camera"}, {}, false);
        VectorField(lModel, "Position", 1, 2, 3);
        VectorField(lModel, "Up", 0, 1, 0);
        VectorField(lModel, "LookAt", 0, 0, 0);
        PqxFixtureField &lProperties = lModel.Field("Properties60");
        lProperties.Field("Property").String("Position").String("Vector").String("").Double(x).Double(y).Double(z);
        lProperties.Field("Property").String("UpVector").String("Vector").String("").Double(1).Double(0).Double(0);
        lProperties.Field("Property").String("InterestPosition").String("Vector").String("").Double(5).Double(5).Double(5);
    }
};

TEST_F(PqxCameras6, ProducerCamerasGetTheirRecordsViewBackWhenTheBlockMovedThem)
{
    // The first two models have the same content and differ only in name, which makes the name the
    // sole reason for their different results.
    CameraModel("Model::Producer Top", 10, 20, 30);
    CameraModel("Model::Top", 10, 20, 30);
    // The block's position is 0.0000005 away from the record's on each axis, about 0.00000087 in
    // all. That is a real difference but lies within the tolerance.
    CameraModel("Model::Producer Left", 1.0000005, 2.0000005, 3.0000005);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative6>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxObjectTypeEntries lTypes;
        lTypes.push_back({"Model", "", ""});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        // Looks the node up under its full name, including the "Model::" prefix, and gives null
        // when there is no such node. The assertion after the three lookups catches that.
        const auto lCameraOf = [&](const char *pName) -> KPqxCamera * {
            auto *lNode = KPqxCast<KPqxNode>(lReader->mObjectNameMap.Find(pName));
            return lNode ? lNode->GetCamera() : nullptr;
        };
        KPqxCamera *lProducer = lCameraOf("Model::Producer Top");
        KPqxCamera *lPlain = lCameraOf("Model::Top");
        KPqxCamera *lNear = lCameraOf("Model::Producer Left");
        ASSERT_TRUE(lProducer && lPlain && lNear);
        // The block moved this camera from (1, 2, 3) to (10, 20, 30), far beyond the tolerance, so
        // position, up vector and interest are all put back to the record's values.
        ExpectVector(lProducer->Position, 1, 2, 3);
        ExpectVector(lProducer->UpVector, 0, 1, 0);
        ExpectVector(lProducer->InterestPosition, 0, 0, 0);
        ExpectVector(lPlain->Position, 10, 20, 30);
        ExpectVector(lPlain->UpVector, 1, 0, 0);
        // Within the tolerance nothing is taken back, not even the up vector.
        ExpectVector(lNear->Position, 1.0000005, 2.0000005, 3.0000005);
        // The up vectors are far apart, (1, 0, 0) from the block against (0, 1, 0) from the
        // record, and still nothing is restored. The distance between the positions is what
        // triggers the correction.
        ExpectVector(lNear->UpVector, 1, 0, 0);
        EXPECT_TRUE(BoolOf(lPlain->ShowInfoOnMoving));
        ExpectVector(lPlain->AudioColor, 0, 1, 0);
    }
}

TEST_F(PqxCameras6, AWholeReadCorrectsTheProducerCameraAndReadsTheLight)
{
    PqxFixtureFile lFixture(6100);
    PqxFixtureField &lDefinitions = lFixture.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    // The count covers the two models added below, the producer camera and the lamp.
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(2);
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    PqxFixtureField &lTop = lObjects.Field("Model").String("Model::Producer Top").String("Camera");
    VectorField(lTop, "Position", 0, 4000, 0);
    VectorField(lTop, "Up", 0, 0, -1);
    // The block moves the camera to (9, 9, 9). Only after the correction can the check below find
    // (0, 4000, 0) again.
    lTop.Field("Properties60").Field("Property").String("Position").String("Vector").String("").Double(9).Double(9).Double(9);
    PqxFixtureField &lLamp = lObjects.Field("Model").String("Model::Lamp").String("Light");
    lLamp.Field("LightTypeVersion").Int(202);
    VectorField(lLamp, "Color", 0, 0, 1);
    lLamp.Field("CastLight").Int(0);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    // Version 6 connects objects by name instead of by id, with the child first and the parent
    // second. "Model::Scene" stands for the root, where the lamp is later found.
    for (const char *lName : {"Model::Producer Top", "Model::Lamp"})
        lConnections.Field("Connect").String("OO").String(lName).String("Model::Scene");
    const std::string lPath = Write(lFixture, true, "camlight6.pqx");
    Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
    // The producer camera is fetched from the scene's global camera settings, whereas the lamp is
    // looked up as a child of the root.
    KPqxCamera *lProducer = lScene->GetGlobalCameraSettings()->GetCameraProducerTop();
    ASSERT_NE(lProducer, nullptr);
    ExpectVector(lProducer->Position, 0, 4000, 0);
    ExpectVector(lProducer->UpVector, 0, 0, -1);
    KPqxNode *lLampNode = lScene->GetRootNode()->FindChild("Lamp");
    ASSERT_TRUE(lLampNode && lLampNode->GetLight());
    // The parentheses around the expected value are needed: the preprocessor does not see braces
    // as grouping, so the commas inside would split it into several macro arguments.
    EXPECT_EQ(lLampNode->GetLight()->Color.Get(), (pqxDouble3{{0, 0, 1}}));
    EXPECT_FALSE(lLampNode->GetLight()->CastLightOnObject.Get());
}

/// Version-5 camera records in the layout before version 6 (or the later one), each read by
/// the reader's camera step.
class PqxLegacyCameras5 : public RecordsFixture
{
protected:
    PqxLegacyCameras5()
        : RecordsFixture(5800)
    {
    }

    // Reads every record added with Rec() through ReadCamera and hands the cameras to pCheck in
    // the order of the records. The layout flag is set on the file in the preparation callback,
    // because ReadCamera picks its path by it; pLegacy false selects the later layout.
    void ReadCameras(const std::function<void(KPqxReaderNative5 &, const std::vector<KPqxCamera *> &)> &pCheck,
                     bool pLegacy = true)
    {
        ReadEach<KPqxReaderNative5, KPqxCamera>(
            [](KPqxReaderNative5 &pReader, KPqxCamera &pCamera) { EXPECT_TRUE(pReader.ReadCamera(&pCamera)); },
            pCheck, [&](KPqxReaderNative5 &pReader) { FileOf(pReader)->SetBeforeVersion6(pLegacy); });
    }
};

TEST_F(PqxLegacyCameras5, VersionThresholdsOfTheAspectAndTheLens)
{
    // One row is one record: its version, the fields it carries and the check for the camera read
    // from it. A new case needs nothing but a new row.
    struct Row
    {
        int mVersion;
        std::function<void(PqxFixtureField &)> mFields;
        std::function<void(const KPqxCamera &)> mCheck;
    };
    // The rows stand in pairs on both sides of a threshold. At 116 the aspect is stored as
    // integers, at 117 as doubles. At 209 Aperture 40 gives the field of view and FocalLength is
    // ignored; at 210 FocalLength 50 counts and Aperture is ignored. The last row has no lens
    // field and gets 35.
    const Row cRows[] = {
        {116, [](PqxFixtureField &r) { r.Field("AspectW").Int(640); r.Field("AspectH").Int(480); r.Field("AspectType").Int(2); },
         [](const KPqxCamera &c) {
             EXPECT_DOUBLE_EQ(NumberOf(c.AspectWidth), 640.0);
             EXPECT_DOUBLE_EQ(NumberOf(c.AspectHeight), 480.0);
             EXPECT_EQ(IntOf(c.AspectRatioMode), 2);
         }},
        {117, [](PqxFixtureField &r) { r.Field("AspectW").Double(720.5); r.Field("AspectH").Double(486.5); r.Field("AspectType").Int(2); },
         [](const KPqxCamera &c) {
             EXPECT_DOUBLE_EQ(NumberOf(c.AspectWidth), 720.5);
             EXPECT_DOUBLE_EQ(NumberOf(c.AspectHeight), 486.5);
         }},
        {209, [](PqxFixtureField &r) { r.Field("Aperture").Double(40); r.Field("FocalLength").Double(50); },
         [](const KPqxCamera &c) {
             EXPECT_DOUBLE_EQ(NumberOf(c.FieldOfView), 40.0);
             // Comparing with a newly created camera shows that the field was left alone, without
             // writing the class default into the test.
             EXPECT_DOUBLE_EQ(NumberOf(c.FocalLength), NumberOf(KPqxCamera::Create(c.GetPqxSdkManager(), "fresh")->FocalLength));
         }},
        {210, [](PqxFixtureField &r) { r.Field("FocalLength").Double(50); r.Field("Aperture").Double(40); },
         [](const KPqxCamera &c) {
             EXPECT_DOUBLE_EQ(NumberOf(c.FocalLength), 50.0);
             EXPECT_DOUBLE_EQ(NumberOf(c.FieldOfView), NumberOf(KPqxCamera::Create(c.GetPqxSdkManager(), "fresh")->FieldOfView));
         }},
        {210, [](PqxFixtureField &) {}, [](const KPqxCamera &c) { EXPECT_DOUBLE_EQ(NumberOf(c.FocalLength), 35.0); }},
    };
    for (const Row &lRow : cRows) {
        PqxFixtureField &lRecord = Rec();
        // Version goes in before the row's own fields, since it decides how they are to be read.
        lRecord.Field("Version").Int(lRow.mVersion);
        lRow.mFields(lRecord);
    }
    ReadCameras([&](KPqxReaderNative5 &, const std::vector<KPqxCamera *> &pCameras) {
        // The sizes must agree before rows and cameras are paired by index. A fatal failure leaves
        // just this lambda, so the checks that depend on it belong inside.
        ASSERT_EQ(pCameras.size(), std::size(cRows));
        for (size_t i = 0; i < pCameras.size(); ++i) {
            SCOPED_TRACE(cRows[i].mVersion);
            cRows[i].mCheck(*pCameras[i]);
        }
    });
}

TEST_F(PqxLegacyCameras5, FormatAndApertureFormatNamesGiveTheirItems)
{
    // The tables in full, then the texts that name no item.
    const std::pair<const char *, int> cFormats[] = {
        {"D1 NTSC", 1}, {"NTSC", 2},    {"PAL", 3},     {"D1 PAL", 4},  {"HD", 5},         {"640x480", 6},
        {"320x200", 7}, {"320x240", 8}, {"128x128", 9}, {"Full Screen", 10}, {"640 x 480", 0}, {"", 0},
        {"pal", 0}};
    // The camera keeps the "128 x 128" item without a picture preset, so it stays custom.
    const auto lStored = [](int pItem) { return pItem == 9 ? 0 : pItem; };
    // An empty name and an unknown one differ here: empty gives item 4, unknown gives 0. For
    // picture formats both give 0. The "IMax" row shows that case matters, and "Format::Imax" that
    // a prefix in the record is dropped.
    const std::pair<const char *, int> cApertures[] = {
        {"16mm Theatrical", 1},     {"Super 16mm", 2},       {"35mm Academy", 3},     {"35mm TV Projection", 4},
        {"35mm Full Aperture", 5},  {"35mm 1.85 Projection", 6}, {"35mm Anamorphic", 7}, {"70mm Projection", 8},
        {"VistaVision", 9},         {"Dynavision", 10},      {"Imax", 11},            {"", 4},
        {"35mm 185 Projection", 0}, {"IMax", 0},             {"Format::Imax", 11}};
    for (const auto &[lName, lItem] : cFormats) {
        // The lookup is tested on its own and then again through a record. Its result for
        // "128x128" is the plain item 9; the camera later reports 0 for it, which is why the
        // second check goes through lStored.
        EXPECT_EQ(KPqxCameraFields::FormatFromName(lName), lItem) << lName;
        Rec().Field("FormatName").String(lName);
    }
    for (const auto &[lName, lItem] : cApertures) {
        // The name with a prefix is left out of the direct lookup, because the prefix is removed
        // while the record is read. It is still written as a record below, so both loops add one
        // record per table row.
        if (std::strchr(lName, ':') == nullptr) {
            EXPECT_EQ(KPqxCameraFields::ApertureFormatFromName(lName), lItem) << lName;
        }
        Rec().Field("ApertureFormat").String(lName);
    }
    ReadCameras([&](KPqxReaderNative5 &, const std::vector<KPqxCamera *> &pCameras) {
        ASSERT_EQ(pCameras.size(), std::size(cFormats) + std::size(cApertures));
        // The index runs on through both tables: the 13 picture formats fill cameras 0 to 12 and
        // the 15 aperture formats cameras 13 to 27. Adding the records in another order would
        // break the pairing.
        size_t lNext = 0;
        for (const auto &[lName, lItem] : cFormats)
            EXPECT_EQ(IntOf(pCameras[lNext++]->CameraFormat), lStored(lItem)) << lName;
        for (const auto &[lName, lItem] : cApertures)
            EXPECT_EQ(IntOf(pCameras[lNext++]->FilmFormatIndex), lItem) << lName;
        // A known picture format brings its resolution, whatever the aspect fields said.
        EXPECT_DOUBLE_EQ(NumberOf(pCameras[5]->AspectWidth), 640.0);
        EXPECT_DOUBLE_EQ(NumberOf(pCameras[5]->AspectHeight), 480.0);
    });
}

TEST_F(PqxLegacyCameras5, DisplayBitsFlagsAndTheAbsentFieldsDefaults)
{
    // In binary 6 is 0110 and 9 is 1001, so the two records set opposite bits. With 6 Center and
    // KeepRatio are on, with 9 FitImage and Crop are on, and each of the four switches is seen in
    // both states.
    Rec().Field("DisplayMode").Int(6);
    Rec().Field("DisplayMode").Int(9);
    // This record has a field but none that a camera reads, so it shows what is written when
    // everything is absent.
    Rec().Field("Comment").String("no camera field");
    PqxFixtureField &lSet = Rec();
    VectorField(lSet, "BackGroundColor", 0.1, 0.2, 0.3);
    VectorField(lSet, "FrameColor", 0.4, 0.5, 0.6);
    lSet.Field("UseFrameColor").Int(1);
    lSet.Field("SqueezeRatio").Double(2.0);
    // A name that is not in the table gives item 0, while the record without this field gives item
    // 4.
    lSet.Field("ApertureFormat").String("Bogus");
    PqxFixtureField &lLens = lSet.Field("CameraAndLens");
    // The values are read by position: the switch, the focus source, the angle 2.5 and the
    // distance 300. Antialiasing works alike with the switch, the method and the intensity 0.75,
    // and OverSampling starts with the sample count 7.
    lLens.Field("DepthOfField").Int(1).Int(1).Double(2.5).Double(300);
    lLens.Field("Antialiasing").Int(1).Int(1).Double(0.75);
    lLens.Field("OverSampling").Int(7).Int(1).Int(1);
    lLens.Field("UseOverSamplingTime").Int(1);
    ReadCameras([&](KPqxReaderNative5 &, const std::vector<KPqxCamera *> &pCameras) {
        ASSERT_EQ(pCameras.size(), 4u);
        // Collects the four switches in one list, so a mismatch prints them together and two
        // cameras can be compared in a single check.
        const auto lDisplay = [](const KPqxCamera &c) {
            return std::vector<bool>{BoolOf(c.FitImage), BoolOf(c.Center), BoolOf(c.KeepRatio), BoolOf(c.Crop)};
        };
        EXPECT_EQ(lDisplay(*pCameras[0]), (std::vector<bool>{false, true, true, false}));
        EXPECT_EQ(lDisplay(*pCameras[1]), (std::vector<bool>{true, false, false, true}));
        EXPECT_EQ(lDisplay(*pCameras[2]), lDisplay(*pCameras[0])) << "absent reads as 6";
        // Absent fields: the defaults of the record, written always.
        const KPqxCamera &lPlain = *pCameras[2];
        ExpectVector(lPlain.BackgroundColor, 0, 0, 0);
        ExpectVector(lPlain.FrameColor, 0.3, 0.3, 0.3);
        ExpectVector(lPlain.AudioColor, 0, 1, 0);
        EXPECT_DOUBLE_EQ(NumberOf(lPlain.OrthoZoom), 1.0);
        EXPECT_EQ(IntOf(lPlain.ViewFrustumBackPlaneMode), 2);
        EXPECT_TRUE(BoolOf(lPlain.ShowFrontplate));
        EXPECT_DOUBLE_EQ(NumberOf(lPlain.BackgroundAlphaTreshold), 0.5);
        EXPECT_DOUBLE_EQ(NumberOf(lPlain.BackPlaneDistance), 100.0);
        EXPECT_TRUE(BoolOf(lPlain.ViewCameraToLookAt));
        EXPECT_TRUE(BoolOf(lPlain.ShowGrid));
        EXPECT_FALSE(BoolOf(lPlain.ShowTimeCode));
        EXPECT_EQ(IntOf(lPlain.SafeAreaDisplayStyle), 1);
        EXPECT_DOUBLE_EQ(NumberOf(lPlain.NearPlane), 10.0);
        EXPECT_DOUBLE_EQ(NumberOf(lPlain.FarPlane), 4000.0);
        EXPECT_EQ(IntOf(lPlain.FilmFormatIndex), 4) << "an empty aperture format is 35mm TV Projection";
        EXPECT_FALSE(BoolOf(lPlain.UseRealTimeDOFAndAA)) << "no lens block";
        const KPqxCamera &lSetCamera = *pCameras[3];
        ExpectVector(lSetCamera.BackgroundColor, 0.1, 0.2, 0.3);
        ExpectVector(lSetCamera.FrameColor, 0.4, 0.5, 0.6);
        EXPECT_TRUE(BoolOf(lSetCamera.UseFrameColor));
        EXPECT_EQ(IntOf(lSetCamera.FilmFormatIndex), 0);
        EXPECT_DOUBLE_EQ(NumberOf(lSetCamera.FilmSqueezeRatio), 2.0);
        EXPECT_TRUE(BoolOf(lSetCamera.UseDepthOfField));
        EXPECT_EQ(IntOf(lSetCamera.FocusSource), 1);
        EXPECT_DOUBLE_EQ(NumberOf(lSetCamera.FocusAngle), 2.5);
        EXPECT_DOUBLE_EQ(NumberOf(lSetCamera.FocusDistance), 300.0);
        EXPECT_TRUE(BoolOf(lSetCamera.UseAntialiasing));
        EXPECT_EQ(IntOf(lSetCamera.AntialiasingMethod), 1);
        EXPECT_DOUBLE_EQ(NumberOf(lSetCamera.AntialiasingIntensity), 0.75);
        EXPECT_EQ(IntOf(lSetCamera.FrameSamplingCount), 7);
        EXPECT_EQ(IntOf(lSetCamera.FrameSamplingType), 1);
        EXPECT_TRUE(BoolOf(lSetCamera.UseAccumulationBuffer));
        EXPECT_FALSE(BoolOf(lSetCamera.UseRealTimeDOFAndAA));
    });
}

TEST_F(PqxLegacyCameras5, OversamplingTimeZeroMeansRealTimeDepthOfField)
{
    // The field has the opposite sense of the property: 0 turns real time on and 1 turns it off.
    // The other two records, a lens block without the field and a lens field without a block,
    // leave it off, so absence must not be taken for 0.
    Rec().Field("CameraAndLens").Field("UseOverSamplingTime").Int(0);
    Rec().Field("CameraAndLens").Field("UseOverSamplingTime").Int(1);
    Rec().Field("CameraAndLens").Field("Antialiasing").Int(1);
    Rec().Field("CameraAndLens");
    ReadCameras([&](KPqxReaderNative5 &, const std::vector<KPqxCamera *> &pCameras) {
        ASSERT_EQ(pCameras.size(), 4u);
        EXPECT_TRUE(BoolOf(pCameras[0]->UseRealTimeDOFAndAA));
        EXPECT_FALSE(BoolOf(pCameras[1]->UseRealTimeDOFAndAA));
        EXPECT_FALSE(BoolOf(pCameras[2]->UseRealTimeDOFAndAA));
        EXPECT_FALSE(BoolOf(pCameras[3]->UseRealTimeDOFAndAA)) << "a lens field without a block reads nothing";
    });
}

TEST_F(PqxLegacyCameras5, OlderRecordsNameTheirBackgroundFileNewerOnesTheirMedia)
{
    PqxFixtureField &lOld = Rec();
    // Version 150 takes the file names and ignores Media. Both file fields are present here, and
    // the video clip's name "b.avi" wins over the texture's "a.tif".
    lOld.Field("Version").Int(150);
    lOld.Field("BackgroundTexture").String("a.tif");
    lOld.Field("VideoClipTexture").String("b.avi");
    lOld.Field("Media").String("m");
    PqxFixtureField &lNew = Rec();
    // Version 200 does the opposite: it takes the media name with its "Clip::" prefix intact and
    // ignores BackgroundTexture.
    lNew.Field("Version").Int(200);
    lNew.Field("BackgroundTexture").String("c.tif");
    lNew.Field("Media").String("Clip::m");
    // An old record without a file name must add no entry to the reader's name table, which is why
    // the count below is 1 and not 2.
    Rec().Field("Version").Int(150);
    ReadCameras([&](KPqxReaderNative5 &pReader, const std::vector<KPqxCamera *> &pCameras) {
        ASSERT_EQ(pCameras.size(), 3u);
        EXPECT_STREQ(pCameras[0]->GetBackgroundFileName(), "b.avi");
        EXPECT_EQ(pCameras[0]->GetBackgroundMediaName(), nullptr);
        EXPECT_EQ(pReader.mBackgroundNames.GetCount(), 1) << "one name, and none for a camera without";
        // The table leads from the file name to the camera itself, so the entry must be the very
        // object that was read and not an equal one.
        EXPECT_EQ(pReader.mBackgroundNames.Find("b.avi"), pCameras[0]);
        EXPECT_EQ(pCameras[1]->GetBackgroundFileName(), nullptr);
        EXPECT_STREQ(pCameras[1]->GetBackgroundMediaName(), "Clip::m");
    });
}

TEST_F(PqxLegacyCameras5, TheLaterLayoutReadsOnlyTheViewAndInfoFields)
{
    PqxFixtureField &lRecord = Rec();
    VectorField(lRecord, "Position", 1, 2, 3);
    VectorField(lRecord, "Up", 0, 0, 1);
    VectorField(lRecord, "LookAt", 4, 5, 6);
    lRecord.Field("ShowAudio").Int(1);
    lRecord.Field("CameraOrthoZoom").Double(2.0);
    // From here on the fields belong to the older layout. They carry telling values, such as roll
    // 45 and focal length 80, so reading one by mistake would show up against the fresh camera.
    lRecord.Field("Roll").Double(45.0);
    lRecord.Field("FocalLength").Double(80.0);
    lRecord.Field("Version").Int(210);
    VectorField(lRecord, "BackGroundColor", 1, 1, 1);
    lRecord.Field("DisplayMode").Int(1);
    ReadCameras(
        [&](KPqxReaderNative5 &, const std::vector<KPqxCamera *> &pCameras) {
            ASSERT_EQ(pCameras.size(), 1u);
            const KPqxCamera &lCamera = *pCameras[0];
            // A new camera supplies the expected values for whatever this layout must leave alone,
            // so the test does not depend on the class defaults.
            const KPqxCamera &lFresh = *KPqxCamera::Create(mManager, "fresh");
            ExpectVector(lCamera.Position, 1, 2, 3);
            ExpectVector(lCamera.UpVector, 0, 0, 1);
            ExpectVector(lCamera.InterestPosition, 4, 5, 6);
            EXPECT_TRUE(BoolOf(lCamera.ShowAudio));
            EXPECT_DOUBLE_EQ(NumberOf(lCamera.OrthoZoom), 2.0);
            EXPECT_DOUBLE_EQ(NumberOf(lCamera.Roll), NumberOf(lFresh.Roll));
            EXPECT_DOUBLE_EQ(NumberOf(lCamera.FocalLength), NumberOf(lFresh.FocalLength));
            EXPECT_EQ(VectorOf(lCamera.BackgroundColor), VectorOf(lFresh.BackgroundColor));
            EXPECT_EQ(BoolOf(lCamera.FitImage), BoolOf(lFresh.FitImage));
            EXPECT_EQ(IntOf(lCamera.FilmFormatIndex), IntOf(lFresh.FilmFormatIndex));
        },
        false);
}

/// Light records of the three versions, each read by the reader's light step.
template <typename Reader>
class PqxLights : public ReaderRecordsFixture<Reader>
{
};

// The suite must be registered before the first TYPED_TEST that uses it. Each test below then runs
// once for every reader type in the list.
TYPED_TEST_SUITE(PqxLights, NativeReaderTypes);

TYPED_TEST(PqxLights, LaterLightVersionsSetColourIntensityConeAndFog)
{
    // The base class depends on the template parameter, so its members are found only through
    // "this->". This first record has a version and nothing else, to show what absence means at
    // 202.
    this->Rec().Field("LightTypeVersion").Int(202);
    PqxFixtureField &lOlder = this->Rec();
    lOlder.Field("LightTypeVersion").Int(201);
    // Version 201 is just below the threshold, so this 50 must be ignored and the class default
    // 100 stay. LightType and CastLight in the same record are still read, as they do not depend
    // on the version.
    lOlder.Field("Intensity").Double(50);
    lOlder.Field("LightType").Int(2);
    lOlder.Field("CastLight").Int(0);
    PqxFixtureField &lFull = this->Rec();
    lFull.Field("LightTypeVersion").Int(202);
    VectorField(lFull, "Color", 1, 0, 0);
    lFull.Field("Intensity").Double(75);
    lFull.Field("ConeAngle").Double(30);
    lFull.Field("Fog").Double(20);
    lFull.Field("LightType").Int(1);
    lFull.Field("CastLight").Int(1);
    // The word "template" is required because ReadEach is a member template of a dependent base;
    // without it the "<" would be parsed as a comparison.
    this->template ReadEach<TypeParam, KPqxLight>(
        [](TypeParam &pReader, KPqxLight &pLight) { EXPECT_TRUE(pReader.ReadLight(&pLight)); },
        [&](TypeParam &, const std::vector<KPqxLight *> &pLights) {
            ASSERT_EQ(pLights.size(), 3u);
            const KPqxLight &lAbsent = *pLights[0];
            // An absent number is written as 0 at version 202, replacing the class defaults seen
            // in the older record, 100 for the intensity and 45 for the cone. The colour is the
            // exception and keeps its value.
            EXPECT_DOUBLE_EQ(lAbsent.Intensity.Get(), 0.0);
            EXPECT_DOUBLE_EQ(lAbsent.ConeAngle.Get(), 0.0);
            EXPECT_DOUBLE_EQ(lAbsent.Fog.Get(), 0.0);
            EXPECT_EQ(lAbsent.Color.Get(), (pqxDouble3{{1, 1, 1}})) << "an absent colour stays";
            EXPECT_EQ(lAbsent.LightType.Get(), 0);
            EXPECT_TRUE(lAbsent.CastLightOnObject.Get());
            const KPqxLight &lOlderLight = *pLights[1];
            EXPECT_DOUBLE_EQ(lOlderLight.Intensity.Get(), 100.0) << "the class default stays";
            EXPECT_DOUBLE_EQ(lOlderLight.ConeAngle.Get(), 45.0);
            EXPECT_EQ(lOlderLight.LightType.Get(), 2) << "a spot light";
            EXPECT_FALSE(lOlderLight.CastLightOnObject.Get());
            const KPqxLight &lFullLight = *pLights[2];
            EXPECT_EQ(lFullLight.Color.Get(), (pqxDouble3{{1, 0, 0}}));
            EXPECT_DOUBLE_EQ(lFullLight.Intensity.Get(), 75.0);
            EXPECT_DOUBLE_EQ(lFullLight.ConeAngle.Get(), 30.0);
            EXPECT_DOUBLE_EQ(lFullLight.Fog.Get(), 20.0);
            EXPECT_EQ(lFullLight.LightType.Get(), 1);
            EXPECT_TRUE(lFullLight.CastLightOnObject.Get());
        });
}

/// The "GoboManager" block read into a scene whose root holds lights, as the version-5 read
/// reads it.
class PqxGobos5 : public ObjectsFixture
{
protected:
    // The manager block is added to the fixture before a test body runs, so Gobo and Link can be
    // called at once. The base class holds mFixture and is built first, which makes it usable in
    // this initialiser.
    PqxGobos5()
        : ObjectsFixture(5800)
        , mManagerBlock(&mFixture.Field("GoboManager"))
    {
    }

    // Returns the gobo's own field, so a test can add more to its block, such as the DrawComponent
    // switches.
    PqxFixtureField &Gobo(const char *pName, const char *pPath)
    {
        PqxFixtureField &lGobo = mManagerBlock->Field("Gobo");
        lGobo.Field("GoboName").String(pName);
        lGobo.Field("GoboPath").String(pPath);
        return lGobo;
    }
    // The node's name comes first and the gobo's second. Links stand beside the gobos in the block
    // and refer to them by name.
    void Link(const char *pNode, const char *pGobo) { mManagerBlock->Field("LightGobo").String(pNode).String(pGobo); }

    /// The block read into a scene with lights on nodes "Lamp", "Other" (below "Group") and a
    /// null "Empty", for each encoding; the check sees the scene.
    void ReadGobos(const std::function<void(KPqxScene &)> &pCheck)
    {
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            const std::string lPath = Write(mFixture, lBinary, FileName(lBinary ? "gobob" : "gobot", ++mFiles));
            Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            KPqxFile &lFile = *lReader->mFile;
            // ReadGobos is called here without the whole read around it, so the test has to open
            // the main section and the block itself.
            ASSERT_TRUE(lFile.ProjectOpenMainSection());
            KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
            KPqxNode *lGroup = KPqxNode::Create(mManager, "Group");
            lScene->GetRootNode()->AddChild(lGroup);
            // Both lights hang below "Group" and not directly below the root, so a link works only
            // if the search for the node goes deeper than the first level.
            for (const char *lName : {"Lamp", "Other"}) {
                KPqxNode *lNode = KPqxNode::Create(mManager, lName);
                lNode->SetNodeAttribute(KPqxLight::Create(mManager, lName));
                lGroup->AddChild(lNode);
            }
            lScene->GetRootNode()->AddChild(KPqxNode::Create(mManager, "Empty"));
            // The field is opened first and its block second, and they are closed in the reverse
            // order after the read.
            ASSERT_TRUE(lFile.FieldReadBegin("GoboManager") && lFile.FieldReadBlockBegin());
            lReader->ReadGobos(lScene);
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
            pCheck(*lScene);
        }
    }

    static KPqxLight &LightOf(KPqxScene &pScene, const char *pName)
    {
        // Meant for "Lamp" and "Other", which ReadGobos sets up with lights. The result of each
        // step is used without a check, so it must not be called for "Empty" or for a name that is
        // not in the scene.
        return *pScene.GetRootNode()->FindChild(pName)->GetLight();
    }

    // Points into mFixture and does not own the field. Adding another top-level field can make it
    // stale, so gobos and links have to be added before that.
    PqxFixtureField *mManagerBlock;
};

TEST_F(PqxGobos5, AWholeLegacyReadGivesTheLightItsGoboOnlyWithTheOption)
{
    Gobo("Stars", "stars.tif");
    Link("Lamp", "Stars");
    // After the gobos: a new top-level field may move the manager block.
    PqxFixtureField &lLamp = mFixture.Field("Model").String("Model::Lamp");
    lLamp.Field("Type").String("Light");
    lLamp.Field("LightTypeVersion").Int(202);
    // The same fixture is written and read twice, so the option is the only thing that differs
    // between the two passes. It has to be set before the read.
    for (const bool lOn : {true, false}) {
        SCOPED_TRACE(lOn ? "gobos on" : "gobos off");
        SetPqxOption("Gobo", lOn);
        const std::string lPath = Write(mFixture, true, FileName("gobowhole", ++mFiles));
        Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        KPqxNode *lNode = lScene->GetRootNode()->FindChild("Lamp");
        ASSERT_TRUE(lNode && lNode->GetLight()) << "the legacy model is under the root";
        EXPECT_EQ(lNode->GetLight()->FileName.Get(), lOn ? "stars.tif" : "");
    }
}

TEST_F(PqxGobos5, ALinkGivesTheLightTheFirstGoboOfItsNameAndMissingOnesChangeNothing)
{
    // The switches are read in order as ground projection, volumetric light and front-facing
    // volumetric light. The values 1, 0, 1 differ from the 0, 0, 0 of the next gobo, so the
    // switches as well as the file name tell which one was used.
    Gobo("Gobo::Stars", "stars.tif").Field("DrawComponent").Int(1).Int(0).Int(1);
    // Without its prefix the first gobo has this same name, so the two collide. The earlier one
    // must win.
    Gobo("Stars", "second.tif").Field("DrawComponent").Int(0).Int(0).Int(0);
    Gobo("Plain", "plain.tif");
    // This gobo has a value but no block to read a name from. The reader must pass over it and go
    // on with the links behind it.
    mManagerBlock->Field("Gobo").String("without a block");
    Link("Model::Lamp", "Gobo::Stars");
    Link("Other", "Plain");
    // The second link for this light names a gobo that does not exist. It must not clear what the
    // link to "Plain" has set.
    Link("Other", "Missing");
    // This node exists but has no light, and the next link names a node that does not exist.
    // Neither may stop the read or create anything.
    Link("Empty", "Stars");
    Link("Nowhere", "Stars");
    ReadGobos([](KPqxScene &pScene) {
        const KPqxLight &lLamp = LightOf(pScene, "Lamp");
        EXPECT_EQ(lLamp.FileName.Get(), "stars.tif");
        EXPECT_TRUE(lLamp.DrawGroundProjection.Get());
        EXPECT_FALSE(lLamp.DrawVolumetricLight.Get());
        EXPECT_TRUE(lLamp.DrawFrontFacingVolumetricLight.Get());
        // A gobo without switches turns all three off; the missing gobo after it changes nothing.
        const KPqxLight &lOther = LightOf(pScene, "Other");
        EXPECT_EQ(lOther.FileName.Get(), "plain.tif");
        EXPECT_FALSE(lOther.DrawGroundProjection.Get());
        EXPECT_FALSE(lOther.DrawVolumetricLight.Get());
        EXPECT_FALSE(lOther.DrawFrontFacingVolumetricLight.Get());
        // The link found its node but no light to change, and it must not have given the node an
        // attribute.
        EXPECT_EQ(pScene.GetRootNode()->FindChild("Empty")->GetNodeAttribute(), nullptr);
    });
}

TEST_F(PqxLegacyCameras5, AWholeLegacyReadFillsModelCamerasLightsAndTheProducerCameras)
{
    PqxFixtureFile lFixture(5800);
    PqxFixtureField &lCam = lFixture.Field("Model").String("Model::Cam");
    // This first Version belongs to the model. The camera record that follows has its own, and the
    // order of the fields is what keeps the two apart.
    lCam.Field("Version").Int(232);
    lCam.Field("Type").String("Camera");
    // The camera record's own version follows the model's.
    lCam.Field("Version").Int(210);
    // At version 210 the focal length is read and would be ignored at 209, so the 85 below also
    // shows that the camera went by its own version.
    lCam.Field("FocalLength").Double(85);
    lCam.Field("FormatName").String("PAL");
    PqxFixtureField &lLamp = lFixture.Field("Model").String("Model::Lamp");
    lLamp.Field("Type").String("Light");
    lLamp.Field("LightTypeVersion").Int(202);
    // Fog is given and Intensity is not, so at version 202 the light ends up with fog 20 and
    // intensity 0.
    lLamp.Field("Fog").Double(20);
    PqxFixtureField &lGobos = lFixture.Field("GoboManager");
    PqxFixtureField &lGobo = lGobos.Field("Gobo");
    lGobo.Field("GoboName").String("Stars");
    lGobos.Field("LightGobo").String("Lamp").String("Stars");
    PqxFixtureField &lSettings = lFixture.Field("Settings");
    // Producer cameras are stored in the Settings block instead of among the models, but they
    // carry the same kind of camera record, with its own version.
    PqxFixtureField &lTop = lSettings.Field("Camera").String("Model::Producer Top");
    lTop.Field("Version").Int(210);
    lTop.Field("FocalLength").Double(120);
    VectorField(lTop, "Position", 0, 500, 0);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        const std::string lPath = Write(lFixture, lBinary, lBinary ? "camlight5b.pqx" : "camlight5t.pqx");
        Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        // The table is asked for names without the "Model::" prefix. Its entry has to be turned
        // into a KPqxObject pointer first, as the checked cast to a node starts from one.
        const auto lNodeOf = [&](const char *pName) {
            return KPqxCast<KPqxNode>(static_cast<KPqxObject *>(lReader->mObjectTable.Find(pName)));
        };
        KPqxNode *lCamNode = lNodeOf("Cam");
        KPqxNode *lLampNode = lNodeOf("Lamp");
        ASSERT_TRUE(lCamNode && lCamNode->GetCamera() && lLampNode && lLampNode->GetLight());
        EXPECT_DOUBLE_EQ(NumberOf(lCamNode->GetCamera()->FocalLength), 85.0);
        // "PAL" is item 3 in the table of picture formats.
        EXPECT_EQ(IntOf(lCamNode->GetCamera()->CameraFormat), 3);
        EXPECT_DOUBLE_EQ(lLampNode->GetLight()->Fog.Get(), 20.0);
        EXPECT_DOUBLE_EQ(lLampNode->GetLight()->Intensity.Get(), 0.0);
        KPqxCamera *lProducer = lScene->GetGlobalCameraSettings()->GetCameraProducerTop();
        ASSERT_NE(lProducer, nullptr);
        // Focal length 120 and position (0, 500, 0) come from the Settings record, so they show
        // that it was read into the scene's own producer camera and not into a new node.
        EXPECT_DOUBLE_EQ(NumberOf(lProducer->FocalLength), 120.0);
        ExpectVector(lProducer->Position, 0, 500, 0);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
