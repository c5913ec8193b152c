// The video clip: its property table and flags, its names and how they pass between the clip
// and the file textures and lights that use it, and its copy.
#include "scene/KPqxVideo.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObjectPropertyChanged.h"
#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxLight.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_video_test {

// "Offset" is a time, which the table leaves to a check of its own.
const char *const s_sVideoTable = R"(FrameRate|Number|0|-|
LastFrame|Integer|0|-|
Width|Integer|0|-|
Height|Integer|0|-|
Path|XRefUrl||-|
StartFrame|Integer|0|-|
StopFrame|Integer|0|-|
PlaySpeed|Number|0|-|
Offset|Time||-|
InterlaceMode|Enum|0|-|None;Fields;HalfEven;HalfOdd;FullEven;FullOdd;FullEvenOdd
FreeRunning|Bool|0|-|
Loop|Bool|0|-|
AccessMode|Enum|0|-|Disk;Memory;DiskAsync)";

// Checks a video clip's properties and flags, and follows its file names to the textures and
// lights connected to it. A texture takes the clip's names at the moment it is connected;
// afterwards only the first connected texture follows changes, and a name set on a texture travels
// back to its clip. Copy changes the clip without passing anything on. The helpers name a clip
// before connecting it, and that order matters to most tests here. Recorded property writes show
// where a name was written once or not at all.
class PqxVideo : public ManagedObjects
{
protected:
    KPqxVideo *Clip(const char *pName, const char *pFile = nullptr, const char *pRelative = nullptr)
    {
        KPqxVideo *lClip = KPqxVideo::Create(mManager, pName);
        // The results are not checked because the names may be null: the setters then refuse them
        // and a new clip keeps its empty names.
        lClip->SetFileName(pFile);
        lClip->SetRelativeFileName(pRelative);
        return lClip;
    }
    KPqxFileTexture *Texture(const char *pName, KPqxVideo *pClip = nullptr)
    {
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, pName);
        // The clip becomes a source of the texture, the direction in which the texture takes over
        // its names.
        if (pClip) {
            EXPECT_TRUE(lTexture->RootProperty.ConnectSrcObject(pClip));
        }
        return lTexture;
    }
    static void ExpectNames(const KPqxFileTexture *pTexture, const char *pFile, const char *pRelative)
    {
        EXPECT_STREQ(pTexture->GetFileName(), pFile);
        EXPECT_STREQ(pTexture->GetRelativeFileName(), pRelative);
    }
};

TEST_F(PqxVideo, EveryClipStartsFromTheSameDefaults)
{
    for (const char *lName : {"first", "second", "third"}) {
        SCOPED_TRACE(lName);
        KPqxVideo *lClip = KPqxVideo::Create(mManager, lName);
        ASSERT_NE(lClip, nullptr);
        // The table is exact, so a property added to the clip fails here until it gets a line. The
        // Offset line compares no value, as a time yields an empty list.
        ExpectPropertyTable(lClip, s_sVideoTable);
        EXPECT_EQ(lClip->GetOffset(), KTime(0));
        EXPECT_FALSE(lClip->GetUseMipMap());
        EXPECT_TRUE(lClip->GetOriginalFormat());
        EXPECT_STREQ(lClip->GetOriginalFilename(), "");
        EXPECT_STREQ(lClip->GetRelativeFileName(), "");
        EXPECT_EQ(lClip->GetFileName(), KString());
        // A repeated definition lists no entry twice and keeps the clip's values.
        lClip->SetStartFrame(4);
        lClip->ConstructProperties(false);
        // The counts equal the entries in the table, 7 and 3; appending them again would have
        // given 14 and 6.
        EXPECT_EQ(lClip->InterlaceMode.GetEnumCount(), 7);
        EXPECT_EQ(lClip->AccessMode.GetEnumCount(), 3);
        EXPECT_EQ(lClip->GetStartFrame(), 4);
    }
    KPqxVideo *lClip = KPqxVideo::Create(mManager, "clip");
    const KStringList lFlags = lClip->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "Clip");
    EXPECT_EQ(KPqxVideo::GetLastErrorID(), -1);
    EXPECT_STREQ(KPqxVideo::GetLastErrorString(), "");
    EXPECT_STREQ(lClip->GetError().GetErrorString(0), "Error");
    // The cast picks the overload that takes a containing object, since Create accepts a manager
    // as well. Without a container no clip is made.
    EXPECT_EQ(KPqxVideo::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
    KPqxObject *lContainer = KPqxObject::Create(mManager, "container");
    EXPECT_TRUE(lContainer->RootProperty.IsConnectedSrcObject(KPqxVideo::Create(lContainer, "inside")));
}

TEST_F(PqxVideo, PropertyAccessorsAndResetKeepTheirOwnParts)
{
    KPqxVideo *lClip = Clip("clip", "/a.avi", "a.avi");
    lClip->SetStartFrame(2);
    lClip->SetStopFrame(90);
    lClip->SetPlaySpeed(1.5);
    lClip->SetOffset(KTime(KTime::kTicksPerSecond));
    lClip->SetFreeRunning(true);
    lClip->SetLoop(true);
    lClip->SetInterlaceMode(KPqxVideo::eFullOdd);
    lClip->SetAccessMode(KPqxVideo::eDiskAsync);
    const int lWidth = 640;
    lClip->Width.Set(lWidth);
    EXPECT_EQ(lClip->GetStartFrame(), 2);
    EXPECT_EQ(lClip->GetStopFrame(), 90);
    EXPECT_EQ(lClip->GetPlaySpeed(), 1.5);
    EXPECT_EQ(lClip->GetOffset(), KTime(KTime::kTicksPerSecond));
    EXPECT_TRUE(lClip->GetFreeRunning());
    EXPECT_TRUE(lClip->GetLoop());
    EXPECT_EQ(lClip->GetInterlaceMode(), KPqxVideo::eFullOdd);
    EXPECT_EQ(lClip->GetAccessMode(), KPqxVideo::eDiskAsync);
    EXPECT_EQ(lClip->GetWidth(), 640);

    lClip->SetUseMipMap(true);
    lClip->SetOriginalFormat(false);
    lClip->SetOriginalFilename("embedded.avi");
    // Reset puts back the mip map flag, the original format flag and the original file name. The
    // relative name and the properties, such as the stop frame, keep their values.
    lClip->Reset();
    EXPECT_FALSE(lClip->GetUseMipMap());
    EXPECT_TRUE(lClip->GetOriginalFormat());
    EXPECT_STREQ(lClip->GetOriginalFilename(), "");
    EXPECT_STREQ(lClip->GetRelativeFileName(), "a.avi");
    EXPECT_EQ(lClip->GetStopFrame(), 90);
    lClip->SetOriginalFilename("x");
    // Null clears the original file name, whereas SetFileName and SetRelativeFileName refuse it.
    lClip->SetOriginalFilename(nullptr);
    EXPECT_STREQ(lClip->GetOriginalFilename(), "");
}

TEST_F(PqxVideo, MissingNamesAreRefusedAndChangeNothing)
{
    KPqxVideo *lClip = Clip("clip", "/old.avi", "old.avi");
    KPqxFileTexture *lTexture = Texture("texture", lClip);
    // The recorder is attached after the names were set, so an empty list at the end means that
    // none of the refused calls wrote a property.
    WrittenProperties lWritten(lClip);
    // The cast gives both list entries the type const char *, without which the loop's list would
    // have no single type.
    for (const char *lName : {static_cast<const char *>(nullptr), ""}) {
        EXPECT_FALSE(lClip->SetFileName(lName));
        EXPECT_FALSE(lClip->SetRelativeFileName(lName));
        EXPECT_FALSE(lTexture->SetFileName(lName));
        EXPECT_FALSE(lTexture->SetRelativeFileName(lName));
    }
    EXPECT_EQ(lClip->GetFileName(), KString("/old.avi"));
    EXPECT_STREQ(lClip->GetRelativeFileName(), "old.avi");
    ExpectNames(lTexture, "/old.avi", "old.avi");
    EXPECT_TRUE(lWritten.mNames.empty());
}

TEST_F(PqxVideo, TheSameNameTwiceIsWrittenOnceAndAClipAloneChangesOnlyItself)
{
    KPqxVideo *lClip = KPqxVideo::Create(mManager, "clip");
    KPqxFileTexture *lBystander = Texture("bystander");
    WrittenProperties lWritten(lClip);
    // The second round must also return true: setting the name already held succeeds without a
    // write.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(lClip->SetFileName("/movie.avi"));
        EXPECT_TRUE(lClip->SetRelativeFileName("movie.avi"));
    }
    // One entry for four calls: only the file name is stored in a property, Path, and its repeat
    // is not written. The relative name never appears in this list.
    EXPECT_EQ(lWritten.mNames, std::vector<std::string>{"Path"});
    EXPECT_EQ(lClip->GetFileName(), KString("/movie.avi"));
    EXPECT_STREQ(lClip->GetRelativeFileName(), "movie.avi");
    // The other texture exists in the same manager but is not connected, so it is neither found
    // nor changed.
    EXPECT_EQ(lClip->GetFileTexture(0), nullptr);
    ExpectNames(lBystander, "", "");
}

TEST_F(PqxVideo, EachTextureTakesTheNamesWhenConnectedAndOnlyTheFirstFollowsLater)
{
    KPqxVideo *lClip = Clip("clip", "/one.avi", "one.avi");
    KPqxFileTexture *lFirst = Texture("first", lClip);
    // Connecting alone passed the names on, as no setter was called on the texture.
    ExpectNames(lFirst, "/one.avi", "one.avi");
    // The media name is the name of the clip object, not a file name.
    EXPECT_EQ(lFirst->GetMediaName(), "clip");
    lClip->SetFileName("/two.avi");
    lClip->SetRelativeFileName("two.avi");
    ExpectNames(lFirst, "/two.avi", "two.avi");
    // This texture arrives after the change and so starts with the second pair of names.
    KPqxFileTexture *lSecond = Texture("second", lClip);
    ExpectNames(lSecond, "/two.avi", "two.avi");
    EXPECT_EQ(lSecond->GetMediaName(), "clip");

    lClip->SetFileName("/three.avi");
    lClip->SetRelativeFileName("three.avi");
    ExpectNames(lFirst, "/three.avi", "three.avi");
    // The second texture is still connected but keeps what it got on connection, because later
    // names go to index 0 only.
    ExpectNames(lSecond, "/two.avi", "two.avi");
    EXPECT_EQ(lClip->GetFileTexture(0), lFirst);
    EXPECT_EQ(lClip->GetFileTexture(1), lSecond);
    EXPECT_EQ(lClip->GetFileTexture(2), nullptr);
    // Indices below zero or past the last texture give null.
    EXPECT_EQ(lClip->GetFileTexture(-1), nullptr);
}

TEST_F(PqxVideo, ANameSetOnTheTextureReachesItsClipAndTheCallBackEnds)
{
    KPqxVideo *lClip = Clip("clip", "/old.avi", "old.avi");
    KPqxFileTexture *lTexture = Texture("texture", lClip);
    WrittenProperties lWritten(lClip);
    EXPECT_TRUE(lTexture->SetFileName("/new.avi"));
    EXPECT_TRUE(lTexture->SetRelativeFileName("new.avi"));
    EXPECT_EQ(lClip->GetFileName(), KString("/new.avi"));
    EXPECT_STREQ(lClip->GetRelativeFileName(), "new.avi");
    ExpectNames(lTexture, "/new.avi", "new.avi");
    // The texture hands its name to the clip, whose own setter reports to its first texture, the
    // same one. A single write of Path shows that the round trip stops there.
    EXPECT_EQ(lWritten.mNames, std::vector<std::string>{"Path"});
}

TEST_F(PqxVideo, AClipWithoutNamesLeavesTheTexturesNamesButGivesItsMediaName)
{
    KPqxVideo *lClip = KPqxVideo::Create(mManager, "nameless");
    KPqxFileTexture *lTexture = Texture("texture");
    // The texture gets its own names before the connection, so that being overwritten by the
    // clip's empty ones would show.
    lTexture->SetFileName("/mine.png");
    lTexture->SetRelativeFileName("mine.png");
    lTexture->SetMediaName("other");
    ASSERT_TRUE(lTexture->RootProperty.ConnectSrcObject(lClip));
    ExpectNames(lTexture, "/mine.png", "mine.png");
    // The media name is replaced even so, since it comes from the clip object, which does have a
    // name.
    EXPECT_EQ(lTexture->GetMediaName(), "nameless");
    // The clip itself is not given the texture's names by the connection.
    EXPECT_EQ(lClip->GetFileName(), KString());
}

TEST_F(PqxVideo, ALightTakesTheClipsFileNameEvenAnEmptyOne)
{
    struct Case
    {
        const char *mClipFile;
        const char *mExpected;
    };
    for (const Case &c : {Case{"/gobo.avi", "/gobo.avi"}, Case{nullptr, ""}}) {
        KPqxLight *lLight = KPqxLight::Create(mManager, "light");
        // A name set beforehand tells an overwritten one from an untouched one: for the clip
        // without a file the light must end up empty, where a texture would have kept its name.
        lLight->FileName.Set(KString("/before.avi"));
        KPqxVideo *lClip = Clip("clip", c.mClipFile);
        ASSERT_TRUE(lLight->RootProperty.ConnectSrcObject(lClip));
        EXPECT_EQ(lLight->FileName.Get(), KString(c.mExpected));
    }
    // A connection made the other way round, from the clip's side, tells the light nothing.
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    ASSERT_TRUE(Clip("clip", "/gobo.avi")->RootProperty.ConnectDstObject(lLight));
    // The clip does have a file name, so the empty one on this new light shows that nothing was
    // passed on.
    EXPECT_EQ(lLight->FileName.Get(), KString());
}

TEST_F(PqxVideo, CopyTakesFlagsAndNamesAndTellsNoTexture)
{
    KPqxVideo *lSource = Clip("source", "/source.avi", "source.avi");
    lSource->SetUseMipMap(true);
    lSource->SetOriginalFormat(false);
    lSource->SetOriginalFilename("embedded.avi");
    lSource->SetLoop(true);
    KPqxVideo *lCopy = Clip("copy", "/copy.avi", "copy.avi");
    // The texture is connected before the copy and already holds the copy's first names, which
    // makes any later update visible.
    KPqxFileTexture *lTexture = Texture("texture", lCopy);

    lCopy->Copy(*lSource);
    EXPECT_TRUE(lCopy->GetUseMipMap());
    EXPECT_FALSE(lCopy->GetOriginalFormat());
    EXPECT_STREQ(lCopy->GetOriginalFilename(), "embedded.avi");
    EXPECT_STREQ(lCopy->GetRelativeFileName(), "source.avi");
    EXPECT_EQ(lCopy->GetFileName(), KString("/source.avi"));
    EXPECT_TRUE(lCopy->GetLoop());
    // Setting the file name on the clip would have reached this first texture; Copy replaces the
    // clip's names without doing so, and the two now differ.
    ExpectNames(lTexture, "/copy.avi", "copy.avi");

    // From itself or from another class nothing changes.
    lCopy->SetUseMipMap(false);
    // The flag now differs from the value copied earlier, and the texture holds copy.avi while the
    // clip holds source.avi, so a copy from the wrong object would show.
    lCopy->Copy(*lCopy);
    lCopy->Copy(*lTexture);
    EXPECT_FALSE(lCopy->GetUseMipMap());
    EXPECT_STREQ(lCopy->GetRelativeFileName(), "source.avi");
}

} // namespace pqx_video_test
