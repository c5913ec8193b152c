// The switches of the current tool's options, run through the dispatcher on a real 3D view:
// a built-in brush entry keeps its own options, a plug-in tool's operation keeps them itself.
#include "FunctionBlockFixture.h"

#include "Color.h"
#include "Image.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "render/Stencil.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

/// A plug-in tool whose option switches hold what they were set to, with a paint colour.
class OptionOperation : public test::FakeBrushOperation
{
public:
    bool UsesSteadyStroke() const override { return m_bSteady; }
    void SetSteadyStroke(bool bOn, float fDistance) override
    {
        m_bSteady = bOn;
        m_fSteadyDistance = fDistance;
    }
    bool UsesFalloffBasedOnFacingAngle() const override { return m_bFacing; }
    void SetFalloffBasedOnFacingAngle(bool bOn) override { m_bFacing = bOn; }
    bool UsesStampRandomize() const override { return m_bRandom; }
    void SetStampRandomize(bool bOn) override { m_bRandom = bOn; }
    // Kept as plain numbers in call order, so a test can check both how often the operation was
    // told and of which mask.
    void OnMaskChanged(MaskType eType) override { m_aMaskChanges.push_back(int(eType)); }

    bool m_bSteady = false;
    float m_fSteadyDistance = -1.0f;
    bool m_bFacing = false;
    bool m_bRandom = false;
    std::vector<int> m_aMaskChanges;
    // The one paint colour in these tests. With a built-in entry current the colour chooser finds
    // none and shows a message instead.
    AttributeInstance<Color> m_cPaint{this, QStringLiteral("paintcolor")};
};

/// The controller with an overlay stamp the test owns.
class StampedInterface : public GUI::Interface
{
public:
    ::Stamp *StampEntry() const override { return m_pStamp; }
    ::Stamp *m_pStamp = nullptr;
};

// Fixture that replaces the base's interface with a StampedInterface and starts with the built-in
// entry current. UseOperation moves a test over to the plug-in tool, so the same function can be
// checked against both places where an option may be kept.
class BrushOptions : public test::FunctionBlockFixture
{
protected:
    BrushOptions()
    {
        if (!m_pInterface)
            return;
        // The old interface is destroyed before the new one is built. Assigning straight away
        // would build the second while the first still lived, and the old destructor would run
        // after the new constructor.
        m_pInterface.reset();
        m_pInterface = std::make_unique<StampedInterface>();
        I().SetCurrentBrush(&m_cBrush);
    }
    /// A plug-in tool entry with its operation current.
    OptionOperation &UseOperation()
    {
        auto *pOperation = new OptionOperation();
        // Set before the entry becomes current, so that the interface meets it as a plug-in tool
        // from the start.
        m_cToolEntry.m_iOperationType = Brush::s_iClassBrushType;
        I().SetCurrentBrush(&m_cToolEntry);
        I().SetBrushOperation(pOperation);
        return *pOperation;
    }
    // The answer to a query is left on the interface as a name and a state. Checking the name
    // first makes sure that the state is not one left by a different function.
    bool Query(const char *pName)
    {
        Run(FunctionEvent::Query, pName);
        EXPECT_EQ(I().QueriedName(), QString::fromLatin1(pName));
        return I().QueriedState().toBool();
    }
    // The empty case is handled apart because back() on an empty vector is undefined.
    QString LastHUD() const { return m_cWidgets.m_aHUD.empty() ? QString() : m_cWidgets.m_aHUD.back().m_sHtml; }

    Brush m_cBrush{QStringLiteral("Draw")};
    Brush m_cToolEntry{QStringLiteral("Fake tool")};
};

TEST_F(BrushOptions, StencilVisibilityFlipsAShownPictureAndAnswersItsState)
{
    Stencil &cStencil = *Camera().Stencil();
    // Without a picture the key does nothing.
    Run(FunctionEvent::Press, "Toggle stencil visibility");
    EXPECT_FALSE(cStencil.Visible());
    // Even without a picture the query is answered, with false; the helper would fail on a missing
    // name.
    EXPECT_FALSE(Query("Toggle stencil visibility"));

    QImage cImage(4, 4, QImage::Format_ARGB32);
    cImage.fill(qRgb(200, 40, 20));
    const QString sFile = QDir(m_cFolder.path()).filePath(QStringLiteral("stencil.png"));
    ASSERT_TRUE(cImage.save(sFile, "PNG"));
    cStencil.SetImageFile(sFile, 1.0f, false, true);
    ASSERT_TRUE(cStencil.Visible());
    // Made current after the picture is loaded, so the recorded mask changes come from the toggles
    // below and not from the loading.
    OptionOperation &cOperation = UseOperation();

    Run(FunctionEvent::Press, "Toggle stencil visibility");
    EXPECT_FALSE(cStencil.Visible());
    // The stored attribute has to follow the flag, so it is checked apart from Visible().
    EXPECT_FALSE(cStencil.AttributeByName(QStringLiteral("State"))->AsString() == QLatin1String("true"));
    EXPECT_FALSE(Query("Toggle stencil visibility"));
    Run(FunctionEvent::Release, "Toggle stencil visibility"); // only a press or a menu run acts
    EXPECT_FALSE(cStencil.Visible());
    Run(FunctionEvent::Menu, "Toggle stencil visibility");
    EXPECT_TRUE(cStencil.Visible());
    EXPECT_TRUE(Query("Toggle stencil visibility"));
    // The tool's operation heard of both changes of its stencil mask.
    EXPECT_EQ(cOperation.m_aMaskChanges, (std::vector<int>{1, 1}));
}

TEST_F(BrushOptions, BuiltInEntryKeepsSteadyStrokeAndHasNoFacingOrRandomSwitch)
{
    Run(FunctionEvent::Press, "Toggle steady stroke");
    EXPECT_TRUE(m_cBrush.m_bLazyMouse);
    EXPECT_TRUE(Query("Toggle steady stroke"));
    // A second function that flips the same flag of a built-in entry: the press above turned it
    // on, this turns it off.
    Run(FunctionEvent::Menu, "Set Steady Stoke");
    EXPECT_FALSE(m_cBrush.m_bLazyMouse);

    for (const char *pName : {"Toggle falloff", "Toggle randomize"})
    {
        // A press changes nothing here, yet the query is still answered, with false.
        Run(FunctionEvent::Press, pName);
        EXPECT_FALSE(Query(pName)) << pName;
    }
}

TEST_F(BrushOptions, PluginToolKeepsItsOwnSwitchesButSetSteadyStokeFlipsTheEntry)
{
    OptionOperation &cOperation = UseOperation();
    Run(FunctionEvent::Press, "Toggle steady stroke");
    EXPECT_TRUE(cOperation.m_bSteady);
    // With a plug-in tool the switch goes to the operation, and the entry's own flag must stay as
    // it was.
    EXPECT_FALSE(m_cToolEntry.m_bLazyMouse);
    EXPECT_TRUE(Query("Toggle steady stroke"));

    // Unlike the toggle above, this function flips the entry's flag even while a plug-in tool is
    // current. The operation's flag stays on from before, so the two are independent.
    Run(FunctionEvent::Press, "Set Steady Stoke");
    EXPECT_TRUE(m_cToolEntry.m_bLazyMouse);
    EXPECT_TRUE(cOperation.m_bSteady);

    Run(FunctionEvent::Press, "Toggle falloff");
    Run(FunctionEvent::Menu, "Toggle randomize");
    EXPECT_TRUE(cOperation.m_bFacing);
    EXPECT_TRUE(cOperation.m_bRandom);
    EXPECT_TRUE(Query("Toggle falloff"));
    // If the release flipped the switch as well, the menu run below would turn it on instead of
    // off.
    Run(FunctionEvent::Release, "Toggle falloff");
    EXPECT_TRUE(cOperation.m_bFacing);
    Run(FunctionEvent::Menu, "Toggle falloff");
    EXPECT_FALSE(Query("Toggle falloff"));
}

TEST_F(BrushOptions, StampSwitchNeedsAStampWithAPicture)
{
    // No stamp: nothing for any kind, not even an answer.
    Run(FunctionEvent::Press, "Toggle stamp");
    // Sent directly, since the Query helper expects a name in the answer and without a stamp there
    // is none.
    Run(FunctionEvent::Query, "Toggle stamp");
    EXPECT_TRUE(I().QueriedName().isEmpty());

    ::Stamp cStamp;
    // The cast holds because the fixture's constructor put a StampedInterface in place.
    static_cast<StampedInterface &>(I()).m_pStamp = &cStamp;
    Run(FunctionEvent::Press, "Toggle stamp"); // no picture yet
    EXPECT_FALSE(cStamp.m_bInUse);
    // A stamp without a picture does answer, with false, unlike the case with no stamp at all.
    EXPECT_FALSE(Query("Toggle stamp"));

    // A failed cast leaves a null picture, which the assertion below catches before the switch is
    // tried.
    cStamp.m_pImage.reset(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    ASSERT_NE(cStamp.StampImage(), nullptr);
    Run(FunctionEvent::Press, "Toggle stamp");
    EXPECT_TRUE(cStamp.m_bInUse);
    // The switch has to reach both the overlay stamp and the current brush's own configuration.
    EXPECT_TRUE(m_cBrush.m_aStampConfiguration.Value().m_bEnabled);
    EXPECT_TRUE(Query("Toggle stamp"));

    // The stamp is still on from the built-in entry, so the next flip turns it off and records
    // that in the operation's configuration.
    OptionOperation &cOperation = UseOperation();
    Run(FunctionEvent::Menu, "Toggle stamp");
    EXPECT_FALSE(cStamp.m_bInUse);
    EXPECT_FALSE(cOperation.StampConfig().m_bEnabled);
    // The stamp is a local that dies before the fixture does, so the interface must not keep its
    // address.
    static_cast<StampedInterface &>(I()).m_pStamp = nullptr;
}

TEST_F(BrushOptions, ColorChooserEditsThePaintColourOrSaysThereIsNone)
{
    Run(FunctionEvent::Press, "Open Color Chooser Dialog");
    EXPECT_EQ(LastHUD(), QStringLiteral("The currently selected brush does not use color."));

    // Hiding the picker writes its settings.
    QTemporaryDir cSettingsFolder;
    // The path applies to settings objects created after this call, so it is set before the
    // chooser opens.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cSettingsFolder.path());
    OptionOperation &cOperation = UseOperation();
    // Blue at the start and red later differ in two channels, so the checks at the end see both a
    // rise and a fall.
    cOperation.m_cPaint.SetValue(Color(0.0f, 0.0f, 1.0f, 1.0f), 0);
    Run(FunctionEvent::Menu, "Open Color Chooser Dialog");
    QorvtColorPicker *pPicker = I().ColorPicker();
    ASSERT_NE(pPicker, nullptr);
    EXPECT_TRUE(pPicker->isVisible());
    EXPECT_EQ(pPicker->initialColorValue().toQColor(), QColor(0, 0, 255));
    // The picker's settled colour reaches the attribute.
    emit pPicker->colorChanged(QorvtColor(1.f, 0.f, 0.f, 1.f));
    // Hidden here, while the temporary settings folder still exists to be written to.
    pPicker->hide();
    EXPECT_FLOAT_EQ(cOperation.m_cPaint.Value().r, 1.0f);
    EXPECT_FLOAT_EQ(cOperation.m_cPaint.Value().b, 0.0f);
}

TEST_F(BrushOptions, MirrorKeysToggleTheirModeAndShowTheMirrorState)
{
    // The steps run in order, and a step starts from the mode the last one left. Mirror X goes
    // from 0 to 4 and back to 0, Mirror Y replaces 4 by 5 directly, and the second Mirror off
    // starts from 0 and stays there.
    const struct
    {
        const char *m_pName;
        int m_iMode;
    } aSteps[] = {{"Mirror X", 4}, {"Mirror X", 0}, {"Mirror X", 4}, {"Mirror Y", 5},
                  {"Mirror Z", 6}, {"Mirror tangent", 7}, {"Mirror off", 0}, {"Mirror off", 0}};
    for (const auto &cStep : aSteps)
    {
        const size_t iShown = m_cWidgets.m_aHUD.size();
        Run(FunctionEvent::Press, cStep.m_pName);
        EXPECT_EQ(I().MirrorMode(), cStep.m_iMode) << cStep.m_pName;
        // The count must grow even for the last step, where the mode does not change.
        EXPECT_GT(m_cWidgets.m_aHUD.size(), iShown) << cStep.m_pName;
    }
    // The mode is 0 by now, so a release that toggled would show up as 4.
    Run(FunctionEvent::Release, "Mirror X");
    EXPECT_EQ(I().MirrorMode(), 0);
}

} // namespace
