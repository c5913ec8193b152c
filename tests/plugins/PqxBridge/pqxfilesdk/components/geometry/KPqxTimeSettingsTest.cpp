// A scene's time settings and camera settings records.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_time_settings_test {

// Exercises the time settings record and the global camera settings through their public calls,
// and pins down what each answers on missing, invalid or repeated input. The time tests share one
// created record, and they run with the process-wide time mode and protocol forced to fixed
// values, because a record can defer to those globals when it is read. The camera tests use a
// separate fixture that needs only the manager inherited from ManagedObjects. GoogleTest builds a
// new fixture for each test, so no marker, error or camera setting carries over from one test to
// the next.
class PqxTimeSettings : public ManagedObjects
{
protected:
    // The initialisers run before the body, so the two globals are saved before they are
    // overwritten. Reading them later would save the forced values instead.
    PqxTimeSettings()
        : mGlobalMode(KTime::GetGlobalTimeMode())
        , mGlobalProtocol(KTime::GetGlobalTimeProtocol())
    {
        KTime::SetGlobalTimeMode(0);
        KTime::SetGlobalTimeProtocol(2);
        mSettings.Create();
    }
    // The globals outlive the fixture, so without this step a test that sets the global mode to 11
    // would change what later tests read.
    ~PqxTimeSettings() override
    {
        KTime::SetGlobalTimeMode(mGlobalMode);
        KTime::SetGlobalTimeProtocol(mGlobalProtocol);
    }
    static KPqxTimeMarker Marker(const char *pName, int64_t pTime, bool pLoop = false)
    {
        return {KString(pName), KTime(pTime), pLoop};
    }

    int mGlobalMode;
    int mGlobalProtocol;
    KPqxGlobalTimeSettings mSettings;
};

TEST_F(PqxTimeSettings, ANewRecordHoldsTheDefaults)
{
    // The expected 6 and 1 are read while the global mode is 0 and the global protocol is 2, as
    // the constructor left them.
    EXPECT_EQ(mSettings.GetTimeMode(), 6);
    EXPECT_EQ(mSettings.GetTimeProtocol(), 1);
    EXPECT_EQ(mSettings.GetSnapOnFrameMode(), 0);
    EXPECT_FALSE(mSettings.GetSnapOnFrame());
    EXPECT_EQ(mSettings.GetTimeMarkerCount(), 0);
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), -1);
    // -1 stands for no error yet; it is read before any call on this record has failed.
    EXPECT_EQ(mSettings.GetLastErrorID(), -1);
    KTimeSpan lSpan;
    mSettings.GetTimelineDefaultTimeSpan(lSpan);
    EXPECT_EQ(lSpan.mStart.Get(), 0);
    EXPECT_EQ(lSpan.mStop.Get(), 46186158000ll);
}

TEST_F(PqxTimeSettings, ModeAndProtocolDeferToTheGlobalOnes)
{
    // Mode 0 in the record means that the global mode answers. With the global at 0 as well the
    // result is 6, and once the global is 11 the same record reads 11 without being touched.
    mSettings.SetTimeMode(0);
    EXPECT_EQ(mSettings.GetTimeMode(), 6);
    KTime::SetGlobalTimeMode(11);
    EXPECT_EQ(mSettings.GetTimeMode(), 11);
    // A mode other than 0 wins over the global one, which is still 11 here.
    mSettings.SetTimeMode(3);
    EXPECT_EQ(mSettings.GetTimeMode(), 3);

    // For the protocol the deferring value is 2, not 0. Protocol 0 is a real answer, which is why
    // a global of 0 is read back as 0 below.
    mSettings.SetTimeProtocol(2);
    EXPECT_EQ(mSettings.GetTimeProtocol(), 1);
    KTime::SetGlobalTimeProtocol(0);
    EXPECT_EQ(mSettings.GetTimeProtocol(), 0);
    mSettings.SetTimeProtocol(1);
    EXPECT_EQ(mSettings.GetTimeProtocol(), 1);

    // The flag and the mode are two views of one value: mode 3 reads as true, and setting the flag
    // to false writes mode 0.
    mSettings.SetSnapOnFrameMode(3);
    EXPECT_TRUE(mSettings.GetSnapOnFrame());
    mSettings.SetSnapOnFrame(false);
    EXPECT_EQ(mSettings.GetSnapOnFrameMode(), 0);
}

TEST_F(PqxTimeSettings, MarkersAndTheReferenceIndex)
{
    // With no markers even index 0 is out of range. The failed call leaves the index at -1 and
    // records the error that the next lines read.
    EXPECT_FALSE(mSettings.SetReferenceTimeIndex(0));
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), -1);
    EXPECT_EQ(mSettings.GetLastErrorID(), KPqxGlobalTimeSettings::eIndexOutOfRange);
    EXPECT_STREQ(mSettings.GetLastErrorString(), "Index out of range.");

    KPqxTimeMarker lStart = Marker("start", 10, true);
    ASSERT_TRUE(mSettings.AddTimeMarker(lStart));
    ASSERT_TRUE(mSettings.AddTimeMarker(Marker("end", 20)));
    // The record holds its own copy of the marker, so renaming the caller's object must not reach
    // the stored name.
    lStart.mName = "changed";
    ASSERT_NE(mSettings.GetTimeMarker(0), nullptr);
    EXPECT_EQ(mSettings.GetTimeMarker(0)->mName, KString("start"));
    EXPECT_TRUE(mSettings.GetTimeMarker(0)->mLoop);
    EXPECT_EQ(mSettings.GetTimeMarker(1)->mTime.Get(), 20);
    EXPECT_EQ(mSettings.GetTimeMarker(5), nullptr);
    EXPECT_EQ(mSettings.GetTimeMarker(-1), nullptr);
    EXPECT_TRUE(mSettings.SetReferenceTimeIndex(1));
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), 1);
    // Two markers allow the indices 0 and 1. The rejected 2 must leave the earlier choice of 1 in
    // place rather than reset it.
    EXPECT_FALSE(mSettings.SetReferenceTimeIndex(2));
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), 1);

    // Clearing the markers must also drop the reference index, which would otherwise still name
    // marker 1 in an empty list.
    mSettings.RemoveAllTimeMarkers();
    EXPECT_EQ(mSettings.GetTimeMarkerCount(), 0);
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), -1);
}

TEST_F(PqxTimeSettings, RestoringTheDefaultsKeepsTheSpan)
{
    // Each setting is first moved off its default, so that a restore that skipped one of them
    // would show.
    mSettings.SetTimeMode(3);
    mSettings.SetTimeProtocol(0);
    mSettings.SetSnapOnFrameMode(2);
    mSettings.AddTimeMarker(Marker("a", 1));
    mSettings.SetReferenceTimeIndex(0);
    mSettings.SetTimelineDefaultTimeSpan({KTime(10), KTime(20)});
    mSettings.RestoreDefaultSettings();
    EXPECT_EQ(mSettings.GetTimeMode(), 6);
    EXPECT_EQ(mSettings.GetTimeProtocol(), 1);
    EXPECT_EQ(mSettings.GetSnapOnFrameMode(), 0);
    EXPECT_EQ(mSettings.GetTimeMarkerCount(), 0);
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), -1);
    KTimeSpan lSpan;
    mSettings.GetTimelineDefaultTimeSpan(lSpan);
    // The span of 10 to 20 set above survives, unlike the markers and the modes.
    EXPECT_EQ(lSpan.mStart.Get(), 10);
    EXPECT_EQ(lSpan.mStop.Get(), 20);
}

TEST_F(PqxTimeSettings, AssignmentCopiesMarkersByValueButNotTheSpan)
{
    KPqxGlobalTimeSettings lOther;
    ASSERT_TRUE(lOther.Create());
    for (const char *lName : {"a", "b", "c"})
        lOther.AddTimeMarker(Marker(lName, 5));
    lOther.SetReferenceTimeIndex(2);
    lOther.SetTimeMode(3);
    lOther.SetTimelineDefaultTimeSpan({KTime(1), KTime(2)});
    // The target starts with a marker of its own. A count of 3 after the assignment, not 4, shows
    // that the markers are replaced and not appended.
    mSettings.AddTimeMarker(Marker("mine", 1));

    mSettings = lOther;
    ASSERT_EQ(mSettings.GetTimeMarkerCount(), 3);
    // Different addresses prove that the markers were copied, so neither record depends on the
    // other's lifetime.
    EXPECT_NE(mSettings.GetTimeMarker(0), lOther.GetTimeMarker(0));
    EXPECT_EQ(mSettings.GetTimeMarker(2)->mName, KString("c"));
    EXPECT_EQ(mSettings.GetReferenceTimeIndex(), 2);
    EXPECT_EQ(mSettings.GetTimeMode(), 3);
    KTimeSpan lSpan;
    mSettings.GetTimelineDefaultTimeSpan(lSpan);
    EXPECT_EQ(lSpan.mStop.Get(), 46186158000ll);
    // Self-assignment must not clear the target's markers before reading them from the source,
    // which is the same object.
    mSettings = mSettings;
    EXPECT_EQ(mSettings.GetTimeMarkerCount(), 3);
}

TEST_F(PqxTimeSettings, WithoutARecordEveryAccessorAnswersItsDefault)
{
    // Create is never called on this object, so setters have nothing to write to and getters fall
    // back to fixed answers: after SetTimeMode(3) the mode still reads 6.
    KPqxGlobalTimeSettings lEmpty;
    lEmpty.SetTimeMode(3);
    EXPECT_FALSE(lEmpty.AddTimeMarker(Marker("a", 1)));
    EXPECT_FALSE(lEmpty.SetReferenceTimeIndex(0));
    EXPECT_EQ(lEmpty.GetTimeMode(), 6);
    EXPECT_EQ(lEmpty.GetTimeProtocol(), 1);
    EXPECT_EQ(lEmpty.GetTimeMarkerCount(), 0);
    EXPECT_EQ(lEmpty.GetTimeMarker(0), nullptr);
    EXPECT_EQ(lEmpty.GetReferenceTimeIndex(), -1);
    EXPECT_EQ(lEmpty.GetError(), nullptr);
    EXPECT_STREQ(lEmpty.GetLastErrorString(), "");
    // Assigning from a created record does not create one in the target.
    lEmpty = mSettings;
    EXPECT_FALSE(lEmpty.IsCreated());

    mSettings.AddTimeMarker(Marker("a", 1));
    mSettings.Destroy();
    EXPECT_FALSE(mSettings.IsCreated());
    EXPECT_EQ(mSettings.GetTimeMarkerCount(), 0);
    // A second Destroy on an already destroyed record has to be harmless.
    mSettings.Destroy();
}

class PqxCameraSettings : public ManagedObjects
{
};

TEST_F(PqxCameraSettings, CreateForASceneMakesTheSevenProducerCameras)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    EXPECT_EQ(KPqxGlobalCameraSettings::Create(nullptr), nullptr);
    KPqxGlobalCameraSettings *lSettings = KPqxGlobalCameraSettings::Create(lScene);
    ASSERT_NE(lSettings, nullptr);
    // The order matters: the position in this array is the index passed to GetProducerCamera.
    const char *const lNames[] = {"Producer Perspective", "Producer Top",   "Producer Bottom", "Producer Front",
                                  "Producer Back",        "Producer Right", "Producer Left"};
    for (int i = 0; i < KPqxGlobalCameraSettings::eProducerCameraCount; ++i) {
        SCOPED_TRACE(i);
        KPqxCamera *lCamera = lSettings->GetProducerCamera(i);
        ASSERT_NE(lCamera, nullptr);
        KPqxNode *lNode = lCamera->GetNode(0);
        ASSERT_NE(lNode, nullptr);
        EXPECT_STREQ(lNode->GetName(), lNames[i]);
        // The cameras' nodes hang under no parent, so the scene's root keeps a child count of 0.
        EXPECT_EQ(lNode->GetParent(), nullptr);
    }
    EXPECT_EQ(lSettings->GetProducerCamera(7), nullptr);
    EXPECT_EQ(lScene->GetRootNode()->GetChildCount(), 0);
    // The scene's own settings object is a different one from lSettings and gets no cameras from
    // this call.
    EXPECT_EQ(lScene->GetGlobalCameraSettings()->GetProducerCamera(0), nullptr);
    KPqxGlobalCameraSettings::Destroy(lSettings);

    // Passing false lets Create succeed without a scene. The missing scene then shows up only when
    // the cameras are to be made, as a false result with an error text.
    KPqxGlobalCameraSettings *lWithoutManager = KPqxGlobalCameraSettings::Create(nullptr, false);
    ASSERT_NE(lWithoutManager, nullptr);
    EXPECT_FALSE(lWithoutManager->CreateProducerCameras());
    EXPECT_STREQ(lWithoutManager->GetLastErrorString(), "Null parameter.");
    KPqxGlobalCameraSettings::Destroy(lWithoutManager);
}

TEST_F(PqxCameraSettings, SetCameraPositionMovesTheCameraAndItsNode)
{
    // This camera is attached to no node, so only its Position can be written.
    KPqxCamera *lLoose = KPqxCamera::Create(mManager, "loose");
    KPqxGlobalCameraSettings::SetCameraPosition(lLoose, 1, 2, 3);
    EXPECT_EQ(lLoose->Position.Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{1, 2, 3}}));

    KPqxCamera *lPlaced = KPqxCamera::Create(mManager, "placed");
    KPqxNode *lNode = KPqxNode::Create(mManager, "node");
    lNode->SetNodeAttribute(lPlaced);
    KPqxGlobalCameraSettings::SetCameraPosition(lPlaced, -4, 5, 6);
    EXPECT_EQ(lPlaced->Position.Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{-4, 5, 6}}));
    EXPECT_EQ(lNode->LclTranslation.Get(), (pqxDouble3{{-4, 5, 6}}));
    // A null camera has to be ignored; the line passes by returning.
    KPqxGlobalCameraSettings::SetCameraPosition(nullptr, 1, 1, 1);
}

} // namespace pqx_time_settings_test
