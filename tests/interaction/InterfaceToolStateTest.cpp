/*
 * Checks that each question put to the controller about its current tool is answered from the
 * right place: the brush record, the active operation, or a neutral default when there is no tool.
 * The fixture gives the records values that differ from the operation's, so a wrong source shows
 * up as a wrong number. Tests pick a tool by index through UseTool, and the same index selects the
 * expected column in the query table. Sizes and mirror modes are also written through the
 * controller and then read back from the record, the shared size, the operation or the
 * preferences.
 */
#include "InterfaceFixture.h"

#include "Kernel.h"
#include "MirrorConfiguration.h"
#include "brush/Brush.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A controller whose cursor snapping the test switches.
class SnappingInterface : public GUI::Interface
{
public:
    bool IsSnappingToCurve() const override { return m_bSnapping; }
    bool m_bSnapping = false;
};

class InterfaceToolState : public ControllerEnvironment
{
protected:
    // Both class-less brushes get identical settings, so a missing plug-in class can be expected
    // to answer exactly like a built-in brush, apart from its name.
    InterfaceToolState()
    {
        m_pInterface = std::make_unique<SnappingInterface>();
        m_cMissingClass.m_iOperationType = Brush::s_iClassBrushType;
        for (Brush *pBrush : {&m_cBuiltIn, &m_cMissingClass})
        {
            // With the shared size on, SetBrushSize would write Brush::s_fGlobalSize and leave
            // m_fSize alone, so each brush starts with its own size.
            pBrush->m_bSharedSize = false;
            pBrush->m_fSize = 12.0f;
            pBrush->m_fStrength = 34.0f;
            pBrush->m_iSizeBias = 25;
            pBrush->m_iStrengthBias = 5;
            pBrush->m_bPatchesAtRelease = true;
            pBrush->m_bInverted = true;
            pBrush->m_bCurvedStroke = true;
            pBrush->m_bLazyMouse = true;
            pBrush->m_bPressureControlsSize = false;
            pBrush->m_bOrientToSurface = true;
            pBrush->m_bStampOption = true;
        }
    }

    // The cast holds because the constructor put a SnappingInterface into m_pInterface; a test
    // that replaced the controller with a plain one would break it.
    SnappingInterface &I() { return static_cast<SnappingInterface &>(*m_pInterface); }

    /// Makes the tool current: 0 the built-in brush, 1 the plug-in brush with its operation,
    /// 2 the plug-in brush whose class is missing, 3 nothing.
    void UseTool(int iTool)
    {
        // The old operation goes first, so tools 0, 2 and 3 are left without one and their answers
        // cannot come from the previous tool.
        I().SetBrushOperation(nullptr);
        I().SetCurrentBrush(iTool == 0 ? &m_cBuiltIn : iTool == 1 ? &m_cPlugin : iTool == 2 ? &m_cMissingClass : nullptr);
        if (iTool == 1)
        {
            // The controller takes ownership: it destroys the operation when another one, or null,
            // replaces it.
            I().SetBrushOperation(new FakeBrushOperation());
        }
    }

    Brush m_cBuiltIn{QStringLiteral("Clay"), QStringLiteral("Clay"), 1};
    Brush m_cPlugin{QStringLiteral("Plugged"), QStringLiteral("Plugged"), Brush::s_iClassBrushType};
    // UseTool never creates an operation for this brush, which is how a plug-in that is not loaded
    // looks to the controller.
    Brush m_cMissingClass{QStringLiteral("Gone"), QStringLiteral("Gone"), Brush::s_iClassBrushType};
};

} // namespace

TEST_F(InterfaceToolState, EveryQueryAsksTheRecordOrTheOperation)
{
    struct Row
    {
        const char *m_pQuery;
        std::function<QVariant(GUI::Interface &)> m_fAsk;
        // The index is UseTool's argument, so the order of the columns must follow the order of
        // the tools there.
        QVariant m_aAnswers[4]; ///< built-in, plug-in with operation, class missing, no tool
    };
    // The third column repeats the first except for the name, because without an operation the
    // record answers. BrushSize, for example, is 12 from either record, 42 from the operation and
    // 0 with no tool.
    const Row aRows[] = {
        {"BrushSize", [](GUI::Interface &i) { return QVariant(i.BrushSize()); }, {12.0f, 42.0f, 12.0f, 0.0f}},
        {"BrushStrength", [](GUI::Interface &i) { return QVariant(i.BrushStrength()); }, {34.0f, 0.75f, 34.0f, 0.0f}},
        {"BrushSizeBias", [](GUI::Interface &i) { return QVariant(i.BrushSizeBias()); }, {25.0f, 0.3f, 25.0f, 0.0f}},
        {"BrushStrengthBias", [](GUI::Interface &i) { return QVariant(i.BrushStrengthBias()); }, {5.0f, 0.4f, 5.0f, 0.0f}},
        {"BrushName", [](GUI::Interface &i) { return QVariant(i.BrushName()); }, {"Clay", "Fake tool", "Gone", QString()}},
        {"IsScreenSpace", [](GUI::Interface &i) { return QVariant(i.IsScreenSpace()); }, {false, true, false, false}},
        {"PatchesAtRelease", [](GUI::Interface &i) { return QVariant(i.PatchesAtRelease()); }, {true, true, true, false}},
        {"IsInverted", [](GUI::Interface &i) { return QVariant(i.IsInverted()); }, {true, true, true, false}},
        {"StrokeSmoothingDistance", [](GUI::Interface &i) { return QVariant(i.StrokeSmoothingDistance()); },
         {0.0625f, 0.5f, 0.0625f, 0.0f}},
        {"UsesStrokeSmoothing", [](GUI::Interface &i) { return QVariant(i.UsesStrokeSmoothing()); }, {true, true, true, false}},
        {"UsesSteadyStroke", [](GUI::Interface &i) { return QVariant(i.UsesSteadyStroke()); }, {true, true, true, false}},
        {"SteadyStrokeDistance", [](GUI::Interface &i) { return QVariant(i.SteadyStrokeDistance()); },
         {0.02f, 0.6f, 0.02f, 0.0f}},
        {"UsesFalloffBasedOnFacingAngle", [](GUI::Interface &i) { return QVariant(i.UsesFalloffBasedOnFacingAngle()); },
         {false, true, false, false}},
        {"UsesStampRandomize", [](GUI::Interface &i) { return QVariant(i.UsesStampRandomize()); }, {false, true, false, false}},
        {"PressureControlsBrushSize", [](GUI::Interface &i) { return QVariant(i.PressureControlsBrushSize()); },
         {false, false, false, false}},
        {"PressureControlsBrushStrength", [](GUI::Interface &i) { return QVariant(i.PressureControlsBrushStrength()); },
         {true, false, true, false}},
        {"IsOrientedToSurface", [](GUI::Interface &i) { return QVariant(i.IsOrientedToSurface()); }, {true, true, true, false}},
        {"StampWidthLocked", [](GUI::Interface &i) { return QVariant(i.StampWidthLocked()); }, {true, true, true, false}},
        {"StampConfig", [](GUI::Interface &i) { return QVariant(i.StampConfig().m_bThirdFlag); }, {false, true, false, false}},
        {"CanLockLayer", [](GUI::Interface &i) { return QVariant(i.CanLockLayer()); }, {false, true, false, false}},
    };
    for (int iTool = 0; iTool < 4; ++iTool)
    {
        UseTool(iTool);
        if (iTool == 1)
        {
            // The operation's stamp configuration locks its width.
            StampConfiguration cStamp = I().ActiveBrushOperation()->StampConfig();
            cStamp.m_bThirdFlag = true;
            I().ActiveBrushOperation()->SetStampConfig(cStamp);
        }
        // A plug-in brush without its class counts as built-in too; having no brush at all does
        // not.
        EXPECT_EQ(I().IsBuiltInBrush(), iTool == 0 || iTool == 2) << iTool;
        for (const Row &cRow : aRows)
        {
            const QVariant vAnswer = cRow.m_fAsk(I());
            // Floats are compared with a tolerance of a few units in the last place; names and
            // flags must match exactly.
            if (vAnswer.typeId() == QMetaType::Float)
                EXPECT_FLOAT_EQ(vAnswer.toFloat(), cRow.m_aAnswers[iTool].toFloat()) << cRow.m_pQuery << " tool " << iTool;
            else
                EXPECT_EQ(vAnswer, cRow.m_aAnswers[iTool]) << cRow.m_pQuery << " tool " << iTool;
        }
        // Snapping to a curve turns stroke smoothing off whatever the tool says.
        I().m_bSnapping = true;
        // For tools 0 to 2 the table has just seen true here, so only the snapping can have turned
        // the answer to false.
        EXPECT_FALSE(I().UsesStrokeSmoothing()) << iTool;
        // Left on, it would make the UsesStrokeSmoothing row fail for the next tool.
        I().m_bSnapping = false;
    }
}

TEST_F(InterfaceToolState, SizesGoWhereTheToolKeepsThem)
{
    UseTool(0);
    // Written straight into the record, past the setter, so the limit at 0 is shown to apply on
    // reading.
    m_cBuiltIn.m_fSize = -5.0f;
    EXPECT_EQ(I().BrushSize(), 0.0f) << "never below 0";
    I().SetBrushSize(20.0f);
    EXPECT_EQ(m_cBuiltIn.m_fSize, 20.0f);

    // The global size is static and outlives this test, so it is saved here and put back below.
    const float fShared = Brush::s_fGlobalSize;
    m_cBuiltIn.m_bSharedSize = true;
    I().SetBrushSize(33.0f);
    EXPECT_EQ(Brush::s_fGlobalSize, 33.0f) << "a brush that uses the global size sets the shared one";
    // Still the 20 set before: the shared size replaces the brush's own size without overwriting
    // it.
    EXPECT_EQ(m_cBuiltIn.m_fSize, 20.0f);
    Brush::s_fGlobalSize = fShared;

    UseTool(1);
    I().SetBrushSize(7.0f);
    EXPECT_EQ(I().BrushSize(), 7.0f);
    EXPECT_EQ(static_cast<FakeBrushOperation *>(I().ActiveBrushOperation())->m_fSize, 7.0f);

    UseTool(3);
    I().SetBrushSize(9.0f); // no tool: nothing to set, nothing dereferenced
    EXPECT_EQ(I().BrushSize(), 0.0f);
}

TEST_F(InterfaceToolState, ReplacingTheOperationStoresItsConfigurationFirst)
{
    auto *pFirst = new FakeBrushOperation();
    I().SetBrushOperation(pFirst);
    // Nothing was active before, so there is no configuration to store and no event.
    EXPECT_TRUE(FakeBrushOperation::Events().isEmpty());
    I().SetBrushOperation(new FakeBrushOperation());
    // The configuration lives in the outgoing operation, so storing has to come before its
    // destruction.
    EXPECT_EQ(FakeBrushOperation::Events(), QStringList({"active", "store", "destroyed"}));
    // The list is shared and keeps growing; without this the next comparison would see six
    // entries.
    FakeBrushOperation::Events().clear();
    I().SetBrushOperation(nullptr);
    EXPECT_EQ(FakeBrushOperation::Events(), QStringList({"active", "store", "destroyed"}));
    EXPECT_EQ(I().ActiveBrushOperation(), nullptr);
}

TEST_F(InterfaceToolState, MirrorModesWriteThePreferencesAndReadBack)
{
    struct Row
    {
        int m_iMode;
        bool m_bLocal;
        int m_iPlanes;
        Vector m_cNormal;
    };
    // Modes 1 to 3 are the x, y and z normals, 4 to 6 the same normals with the local flag, and 0
    // and 7 both write a zero normal and differ only in the plane count, 0 or -1.
    const Row aRows[] = {
        {0, false, 0, {0, 0, 0}},  {1, false, 1, {1, 0, 0}}, {2, false, 1, {0, 1, 0}}, {3, false, 1, {0, 0, 1}},
        {4, true, 1, {1, 0, 0}},   {5, true, 1, {0, 1, 0}},  {6, true, 1, {0, 0, 1}},  {7, false, -1, {0, 0, 0}},
    };
    for (int iTool : {0, 1})
    {
        UseTool(iTool);
        for (const Row &cRow : aRows)
        {
            I().SetMirrorMode(cRow.m_iMode);
            EXPECT_EQ(m_pPreferences->mirrorlocal.Value(), cRow.m_bLocal) << cRow.m_iMode;
            EXPECT_EQ(m_pPreferences->mirrorplanes.Value(), cRow.m_iPlanes) << cRow.m_iMode;
            ASSERT_GE(m_pPreferences->m_aMirrorNormals.ItemCount(), 1u);
            EXPECT_EQ(m_pPreferences->m_aMirrorNormals[0], cRow.m_cNormal) << cRow.m_iMode;
            // Both branches answer the mode: the preferences, or the operation's configuration.
            EXPECT_EQ(I().MirrorMode(), cRow.m_iMode) << "tool " << iTool;
            if (iTool == 1)
            {
                EXPECT_EQ(I().ActiveBrushOperation()->MirrorConfig().MirrorMode(), cRow.m_iMode);
            }
        }
    }
}

TEST_F(InterfaceToolState, MirrorModeIsDerivedFromThePreferences)
{
    UseTool(0);
    struct Row
    {
        int m_iPlanes;
        Vector m_cNormal;
        bool m_bLocal;
        int m_iMode;
    };
    // The plane count decides first: 0 gives mode 0 and -1 gives mode 7, whatever the normal and
    // the local flag say. With one plane the normal picks the axis and need not have unit length,
    // so (0, 2, 0) is mode 2; (-1, 1, 0) counts as x. The local flag adds 3, turning z from mode 3
    // into 6.
    const Row aRows[] = {
        {0, {1, 0, 0}, true, 0}, {-1, {1, 0, 0}, true, 7}, {1, {0, 0, 1}, false, 3},
        {1, {0, 0, 1}, true, 6}, {1, {0, 2, 0}, false, 2}, {1, {-1, 1, 0}, false, 1},
    };
    for (const Row &cRow : aRows)
    {
        m_pPreferences->mirrorplanes.SetValue(cRow.m_iPlanes, 0);
        m_pPreferences->mirrorlocal.SetValue(cRow.m_bLocal, 0);
        m_pPreferences->m_aMirrorNormals[0] = cRow.m_cNormal;
        EXPECT_EQ(I().MirrorMode(), cRow.m_iMode) << cRow.m_iPlanes << " " << cRow.m_bLocal;
    }
    // The preferences still hold the last row, which tool 0 read as mode 1, so a 0 here comes from
    // the tool and not from them.
    UseTool(2);
    EXPECT_EQ(I().MirrorMode(), 0) << "a plug-in brush without its operation has no mirror mode";
    UseTool(3);
    EXPECT_EQ(I().MirrorMode(), 0);
}

TEST_F(InterfaceToolState, AModeOutsideTheTableChangesNothing)
{
    UseTool(1);
    // Mode 2 leaves one plane and the normal (0, 1, 0), so a stray write by a rejected mode would
    // be visible.
    I().SetMirrorMode(2);
    // The table covers 0 to 7; -1 and 8 are its nearest neighbours outside.
    for (int iMode : {-1, 8, 100})
    {
        I().SetMirrorMode(iMode);
        EXPECT_EQ(m_pPreferences->mirrorplanes.Value(), 1) << iMode;
        EXPECT_EQ(m_pPreferences->m_aMirrorNormals[0], Vector(0, 1, 0)) << iMode;
        EXPECT_EQ(I().MirrorMode(), 2) << iMode;
    }
}
