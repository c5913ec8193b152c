/*
 * Tests the tool entries: their initial settings, their place in the global list, copying, sizes
 * and strengths, and the entries made from presets, from a run mode and from registered
 * configurations. The entry list, the falloff presets and the global sizes are static, so the
 * fixture resets them before and after each test, and an entry put into the list by MakeEntry()
 * needs no clean-up of its own. Entries built directly as local objects are used where the list
 * plays no part. The last test also borrows the registry of brush configurations and has to hand
 * it back itself.
 */
#include "Attribute.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "brush/BrushEntryFixture.h"
#include "objectmodel/KernelState.h"
#include "support/ScriptCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using BrushEntry = BrushEntryFixture;

/// The working folder moved into a new empty folder for the lifetime of the object.
struct WorkingFolder
{
    // The temporary folder is declared first, so it exists before the working folder moves into
    // it.
    WorkingFolder() : m_sPrevious(QDir::currentPath()) { QDir::setCurrent(m_cDir.path()); }
    // Moves back in the destructor's body, before the member that removes the temporary folder is
    // destroyed; some platforms refuse to remove a folder that is still the working folder.
    ~WorkingFolder() { QDir::setCurrent(m_sPrevious); }
    void Touch(const QString &sFile) const
    {
        // Opening a file for writing creates the file but not its folders, so they are made first.
        QDir(m_cDir.path()).mkpath(QFileInfo(sFile).path());
        QFile cFile(m_cDir.filePath(sFile));
        // Opening is enough to leave an empty file, which is all an icon lookup by name needs.
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    }
    QTemporaryDir m_cDir;
    QString m_sPrevious;
};

// Makes an entry whose name equals its id, with size 10 and strength 20, values that differ from
// the initial 25 and 15, so a test can see which were taken. An index of -1, or one past the end,
// appends. The result is null when the id is already in the list.
Brush *MakeEntry(int iIndex, const QString &sID, int iType = 1)
{
    return Brush::Create(iIndex, sID, sID, QStringLiteral("help"), iType, QStringLiteral("sculpting"),
                         QStringLiteral("Sculpting"), 1, 10.0f, 20.0f, true, true, true, false);
}

} // namespace

// Fixes every initial value in one table; a changed default shows under its own name.
TEST_F(BrushEntry, NewEntryHoldsTheInitialSettings)
{
    const Brush cEntry(QStringLiteral("Sculpt"), QStringLiteral("Sculpt it"), 3, QStringLiteral("sculpting"),
                       QStringLiteral("Sculpting"), 1, QStringLiteral("Moves the surface"));
    // All values are widened to double, so one loop can compare integers, flags and floats
    // exactly. Values such as 0.1f are therefore expected as double(0.1f): the float nearest to
    // 0.1 is not the double nearest to it. Colour and channels are given as the sum of their four
    // parts, 4 when each is 1.
    const std::pair<const char *, std::pair<double, double>> aNumbers[] = {
        {"blur radius", {cEntry.m_fBlurRadius, 6.0}},
        {"operation type", {cEntry.m_iOperationType, 3}},
        {"size bias", {cEntry.m_iSizeBias, 25}},
        {"strength bias", {cEntry.m_iStrengthBias, 0}},
        {"type lookup excluded", {cEntry.m_bTypeLookupExcluded, 0}},
        {"flag", {cEntry.m_bFlag, 0}},
        {"strength enabled", {cEntry.m_bStrengthEnabled, 1}},
        {"inverted", {cEntry.m_bInverted, 0}},
        {"size", {cEntry.m_fSize, 25.0}},
        {"strength", {cEntry.m_fStrength, 15.0}},
        {"screen size", {cEntry.m_fScreenSize, 25.0}},
        {"screen strength", {cEntry.m_fScreenStrength, 15.0}},
        {"join dabs", {cEntry.m_bJoinDabs, 1}},
        {"screen space", {cEntry.m_bScreenSpace, 0}},
        {"curved stroke", {cEntry.m_bCurvedStroke, 0}},
        {"orient to surface", {cEntry.m_bOrientToSurface, 0}},
        {"project through", {cEntry.m_bProjectThrough, 0}},
        {"pressure strength", {cEntry.m_bPressureControlsStrength, 1}},
        {"pressure size", {cEntry.m_bPressureControlsSize, 1}},
        {"first value", {cEntry.m_fFirstValue, double(0.1f)}},
        {"second value", {cEntry.m_fSecondValue, double(0.1f)}},
        {"maximum size", {cEntry.m_fMaxSize, 100.0}},
        {"maximum strength", {cEntry.m_fMaxStrength, 100.0}},
        {"direction", {cEntry.m_iDirection, 1}},
        {"not all layers", {cEntry.m_bNotAllLayers, 0}},
        {"shared size", {cEntry.m_bSharedSize, 1}},
        {"patches at release", {cEntry.m_bPatchesAtRelease, 0}},
        {"stamp option", {cEntry.m_bStampOption, 0}},
        {"prevent overlap", {cEntry.m_bPreventOverlap, 0}},
        {"index", {cEntry.m_iIndex, -1}},
        {"radius percentage", {cEntry.m_iRadiusPercentage, 40}},
        {"colour", {cEntry.m_cColor.r + cEntry.m_cColor.g + cEntry.m_cColor.b + cEntry.m_cColor.a, 4.0}},
        {"channels", {cEntry.m_aChannels[0] + cEntry.m_aChannels[1] + cEntry.m_aChannels[2] + cEntry.m_aChannels[3], 4}},
        {"sculpt entry", {cEntry.m_bSculptEntry, 1}},
        {"mode", {cEntry.m_iMode, 0}},
        {"update plane", {cEntry.m_bUpdatePlane, 1}},
        {"whole stroke", {cEntry.m_bWholeStroke, 0}},
        {"flatten offset", {cEntry.m_fFlattenOffset, 0.0}},
        {"smooth values", {cEntry.m_bSmoothValues, 0}},
        {"smooth and paint", {cEntry.m_bSmoothAndPaint, 1}},
        {"second flag", {cEntry.m_bSecondFlag, 1}},
        {"stroke quality", {cEntry.m_fStrokeQuality, 0.0625}},
        {"lazy mouse", {cEntry.m_bLazyMouse, 0}},
        {"lazy mouse distance", {cEntry.m_fLazyMouseDistance, double(0.02f)}},
        {"fast build-up", {cEntry.m_bFastBuildUp, 1}},
        {"fast build-up rate", {cEntry.m_fFastBuildUpRate, double(0.4f)}},
        {"number", {cEntry.m_iNumber, 2}},
    };
    // The name is printed on failure, since the two numbers alone would not tell which row is
    // meant.
    for (const auto &[pName, cValues] : aNumbers)
        EXPECT_EQ(cValues.first, cValues.second) << pName;
    EXPECT_EQ(cEntry.StringID(), "Sculpt");
    EXPECT_EQ(cEntry.m_sKind, "sculpting");
    EXPECT_EQ(cEntry.m_sDisplayCategory, "Sculpting");
    EXPECT_EQ(cEntry.m_sHelp, "Moves the surface");
    EXPECT_TRUE(cEntry.m_sFirstText.isEmpty() && cEntry.m_sSecondText.isEmpty() && cEntry.m_sThirdText.isEmpty());
    EXPECT_EQ(cEntry.m_pBrushClass, nullptr);
    EXPECT_TRUE(cEntry.m_sConfigurationName.isEmpty());
    EXPECT_EQ(cEntry.m_aStampConfiguration.ID(), "stampconfig");
    EXPECT_EQ(cEntry.m_aStampConfiguration.Name(), "Use Stamp Image");
    EXPECT_FALSE(cEntry.m_aStampConfiguration.Value().m_bEnabled);

    // Without presets the falloff has the third preset's shape all the same.
    ASSERT_EQ(cEntry.Falloff().m_aCPs.ItemCount(), 4u);
    // The fixture has cleared the presets, so this shape cannot have been copied from the list;
    // the entry has to bring it along.
    EXPECT_EQ(cEntry.Falloff().GetDegree(), 3);
    EXPECT_EQ(cEntry.Falloff().m_aCPs[2], Vector(0.506f, 0.0f, 0.0f));

    // Only the id "Sculpt" marks the sculpt entry.
    EXPECT_FALSE(Brush(QStringLiteral("sculpt")).m_bSculptEntry);
}

// Follows the icon from the entry's own file to the generic one, and to the one named after its
// kind.
TEST_F(BrushEntry, IconsFallBackToTheGenericOne)
{
    // The icon paths are relative, so the test must run in a folder whose contents it controls.
    WorkingFolder cFolder;
    cFolder.Touch(QStringLiteral("Icons/Brush/SoftB.png"));
    // The space is dropped from the name: "Soft B" looks for SoftB.png, the one file that exists
    // here.
    EXPECT_EQ(Brush(QStringLiteral("Soft B")).m_sIconFile, "Icons/Brush/SoftB.png");
    // No Flatten.png was made, so the constructor settles on the generic icon. It does so without
    // a Generic.png in the folder either.
    EXPECT_EQ(Brush(QStringLiteral("Flatten")).m_sIconFile, "Icons/Brush/Generic.png");

    Brush cNoIcon(QStringLiteral("Grab"), QString(), 1, QStringLiteral("deform"));
    EXPECT_EQ(cNoIcon.IconFile(), "Icons/Brush/Generic.png");
    // The file name is already set by the constructor. Only when it is empty does IconFile() build
    // a name from the kind, here "deform".
    cNoIcon.m_sIconFile.clear();
    EXPECT_EQ(cNoIcon.IconFile(), "Icons/tool_deform.png");
}

// Covers the insert positions, the refusal of a repeated id and both lookups.
TEST_F(BrushEntry, CreateInsertsOnceAndLooksUpByNameAndType)
{
    Brush *pA = MakeEntry(-1, QStringLiteral("A"));
    ASSERT_NE(pA, nullptr);
    // One size and one strength are given, and each fills both the plain and the screen-space
    // setting.
    EXPECT_EQ(pA->m_fSize, 10.0f);
    EXPECT_EQ(pA->m_fScreenSize, 10.0f);
    EXPECT_EQ(pA->m_fStrength, 20.0f);
    EXPECT_EQ(pA->m_fScreenStrength, 20.0f);
    EXPECT_TRUE(pA->m_bFlag);
    EXPECT_FALSE(pA->m_bNotAllLayers);
    MakeEntry(-1, QStringLiteral("C"), 2);
    // C stands at position 1 at this point, so B goes in front of it; 99 lies past the end and D
    // is appended.
    MakeEntry(1, QStringLiteral("B"), 2);
    MakeEntry(99, QStringLiteral("D"));
    EXPECT_EQ(Ids(), QStringList({"A", "B", "C", "D"}));

    // An existing id: nothing inserted, no entry left behind.
    const int iNodes = [] {
        // Entries are nodes, and all nodes can be walked from Node::First(). An entry that was
        // built and then refused but not deleted would show as one node more, although the list
        // looks unchanged.
        int i = 0;
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            ++i;
        return i;
    }();
    EXPECT_EQ(MakeEntry(0, QStringLiteral("C")), nullptr);
    EXPECT_EQ(Ids(), QStringList({"A", "B", "C", "D"}));
    int iAfter = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        ++iAfter;
    EXPECT_EQ(iAfter, iNodes);

    EXPECT_EQ(Brush::ByName(QStringLiteral("C")), Brush::List()[2]);
    EXPECT_EQ(Brush::ByName(QStringLiteral("E")), nullptr);
    // B and C both have type 2; the first in list order wins.
    EXPECT_EQ(Brush::ByType(2)->StringID(), "B");
    // The flag takes B out of the lookup by type only; it stays in the list, and the search goes
    // on to C.
    Brush::List()[1]->m_bTypeLookupExcluded = true;
    EXPECT_EQ(Brush::ByType(2)->StringID(), "C");
    EXPECT_EQ(Brush::ByType(5), nullptr);
}

// Gives the source a value other than the initial one for each setting under test, copies, and
// checks which ones arrived and which the target kept.
TEST_F(BrushEntry, CopyFromTakesTheStoredSettingsOnly)
{
    Brush cSource(QStringLiteral("Source"), QStringLiteral("Source name"), 7, QStringLiteral("texturing"),
                  QStringLiteral("Paint"), 3, QStringLiteral("source help"));
    // The numbers are all different, so two settings exchanged in the copy would show.
    cSource.m_fSize = 1;
    cSource.m_fStrength = 2;
    cSource.m_fScreenSize = 3;
    cSource.m_fScreenStrength = 4;
    cSource.m_fMaxSize = 5;
    cSource.m_fMaxStrength = 6;
    // Each flag is set to the opposite of its initial value; otherwise a flag that is not copied
    // would look the same as one that is.
    cSource.m_bScreenSpace = cSource.m_bCurvedStroke = cSource.m_bOrientToSurface = cSource.m_bProjectThrough = true;
    cSource.m_iSizeBias = 7;
    cSource.m_iStrengthBias = 8;
    cSource.m_bJoinDabs = cSource.m_bPressureControlsSize = cSource.m_bPressureControlsStrength = false;
    cSource.m_bTypeLookupExcluded = true;
    // A position of -1 appends, so the source's curve has five points against the target's initial
    // four.
    cSource.Falloff().AddCP(Vector(2, 2, 0), -1);
    cSource.m_iNumber = 9;
    cSource.m_bNotAllLayers = cSource.m_bFlag = true;
    cSource.m_bStrengthEnabled = false;
    cSource.m_bPatchesAtRelease = cSource.m_bStampOption = cSource.m_bPreventOverlap = true;
    cSource.m_sSecondText = QStringLiteral("second");
    cSource.m_iIndex = 10;
    cSource.m_iRadiusPercentage = 11;
    cSource.m_bSharedSize = false;
    cSource.m_bSculptEntry = true;
    cSource.m_sIconFile = QStringLiteral("icon.png");
    cSource.m_fFlattenOffset = 12;
    cSource.m_fStrokeQuality = 13;
    cSource.m_bLazyMouse = true;
    cSource.m_fLazyMouseDistance = 14;
    cSource.m_bFastBuildUp = false;
    cSource.m_fFastBuildUpRate = 15;
    cSource.m_fBlurRadius = 16;
    // Settings that stay with the target.
    cSource.m_bInverted = true;
    // These differ from the initial values as well, so a setting copied by mistake shows up in the
    // target.
    cSource.m_cColor = Color(0, 0, 0, 0);
    cSource.m_aChannels[0] = false;
    cSource.m_iMode = 6;
    cSource.m_bUpdatePlane = false;
    cSource.m_bWholeStroke = true;
    cSource.m_bSmoothValues = true;
    cSource.m_bSmoothAndPaint = false;
    cSource.m_sFirstText = cSource.m_sThirdText = QStringLiteral("text");
    cSource.m_sConfigurationName = QStringLiteral("configuration");
    cSource.m_pBrushClass = Node::StaticClass();
    cSource.SetStampImage(true, QStringLiteral("dab.png"));

    // Differs from the source in type, kind, shown category, direction and help, so it is clear
    // for each of them whose value the target ends up with.
    Brush cTarget(QStringLiteral("Target"), QStringLiteral("Target name"), 26, QStringLiteral("sculpting"),
                  QStringLiteral("Sculpting"), 1, QStringLiteral("target help"));
    cTarget.CopyFrom(cSource);

    // The first part expects the source's values, the part after the inner comment those the
    // target had before.
    const std::pair<const char *, std::pair<double, double>> aCopied[] = {
        {"size", {cTarget.m_fSize, 1}}, {"strength", {cTarget.m_fStrength, 2}},
        {"screen size", {cTarget.m_fScreenSize, 3}}, {"screen strength", {cTarget.m_fScreenStrength, 4}},
        {"maximum size", {cTarget.m_fMaxSize, 5}}, {"maximum strength", {cTarget.m_fMaxStrength, 6}},
        {"screen space", {cTarget.m_bScreenSpace, 1}}, {"curved", {cTarget.m_bCurvedStroke, 1}},
        {"orient", {cTarget.m_bOrientToSurface, 1}}, {"project", {cTarget.m_bProjectThrough, 1}},
        {"size bias", {cTarget.m_iSizeBias, 7}}, {"strength bias", {cTarget.m_iStrengthBias, 8}},
        {"join dabs", {cTarget.m_bJoinDabs, 0}}, {"pressure size", {cTarget.m_bPressureControlsSize, 0}},
        {"pressure strength", {cTarget.m_bPressureControlsStrength, 0}},
        {"excluded", {cTarget.m_bTypeLookupExcluded, 1}}, {"falloff points", {cTarget.Falloff().m_aCPs.ItemCount(), 5}},
        {"number", {cTarget.m_iNumber, 9}}, {"not all layers", {cTarget.m_bNotAllLayers, 1}},
        {"flag", {cTarget.m_bFlag, 1}}, {"strength enabled", {cTarget.m_bStrengthEnabled, 0}},
        {"patches", {cTarget.m_bPatchesAtRelease, 1}}, {"stamp option", {cTarget.m_bStampOption, 1}},
        {"index", {cTarget.m_iIndex, 10}}, {"prevent overlap", {cTarget.m_bPreventOverlap, 1}},
        {"radius percentage", {cTarget.m_iRadiusPercentage, 11}}, {"shared size", {cTarget.m_bSharedSize, 0}},
        {"sculpt entry", {cTarget.m_bSculptEntry, 1}}, {"flatten offset", {cTarget.m_fFlattenOffset, 12}},
        {"stroke quality", {cTarget.m_fStrokeQuality, 13}}, {"lazy mouse", {cTarget.m_bLazyMouse, 1}},
        {"lazy distance", {cTarget.m_fLazyMouseDistance, 14}}, {"build-up", {cTarget.m_bFastBuildUp, 0}},
        {"build-up rate", {cTarget.m_fFastBuildUpRate, 15}}, {"direction", {cTarget.m_iDirection, 3}},
        {"blur radius", {cTarget.m_fBlurRadius, 16}},
        // Kept by the target.
        {"operation type", {cTarget.m_iOperationType, 26}}, {"inverted", {cTarget.m_bInverted, 0}},
        {"colour", {cTarget.m_cColor.a, 1}}, {"red channel", {cTarget.m_aChannels[0], 1}},
        {"mode", {cTarget.m_iMode, 0}}, {"update plane", {cTarget.m_bUpdatePlane, 1}},
        {"whole stroke", {cTarget.m_bWholeStroke, 0}}, {"smooth values", {cTarget.m_bSmoothValues, 0}},
        {"smooth and paint", {cTarget.m_bSmoothAndPaint, 1}},
        {"stamp", {cTarget.m_aStampConfiguration.Value().m_bEnabled, 0}},
    };
    for (const auto &[pName, cValues] : aCopied)
        EXPECT_EQ(cValues.first, cValues.second) << pName;
    // The id is among the copied settings, so the target answers to "Source" afterwards, while its
    // operation type, help and shown category remain its own.
    EXPECT_EQ(cTarget.StringID(), "Source");
    EXPECT_EQ(cTarget.m_sKind, "texturing");
    EXPECT_EQ(cTarget.m_sSecondText, "second");
    EXPECT_EQ(cTarget.m_sIconFile, "icon.png");
    EXPECT_EQ(cTarget.m_sHelp, "target help");
    EXPECT_EQ(cTarget.m_sDisplayCategory, "Sculpting");
    EXPECT_TRUE(cTarget.m_sFirstText.isEmpty() && cTarget.m_sThirdText.isEmpty());
    EXPECT_TRUE(cTarget.m_sConfigurationName.isEmpty());
    // The target therefore keeps no tie to the source's brush class or configuration.
    EXPECT_EQ(cTarget.m_pBrushClass, nullptr);
    // The curve is a copy, not shared.
    EXPECT_NE(&cTarget.Falloff(), &cSource.Falloff());
}

// A shared entry reads and writes one of two global sizes, chosen by its screen-space flag; an
// entry with the flag off uses its own two fields in the same way.
TEST_F(BrushEntry, SharedSizeGoesThroughTheGlobalSizes)
{
    Brush *pA = MakeEntry(-1, QStringLiteral("A"));
    Brush *pB = MakeEntry(-1, QStringLiteral("B"));
    Brush *pOwn = MakeEntry(-1, QStringLiteral("Own"));
    pOwn->m_bSharedSize = false;
    // The entry was made with 10 but answers with the global 25: its own size is not consulted
    // while the size is shared.
    EXPECT_EQ(pA->Size(), 25.0f);
    pA->SetSize(40.0f);
    EXPECT_EQ(pB->Size(), 40.0f);
    // Setting a shared size leaves the entry's own field alone, so 10 is still there should
    // sharing be switched off.
    EXPECT_EQ(pA->m_fSize, 10.0f);
    EXPECT_EQ(pOwn->Size(), 10.0f);
    pB->m_bScreenSpace = true;
    pB->SetSize(7.0f);
    EXPECT_EQ(Brush::s_fGlobalScreenSize, 7.0f);
    // A is not in screen space, so the 7 set through B went to the other global size and A still
    // sees 40.
    EXPECT_EQ(pA->Size(), 40.0f);
    pOwn->m_bScreenSpace = true;
    pOwn->SetSize(3.0f);
    EXPECT_EQ(pOwn->m_fScreenSize, 3.0f);
    EXPECT_EQ(pOwn->Size(), 3.0f);

    // Strength is never shared.
    pA->SetStrength(50.0f);
    EXPECT_EQ(pA->Strength(), 50.0f);
    // B is in screen space by now, so this is its screen strength, still the 20 it was made with.
    EXPECT_EQ(pB->Strength(), 20.0f);
    pB->SetStrength(60.0f);
    // The flag picks the field for strength too: 60 goes to the screen strength and the plain one
    // stays at 20.
    EXPECT_EQ(pB->m_fScreenStrength, 60.0f);
    EXPECT_EQ(pB->m_fStrength, 20.0f);
}

// A radius is first limited to 1 to 100, then taken only in mode 6 and only when it differs enough
// from the present one. A change that is taken is also written as a script command.
TEST_F(BrushEntry, BlurRadiusChangesOnlyInModeSix)
{
    struct Case
    {
        int iMode;
        float fRadius;
        float fGiven;
        float fExpected;
        // The exact script text, empty when the call must have no effect.
        const char *pScript;
    };
    // 150 becomes 100 and 0 becomes 1. From 6, a step to 6.2 is too small and is dropped without a
    // command, while 6.3 is taken. In modes 0 and 5 even a large step changes nothing.
    const Case aCases[] = {
        {6, 6.0f, 150.0f, 100.0f, "setblurradius 100.000000\n"},
        {6, 6.0f, 0.0f, 1.0f, "setblurradius 1.000000\n"},
        {6, 6.0f, 6.2f, 6.0f, ""},
        {6, 6.0f, 6.3f, 6.3f, "setblurradius 6.300000\n"},
        {0, 6.0f, 50.0f, 6.0f, ""},
        {5, 6.0f, 150.0f, 6.0f, ""},
    };
    for (const Case &cCase : aCases)
    {
        // A new capture for each case, so text from an earlier one cannot be counted again.
        ScriptCapture cScript;
        Brush cEntry(QStringLiteral("Blur"));
        cEntry.m_iMode = cCase.iMode;
        // Written straight to the field, which leaves no command in the capture before the call
        // under test.
        cEntry.m_fBlurRadius = cCase.fRadius;
        cEntry.SetBlurRadius(cCase.fGiven);
        EXPECT_FLOAT_EQ(cEntry.m_fBlurRadius, cCase.fExpected) << cCase.iMode << " " << cCase.fGiven;
        EXPECT_EQ(cScript.Text(), cCase.pScript) << cCase.iMode << " " << cCase.fGiven;
    }
}

// The stamp settings are one attribute, so flag and file name are set together and listeners hear
// of it once.
TEST_F(BrushEntry, StampImageIsSetWithAnEvent)
{
    struct ListeningEntry : Brush
    {
        void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
        {
            // Compared by address: an entry has other attributes that send events as well, and
            // only this one counts.
            if (&cAttribute == &m_aStampConfiguration && eType == etValueChanged)
                ++m_iChanges;
        }
        int m_iChanges = 0;
    };
    ListeningEntry cEntry;
    cEntry.SetStampImage(true, QStringLiteral("dab.png"));
    EXPECT_TRUE(cEntry.m_aStampConfiguration.Value().m_bEnabled);
    EXPECT_EQ(cEntry.m_aStampConfiguration.Value().m_sFileName, "dab.png");
    // One event, although both the flag and the file name changed.
    EXPECT_EQ(cEntry.m_iChanges, 1);

    // An empty name keeps the image; the flag follows.
    cEntry.SetStampImage(false, QString());
    EXPECT_FALSE(cEntry.m_aStampConfiguration.Value().m_bEnabled);
    EXPECT_EQ(cEntry.m_aStampConfiguration.Value().m_sFileName, "dab.png");
    EXPECT_EQ(cEntry.m_iChanges, 2);
}

// Checks the eight preset curves point by point and that new entries take their falloff from the
// list.
TEST_F(BrushEntry, FalloffPresetsFollowTheTable)
{
    Brush::CreateFalloffPresets();
    const detail::FalloffCurveList &aPresets = detail::SharedFalloffCurves();
    ASSERT_EQ(aPresets.size(), 8u);
    // Eight curves of four control points, each given as x and y; the third coordinate is 0 for
    // all of them.
    const float aExpected[8][4][2] = {
        {{0, 1}, {0.12f, 0.422f}, {0.452f, 0}, {1, 0}},    {{0, 1}, {0.3f, 0.5f}, {0.6f, 0.2f}, {1, 0}},
        {{0, 1}, {0.5f, 1}, {0.506f, 0}, {1, 0}},          {{0, 1}, {0.503f, 1}, {0.741f, 0}, {1, 0}},
        {{0, 1}, {0.753f, 1}, {0.709f, 0}, {1, 0}},        {{0, 1}, {0.547f, 1}, {0.834f, 0.555f}, {1, 0}},
        {{0, 0.5f}, {0.508f, 0.492f}, {0.506f, 0}, {1, 0}}, {{0, 1}, {0.273f, 1}, {0.772f, 1}, {1, 1}},
    };
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(aPresets[i]->GetDegree(), 3) << i;
        // Stops the test if the number of points is wrong, since the loop below indexes four of
        // them.
        ASSERT_EQ(aPresets[i]->m_aCPs.ItemCount(), 4u) << i;
        for (uint32_t j = 0; j < 4; ++j)
            EXPECT_EQ(aPresets[i]->m_aCPs[j], Vector(aExpected[i][j][0], aExpected[i][j][1], 0.0f)) << i << " " << j;
    }
    // No `softbrush` switch: no legacy entries.
    EXPECT_TRUE(Brush::List().isEmpty());

    // A new entry copies the third preset, whatever it has become.
    aPresets[2]->AddCP(Vector(1, 0.5f, 0), -1);
    // Five points, because the entry copies the preset as it is in the list now, not the built-in
    // shape with four. The fixture clears the presets afterwards, so the extra point does not
    // reach other tests.
    EXPECT_EQ(Brush(QStringLiteral("Later")).Falloff().m_aCPs.ItemCount(), 5u);
}

// The run mode adds three entries. The first half of the test has one of them in the list already,
// the second half starts from an empty list.
TEST_F(BrushEntry, SoftBrushSwitchAddsTheLegacyEntriesOnce)
{
    MakeEntry(-1, QStringLiteral("Class brush"), 26);
    // Made with type 1, where the legacy entry of that name has type 7, so the type tells which of
    // the two is in the list.
    MakeEntry(-1, QStringLiteral("Scratch"));
    m_cApplication.SetModeOn(detail::RunMode::SoftBrush, true);
    Brush::CreateLegacyEntries();
    // The second call finds all ids present and must leave the list as it is.
    Brush::CreateLegacyEntries();
    // The new entries go to the front and push the existing ones back; "Scratch" keeps its place
    // at the end and is not added again.
    EXPECT_EQ(Ids(), QStringList({"Soft", "Soft B", "Class brush", "Scratch"}));

    const Brush *pSoft = Brush::ByName(QStringLiteral("Soft"));
    const Brush *pSoftB = Brush::ByName(QStringLiteral("Soft B"));
    for (const Brush *pEntry : {pSoft, pSoftB})
    {
        EXPECT_EQ(pEntry->m_iOperationType, 1);
        EXPECT_EQ(pEntry->m_sKind, "sculpting");
        EXPECT_EQ(pEntry->m_sDisplayCategory, "sculpting");
        EXPECT_EQ(pEntry->m_sHelp, "Standard pull/push brush");
        EXPECT_EQ(pEntry->m_iDirection, 1);
        EXPECT_EQ(pEntry->m_fSize, 25.0f);
        EXPECT_EQ(pEntry->m_iSizeBias, 0);
        EXPECT_TRUE(pEntry->m_bFlag);
        EXPECT_TRUE(pEntry->m_bStrengthEnabled);
        EXPECT_TRUE(pEntry->m_bNotAllLayers);
        EXPECT_FALSE(pEntry->m_bPatchesAtRelease);
    }
    // The two soft entries share everything checked in the loop and differ in strength and in
    // overlap prevention.
    EXPECT_EQ(pSoft->m_fStrength, 15.0f);
    EXPECT_FALSE(pSoft->m_bPreventOverlap);
    EXPECT_EQ(pSoftB->m_fStrength, 30.0f);
    EXPECT_EQ(pSoftB->m_fScreenStrength, 30.0f);
    EXPECT_TRUE(pSoftB->m_bPreventOverlap);

    // "Scratch" existed: it keeps its own settings.
    EXPECT_EQ(Brush::ByName(QStringLiteral("Scratch"))->m_iOperationType, 1);

    // Empties the list, so this time no "Scratch" is in the way and the legacy one is created with
    // its own settings.
    Reset();
    m_cApplication.SetModeOn(detail::RunMode::SoftBrush, true);
    Brush::CreateLegacyEntries();
    const Brush *pScratch = Brush::ByName(QStringLiteral("Scratch"));
    ASSERT_NE(pScratch, nullptr);
    EXPECT_EQ(pScratch->m_iOperationType, 7);
    EXPECT_EQ(pScratch->m_fStrength, 3.0f);
    EXPECT_FALSE(pScratch->m_bFlag);
    EXPECT_EQ(pScratch->m_iSizeBias, 0);
    EXPECT_EQ(pScratch->m_sHelp, "Same as soft brush, but its drawing speed independent");
}

// Each registered configuration becomes an entry that carries its texts, its brush class and its
// name.
TEST_F(BrushEntry, DefaultsComeFromTheRegisteredConfigurations)
{
    // The registry holds only this test's configurations meanwhile.
    std::vector<BrushConfiguration *> aRegistered;
    // The pointers are kept because the registry is emptied next; emptying it does not delete the
    // configurations, so they can be added again.
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
        aRegistered.push_back(BrushOperation::Configuration(i));
    BrushOperation::s_aConfigurations.SetItemCount(0);
    BrushConfiguration cSmear(BrushOperation::StaticClass(), 1, QStringLiteral("Smear"), QStringLiteral("Smear it"),
                              QStringLiteral("sculpting"), QStringLiteral("Sculpt Tools"), QStringLiteral("Smears the surface"));
    BrushConfiguration cPinch(BrushOperation::StaticClass(), 2, QStringLiteral("Pinch"), QStringLiteral("Pinch it"),
                              QStringLiteral("sculpting"), QStringLiteral("Sculpt Tools"), QStringLiteral("Pinches"));
    // "Smear" is offered twice, to see that the entry list refuses the repeated name.
    for (BrushConfiguration *pConfiguration : {&cSmear, &cPinch, &cSmear})
        BrushOperation::AddConfiguration(pConfiguration);
    // Stands at position 0 before the defaults are made. "Smear" is inserted at 0 and "Pinch" at
    // 1, so it ends up third.
    MakeEntry(-1, QStringLiteral("Legacy"));

    Brush::CreateDefaults();
    // The configurations above are local objects, so the registry must let go of them before the
    // test ends. The former ones are added back in their old order, which gives them their old
    // indexes, and before any check can fail.
    BrushOperation::s_aConfigurations.SetItemCount(0);
    for (BrushConfiguration *pConfiguration : aRegistered)
        BrushOperation::AddConfiguration(pConfiguration);

    // Each at its configuration's index; the repeated name adds nothing.
    EXPECT_EQ(Ids(), QStringList({"Smear", "Pinch", "Legacy"}));
    const Brush *pSmear = Brush::List()[0];
    EXPECT_EQ(pSmear->m_iOperationType, Brush::s_iClassBrushType);
    EXPECT_EQ(pSmear->m_sHelp, "Smears the surface");
    EXPECT_EQ(pSmear->m_sKind, "sculpting");
    // Taken from the configuration's shown category, while the kind above comes from its stored
    // one.
    EXPECT_EQ(pSmear->m_sDisplayCategory, "Sculpt Tools");
    EXPECT_EQ(pSmear->DisplayName(), "Smear it");
    EXPECT_EQ(pSmear->m_iDirection, 1);
    // Size 10 and strength 25 are the defaults for class brushes, in place of the 25 and 15 an
    // entry starts with.
    EXPECT_EQ(pSmear->m_fSize, 10.0f);
    EXPECT_EQ(pSmear->m_fScreenSize, 10.0f);
    EXPECT_EQ(pSmear->m_fStrength, 25.0f);
    EXPECT_TRUE(pSmear->m_bFlag);
    EXPECT_TRUE(pSmear->m_bStrengthEnabled);
    EXPECT_FALSE(pSmear->m_bNotAllLayers);
    EXPECT_FALSE(pSmear->m_bPatchesAtRelease);
    // The class and the configuration name lead from the entry back to the tool it stands for.
    EXPECT_EQ(pSmear->m_pBrushClass, BrushOperation::StaticClass());
    EXPECT_EQ(pSmear->m_sConfigurationName, "Smear");
    EXPECT_EQ(Brush::List()[1]->m_sConfigurationName, "Pinch");
}
