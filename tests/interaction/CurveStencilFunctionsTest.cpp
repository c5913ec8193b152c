// The curve commands and the curve, stencil and image plane drags, run through the dispatcher
// over a real 3D view and its camera; the curve steps are stored by a recording interface.
#include "FunctionBlockFixture.h"

#include "ClassDesc.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "Preferences.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "support/CurveServices.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

/// A mask editor as the dispatcher finds it: class "MaskEditor", with the two attributes the
/// drags set.
class TestMaskEditor : public virtual Node
{
public:
    static ClassDesc s_cMyClass;
    // Returns the descriptor below, which is what lets a search by class recognise the object as a
    // "MaskEditor".
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<TestMaskEditor>(iCount); }
    explicit TestMaskEditor(const QString &sName = QString()) : Node(sName, QString()) {}

    // The attributes attach to this node under the quoted names, so the names have to match those
    // the drags set.
    AttributeInstance<QString> m_sNavigation{this, QStringLiteral("Navigation")};
    AttributeInstance<QString> m_sCanvas{this, QStringLiteral("CanvasTransformation")};
};
ClassDesc TestMaskEditor::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "MaskEditor", "MaskEditor", &TestMaskEditor::CreateInstances,
                                     1000, 0);

class CurveStencilDrags : public test::FunctionBlockFixture
{
protected:
    /// One drag step: a press, a move by (dx, dy), a release.
    void Drag(const char *pName, float fDX, float fDY)
    {
        Run(FunctionEvent::Press, pName);
        EXPECT_FALSE(I().ShowsBrushCursor());
        // The cursor goes from the centre to the centre plus the offset before the Move event
        // runs, because that event reads the way travelled. The brush cursor is expected to be
        // hidden from the press until the release.
        MoveCursor(0.5f, 0.5f, 0.5f + fDX, 0.5f + fDY);
        Run(FunctionEvent::Move, pName);
        Run(FunctionEvent::Release, pName);
        EXPECT_TRUE(I().ShowsBrushCursor());
    }
    void ShowPicture(Stencil &cStencil, const char *pName)
    {
        // An opaque picture of one colour is enough, since the drags need only an image that loads
        // and makes the stencil visible.
        QImage cImage(4, 4, QImage::Format_ARGB32);
        cImage.fill(qRgb(20, 200, 40));
        const QString sFile = QDir(m_cFolder.path()).filePath(QString::fromLatin1(pName));
        // A failed ASSERT ends this helper but not the test that called it.
        ASSERT_TRUE(cImage.save(sFile, "PNG"));
        cStencil.SetImageFile(sFile, 1.0f, false, true);
        ASSERT_TRUE(cStencil.Visible());
    }
    // Returns an empty string while no message has been shown, so a comparison fails cleanly
    // instead of reading the back of an empty list.
    QString LastHUD() const { return m_cWidgets.m_aHUD.empty() ? QString() : m_cWidgets.m_aHUD.back().m_sHtml; }
    /// The preferences the commands read, with the rotation sensitivity put back afterwards.
    Preferences &Prefs() { return *Kernel()->Preferences(); }
    void SetRotateSensitivity(float fValue)
    {
        // Only the first call saves the value. A second call would otherwise save the test's own
        // setting and the destructor would put that back.
        if (!m_bSensitivitySaved)
            m_fSavedSensitivity = Prefs().stencilrotatesensitivity.Value();
        m_bSensitivitySaved = true;
        Prefs().stencilrotatesensitivity.SetValue(fValue, 0);
    }
    // Writes the preference only if a test changed it, because the saved value is meaningless
    // until then.
    ~CurveStencilDrags() override
    {
        if (m_bSensitivitySaved)
            Prefs().stencilrotatesensitivity.SetValue(m_fSavedSensitivity, 0);
    }

private:
    bool m_bSensitivitySaved = false;
    float m_fSavedSensitivity = 0.0f;
};

/// The curve commands with the steps they store recorded.
class CurveCommandBlocks : public CurveStencilDrags
{
protected:
    // Install returns the services that were in place; they are kept so that the destructor can
    // put them back.
    CurveCommandBlocks() { m_pPrevious = detail::InterfaceServices::Install(&m_cCurves); }
    ~CurveCommandBlocks() override
    {
        // The editor is released while the recording interface is still installed, and before the
        // interface goes away as a member of this fixture.
        m_cCurves.SetCurveEditor(nullptr);
        detail::InterfaceServices::Install(m_pPrevious);
    }
    NURBSCurve *Active() const { return detail::SceneServices::Current().ActiveCurve(); }
    /// The scene's curves, which it owns.
    std::vector<NURBSCurve *> Curves() const
    {
        std::vector<NURBSCurve *> aCurves;
        detail::SceneServices &cScene = detail::SceneServices::Current();
        for (int i = 0; i < cScene.CurveCount(); ++i)
            aCurves.push_back(cScene.Curve(i));
        // The pointers are borrowed from the scene, so the caller must not delete them.
        return aCurves;
    }

    test::CurveInterface m_cCurves;
    detail::InterfaceServices *m_pPrevious = nullptr;
};

TEST_F(CurveCommandBlocks, CreateStoresAnAddingStepAndDrawOnCurveAStrokeJoinedToIt)
{
    // With no curve yet the command only shows the hint, and no step is stored.
    Run(FunctionEvent::Press, "Draw on curve");
    EXPECT_EQ(LastHUD(), QStringLiteral("You must select a curve in the Object List<br>and press <b>Enter</b> before "
                                        "using Stroke On Curve."));
    EXPECT_TRUE(m_cCurves.m_aStores.empty());

    Run(FunctionEvent::Press, "Create NURBS curve");
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetDegree(), 2);
    ASSERT_EQ(m_cCurves.m_aStores.size(), 1u);
    // The new curve's step clears what was stored as other, is not chained to an earlier step and
    // is executed at once.
    EXPECT_TRUE(m_cCurves.m_aStores[0].m_bClearOther);
    EXPECT_FALSE(m_cCurves.m_aStores[0].m_bChained);
    EXPECT_TRUE(m_cCurves.m_aStores[0].m_bExecute);

    Run(FunctionEvent::Menu, "Draw on curve");
    ASSERT_EQ(m_cCurves.m_aStores.size(), 2u);
    EXPECT_FALSE(m_cCurves.m_aStores[1].m_bClearOther);
    // The stroke is chained to the step that created the curve and does not clear it, so the two
    // belong together.
    EXPECT_TRUE(m_cCurves.m_aStores[1].m_bChained);
    ASSERT_EQ(m_cCurves.m_aCurveOperations.size(), 2u);
    EXPECT_EQ(m_cCurves.m_aCurveOperations[1]->m_iKind, int(Operations::CurveOperation::StrokeAlongCurve));

    Run(FunctionEvent::Press, "Finish curve");
    EXPECT_FALSE(Active()->m_bEditing);
}

TEST_F(CurveCommandBlocks, DuplicateReadsACopyBackOffsetWithTheEditorAndLeavesNoScratchFile)
{
    Run(FunctionEvent::Press, "Duplicate curve"); // no curve: nothing
    EXPECT_TRUE(Curves().empty());

    Run(FunctionEvent::Press, "Create NURBS curve");
    NURBSCurve *pOriginal = Active();
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(50, 0, 0), Vector(50, 50, 0)})
        pOriginal->AddCP(cPoint, -1);
    // Different values with a negative one show that 10 is added on both axes: 5 becomes 15 and -3
    // becomes 7.
    pOriginal->m_aPosition[0] = 5.0f;
    pOriginal->m_aPosition[1] = -3.0f;
    const QString sTemp = Prefs().temppath.Value();
    ASSERT_FALSE(sTemp.isEmpty());
    // The names of the files are compared before and after the duplicate, so a scratch file left
    // in the folder would show up even among files that were already there.
    const QStringList aBefore = QDir(sTemp).entryList(QDir::Files);

    Run(FunctionEvent::Menu, "Duplicate curve");
    const std::vector<NURBSCurve *> aCurves = Curves();
    ASSERT_EQ(aCurves.size(), 2u);
    // Picks the copy by pointer, so the test does not rely on the order in which the scene lists
    // its curves.
    NURBSCurve *pCopy = aCurves[0] == pOriginal ? aCurves[1] : aCurves[0];
    ASSERT_NE(pCopy, pOriginal);
    EXPECT_EQ(pCopy->m_iCount, 3);
    EXPECT_FLOAT_EQ(pCopy->m_aPosition[0], 15.0f);
    EXPECT_FLOAT_EQ(pCopy->m_aPosition[1], 7.0f);
    ASSERT_NE(m_cCurves.CurveEditor(), nullptr);
    EXPECT_EQ(m_cCurves.CurveEditor()->Curve(), pCopy);
    EXPECT_EQ(QDir(sTemp).entryList(QDir::Files), aBefore);

    Run(FunctionEvent::Release, "Close curve"); // every kind closes
    EXPECT_TRUE(Active()->m_bClosed);
}

TEST_F(CurveCommandBlocks, CurveDragsMoveRotateAndScaleTheActiveCurve)
{
    // Without a curve each says so, "Curve scale 2" silently.
    const struct
    {
        const char *m_pName;
        const char *m_pText;
    } aMissing[] = {{"Curve move", "You must select a curve in the Object List<br>before you can move it."},
                    {"Curve rotate", "You must select a curve in the Object List<br>before you can rotate it."},
                    {"Curve scale", "You must select a curve in the Object List<br>before you can scale it."}};
    // These drags run before a curve exists, and each must replace the message of the one before
    // it with its own.
    for (const auto &c : aMissing)
    {
        Drag(c.m_pName, 0.01f, 0.0f);
        EXPECT_EQ(LastHUD(), QString::fromLatin1(c.m_pText));
    }
    // The number of messages is compared, since the last text alone could not tell silence from
    // the same message shown again.
    const size_t iShown = m_cWidgets.m_aHUD.size();
    Drag("Curve scale 2", 0.01f, 0.0f);
    EXPECT_EQ(m_cWidgets.m_aHUD.size(), iShown);

    Run(FunctionEvent::Press, "Create NURBS curve");
    NURBSCurve &cCurve = *Active();
    // The offsets are scaled by 1000 here: 0.01 becomes 10 along x and 0.02 becomes 20 along y.
    Drag("Curve move", 0.01f, 0.02f);
    EXPECT_NEAR(cCurve.m_aPosition[0], 10.0f, 1e-3f);
    EXPECT_NEAR(cCurve.m_aPosition[1], 20.0f, 1e-3f);

    SetRotateSensitivity(0.5f);
    Drag("Curve rotate", 0.1f, 0.1f);
    // The two offsets are added, multiplied by the sensitivity and divided by 10: 0.2 * 0.5 / 10 =
    // 0.01.
    EXPECT_NEAR(cCurve.m_fRotation, 0.2f * 0.5f / 10.0f, 1e-5f);

    // The scale is multiplied by 10 to the power of the summed offsets: 10^(0.05 + 0.05) is about
    // 1.2589.
    Drag("Curve scale", 0.05f, 0.05f);
    EXPECT_NEAR(cCurve.m_fScale, 1.2589f, 1e-3f);
    // The opposite drag multiplies by 10^-0.1, which cancels the step before and shows that both
    // commands share one rule.
    Drag("Curve scale 2", -0.05f, -0.05f);
    EXPECT_NEAR(cCurve.m_fScale, 1.0f, 1e-4f);
}

TEST_F(CurveStencilDrags, ShownStencilFollowsTheDrags)
{
    Stencil &cStencil = *Camera().Stencil();
    ShowPicture(cStencil, "stencil.png");
    SetRotateSensitivity(1.0f);
    // The start values are read after the picture is loaded, so that the comparisons hold whatever
    // loading set them to.
    const Vector cAt = cStencil.m_cTranslation.Value();
    const float fScale = cStencil.m_fScale.Value();
    const float fRotation = cStencil.m_fRotation.Value();

    // The view is two units wide and its y axis points the other way, so (0.01, 0.03) becomes
    // (0.02, -0.06). The depth must not change.
    Drag("Stencil move", 0.01f, 0.03f);
    EXPECT_NEAR(cStencil.m_cTranslation.Value().x, cAt.x + 0.02f, 1e-5f);
    EXPECT_NEAR(cStencil.m_cTranslation.Value().y, cAt.y - 0.06f, 1e-5f);
    EXPECT_FLOAT_EQ(cStencil.m_cTranslation.Value().z, cAt.z);

    Drag("Stencil rotate", 0.1f, 0.1f);
    // With a sensitivity of 1 the step is (0.1 + 0.1) / 10 = 0.02.
    EXPECT_NEAR(cStencil.m_fRotation.Value(), fRotation + 0.02f, 1e-5f);

    Drag("Stencil scale", 0.05f, 0.05f);
    EXPECT_NEAR(cStencil.m_fScale.Value(), fScale * std::pow(10.0f, 0.1f), 1e-4f);
    Drag("Stencil scale 2", -0.05f, -0.05f);
    EXPECT_NEAR(cStencil.m_fScale.Value(), fScale, 1e-4f);
}

TEST_F(CurveStencilDrags, HiddenStencilSteersTheMaskEditorsCanvas)
{
    // The drags go to the mask editor only while the stencil is hidden, so this condition is
    // checked before anything else.
    ASSERT_FALSE(Camera().Stencil()->Visible());
    TestMaskEditor cEditor(QStringLiteral("Mask Editor"));
    // A second editor of the same class, to show that the drags steer one editor and leave the
    // other alone.
    TestMaskEditor cOther(QStringLiteral("Another editor"));
    SetRotateSensitivity(1.0f);

    // The text holds rotation, scale, x and y. Moving by 0.01 gives 0.02 and -0.02, rotating gives
    // 0.5 / 10 = 0.05, and scaling gives 10^1 = 10 or 10^0 = 1. The strings are compared exactly,
    // so the form of the numbers counts too: an untouched scale reads "1.0", a computed one "1".
    const struct
    {
        const char *m_pName;
        float m_fDX, m_fDY;
        const char *m_pNavigation;
    } aCases[] = {{"Stencil move", 0.01f, 0.01f, "0.0;1.0;0.02;-0.02"},
                  {"Stencil rotate", 0.25f, 0.25f, "0.05;1.0;0.0;0.0"},
                  {"Stencil scale", 0.5f, 0.5f, "0.0;10;0.0;0.0"},
                  {"Stencil scale 2", 0.0f, 0.0f, "0.0;1;0.0;0.0"}};
    for (const auto &c : aCases)
    {
        // Emptied before each drag, so that "true" must come from this drag and not from the one
        // before.
        cEditor.m_sCanvas.SetValue(QString(), 0);
        Drag(c.m_pName, c.m_fDX, c.m_fDY);
        EXPECT_EQ(cEditor.m_sNavigation.Value(), QString::fromLatin1(c.m_pNavigation)) << c.m_pName;
        EXPECT_EQ(cEditor.m_sCanvas.Value(), QStringLiteral("true")) << c.m_pName;
    }
    EXPECT_TRUE(cOther.m_sNavigation.Value().isEmpty());
}

TEST_F(CurveStencilDrags, ImagePlaneMovesWithTheViewAndItsDepthStaysInFront)
{
    ImagePlane &cPlane = *Camera().ImagePlane();
    // Hidden, the plane does not move.
    const Vector cStart = cPlane.m_cTranslation.Value();
    // This offset is much larger than the one used later, so a move that slipped through would be
    // plain to see.
    Drag("Image plane move", 0.1f, 0.1f);
    EXPECT_EQ(cPlane.m_cTranslation.Value(), cStart);

    ShowPicture(cPlane, "plane.png");
    Drag("Image plane move", 0.01f, 0.03f);
    // Without a 2D zoom, rotation or pan the change is the cursor's: (2 dx, −2 dy).
    EXPECT_NEAR(cPlane.m_cTranslation.Value().x, cStart.x + 0.02f, 1e-5f);
    EXPECT_NEAR(cPlane.m_cTranslation.Value().y, cStart.y - 0.06f, 1e-5f);

    const float fScale = cPlane.m_fScale.Value();
    Drag("Image plane scale", 0.05f, 0.05f);
    // The same power rule as for the stencil: 10^(0.05 + 0.05) times the old scale.
    EXPECT_NEAR(cPlane.m_fScale.Value(), fScale * std::pow(10.0f, 0.1f), 1e-4f);

    // The depth step grows with the distance from the camera to its aim, so it is measured here
    // and not written as a fixed number.
    const float fDistance = (Camera().Position() - Camera().m_cAim.Value()).Length();
    // Starting at 1 leaves room for the backward drag to reach the limit.
    cPlane.m_fDepth.SetValue(1.0f, 0);
    Drag("Image plane zoom", 0.01f, 0.0f);
    EXPECT_NEAR(cPlane.m_fDepth.Value(), 1.0f + fDistance * 0.01f * Camera().DollySensitivity(), 1e-3f);
    Drag("Image plane zoom", -0.5f, -0.4f);
    // The long backward drag stops at exactly 0, so the depth does not turn negative. An exact
    // comparison fits because this is a limit and not a computed value.
    EXPECT_EQ(cPlane.m_fDepth.Value(), 0.0f);
}

} // namespace
