/*
 * Checks the camera interface and its implementation apart from projection and storage: defaults,
 * placement, redraw requests, picking, copying, destruction and comparison. The base class is
 * tried through BareCamera, which overrides nothing; copying is watched by SetterRecordingCamera
 * and picking by RecordingPicker, whose record is static and so shared by the tests. Some cases
 * also touch process-wide state, such as the chosen picker class, the test mode, the class
 * template and the working directory, so a new case must restore what it changes or allow for what
 * ran before it.
 */
#include "CameraTestSupport.h"
#include "Kernel.h"
#include "ScreenSpacePicker.h"
#include "Template.h"
#include "objectmodel/LoadTimeObjects.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/ImagePlane.h"
#include "objectmodel/KernelState.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace kalvex;
using kalvex::test::ExpectNear;
using kalvex::test::PlacedCamera;
using kalvex::test::ViewPresence;

namespace {

/// A camera class that supplies none of the interface.
class BareCamera : public kalvex::Camera
{
};

/// Records the interface setters that CopyFrom calls, in order.
class SetterRecordingCamera : public XCamera
{
public:
    // CopyFrom reaches these through virtual dispatch. Each one notes its name and then calls the
    // XCamera version, so the copy really takes place and its values can be checked as well as its
    // order.
    void SetNear(float f) override { Note("near", [&] { XCamera::SetNear(f); }); }
    void SetFar(float f) override { Note("far", [&] { XCamera::SetFar(f); }); }
    void SetFOV(float f) override { Note("fov", [&] { XCamera::SetFOV(f); }); }
    void SetAspectRatio(float f) override { Note("aspect", [&] { XCamera::SetAspectRatio(f); }); }
    void SetOrthographic(bool b) override { Note("ortho", [&] { XCamera::SetOrthographic(b); }); }
    void SetAngle2D(float f) override { Note("angle", [&] { XCamera::SetAngle2D(f); }); }
    void SetPosition2D(const Vector &c) override { Note("pan", [&] { XCamera::SetPosition2D(c); }); }
    void SetScale2D(float f) override { Note("zoom", [&] { XCamera::SetScale2D(f); }); }
    void SetAim(const Vector &c) override { Note("aim", [&] { XCamera::SetAim(c); }); }

    std::vector<std::string> m_aCalls;

private:
    void Note(const char *pName, const std::function<void()> &fCall)
    {
        m_aCalls.emplace_back(pName);
        fCall();
    }
};

/// A screen-space picker that records what it is asked and hits nothing.
class RecordingPicker : public ScreenSpacePicker
{
    KALVEX_DECLARE_CLASS(RecordingPicker)

public:
    RecordingPicker() { ++s_iInstances; }
    void SetFramebufferSize(unsigned iWidth, unsigned iHeight) override
    {
        s_aCalls.push_back("size " + std::to_string(iWidth) + "x" + std::to_string(iHeight));
    }
    // Returns true without touching the point. The tests rely on this, because the reference they
    // hand in is only the cast address of another object.
    bool Pick(const Camera *pCamera, float fX, float fY, SurfacePoint &) override
    {
        s_aCalls.push_back("pick " + std::to_string(fX) + " " + std::to_string(fY));
        s_pCamera = pCamera;
        return true;
    }

    // Static because the tests never get hold of the instance that the camera makes. The values
    // outlive a test, so a case that counts has to reset them first.
    static inline int s_iInstances = 0;
    static inline std::vector<std::string> s_aCalls;
    static inline const Camera *s_pCamera = nullptr;
};

int NodeCount()
{
    // Walks the node list from its head. Comparing the count before and after an action shows
    // whether nodes were left behind or made needlessly.
    int iCount = 0;
    for (const Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        ++iCount;
    return iCount;
}

} // namespace

// Built during static initialisation, so the class is known before the tests run and
// ChooseScreenSpacePickerClass can settle on it as a class derived from ScreenSpacePicker.
ClassDesc RecordingPicker::s_cMyClass(ScreenSpacePicker::StaticClass(), ScreenSpacePicker::StaticClass(),
                                      QStringLiteral("RecordingPicker"), QStringLiteral("RecordingPicker"),
                                      &RecordingPicker::CreateInstances, 0, 0);

TEST(Camera, EveryOperationOfTheBaseRaisesTheNotOverriddenError)
{
    BareCamera cBare;
    Camera &c = cBare;
    const Vector v;
    SurfacePoint *pPoint = nullptr;
    // Each call is wrapped because it is expected to raise an error, and the first one would
    // otherwise end the test. The text is also part of the expected error, kalvex::Camera:: plus
    // the entry, so it must match the method's spelling.
    const std::pair<const char *, std::function<void()>> aSlots[] = {
        {"Forward", [&] { c.Forward(); }},
        {"Up", [&] { c.Up(); }},
        {"Right", [&] { c.Right(); }},
        {"Yaw", [&] { c.Yaw(); }},
        {"Pitch", [&] { c.Pitch(); }},
        {"Roll", [&] { c.Roll(); }},
        {"Position", [&] { c.Position(); }},
        {"SetYawPitchRoll", [&] { c.SetYawPitchRoll(v); }},
        {"AddYawPitchRoll", [&] { c.AddYawPitchRoll(v); }},
        {"SetForwardUpRight", [&] { c.SetForwardUpRight(v, v, v); }},
        {"SetTarget", [&] { c.SetTarget(v, v); }},
        {"SetPosition", [&] { c.SetPosition(v); }},
        {"MoveForward", [&] { c.MoveForward(1.0f); }},
        {"MoveUp", [&] { c.MoveUp(1.0f); }},
        {"MoveRight", [&] { c.MoveRight(1.0f); }},
        {"MoveBackward", [&] { c.MoveBackward(1.0f); }},
        {"MoveDown", [&] { c.MoveDown(1.0f); }},
        {"MoveLeft", [&] { c.MoveLeft(1.0f); }},
        {"Project", [&] { c.Project(v); }},
        {"UnProject", [&] { c.UnProject(v); }},
        {"Matrix", [&] { c.Matrix(false); }},
        {"FOV", [&] { c.FOV(); }},
        {"Near", [&] { c.Near(); }},
        {"Far", [&] { c.Far(); }},
        {"AspectRatio", [&] { c.AspectRatio(); }},
        {"SetFOV", [&] { c.SetFOV(1.0f); }},
        {"SetNear", [&] { c.SetNear(1.0f); }},
        {"SetFar", [&] { c.SetFar(1.0f); }},
        {"SetAspectRatio", [&] { c.SetAspectRatio(1.0f); }},
        {"Scale2D", [&] { c.Scale2D(); }},
        {"Angle2D", [&] { c.Angle2D(); }},
        {"Position2D", [&] { c.Position2D(); }},
        {"SetScale2D", [&] { c.SetScale2D(1.0f); }},
        {"SetAngle2D", [&] { c.SetAngle2D(1.0f); }},
        {"SetPosition2D", [&] { c.SetPosition2D(v); }},
        {"CopyFrom", [&] { c.CopyFrom(c); }},
        {"IsEqualTo", [&] { c.IsEqualTo(c); }},
        {"Pick", [&] { c.Pick(0.0f, 0.0f, *pPoint); }},
        {"Aim", [&] { c.Aim(); }},
        {"SetAim", [&] { c.SetAim(v); }},
        {"Orthographic", [&] { c.Orthographic(); }},
        {"SetOrthographic", [&] { c.SetOrthographic(true); }},
    };
    // Pins the size of the table, so a row lost in an edit is noticed. A method added to the
    // interface needs a row and a higher number here.
    ASSERT_EQ(std::size(aSlots), 42u);
    for (const auto &cSlot : aSlots)
        test::ExpectNotOverridden(cSlot.second, QStringLiteral("kalvex::Camera::") + QLatin1String(cSlot.first),
                                  QStringLiteral("Camera"));
}

TEST(XCamera, ANewCameraHasItsDefaults)
{
    test::ServiceFixture cServices;
    XCamera cCamera;
    EXPECT_EQ(cCamera.Name(), QStringLiteral("Camera"));
    EXPECT_EQ(cCamera.RuntimeClass()->Name(), QStringLiteral("XCamera"));
    EXPECT_TRUE(cCamera.IsKindOf(Camera::StaticClass()));

    const std::pair<const char *, float> aFloats[] = {
        {"fov", 0.488f}, {"near", 1.0f}, {"far", 10000.0f}, {"2dscale", 1.0f}, {"2dangle", 0.0f},
        {"2dxpos", 0.0f}, {"2dypos", 0.0f}, {"aspect", 1.0f},
    };
    const float aActual[] = {cCamera.FOV(), cCamera.Near(), cCamera.Far(), cCamera.Scale2D(), cCamera.Angle2D(),
                             cCamera.Position2D().x, cCamera.Position2D().y, cCamera.AspectRatio()};
    for (size_t i = 0; i < std::size(aFloats); ++i)
        EXPECT_EQ(aActual[i], aFloats[i].second) << aFloats[i].first;
    EXPECT_FALSE(cCamera.Orthographic());
    EXPECT_EQ(cCamera.Aim(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cCamera.m_cRotationCenter.Value(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(cCamera.m_bLockPan.Value() || cCamera.m_bLockRotate.Value() || cCamera.m_bLockZoom.Value());
    for (const Attribute *pHidden : {static_cast<const Attribute *>(&cCamera.m_cAim),
                                     static_cast<const Attribute *>(&cCamera.m_cRotationCenter),
                                     static_cast<const Attribute *>(&cCamera.m_eShutdown)})
        EXPECT_FALSE(pHidden->Visible()) << pHidden->ID().toStdString();
    EXPECT_TRUE(cCamera.m_fFOV.Visible());
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_TRUE(cCamera.m_cResetOptions.Value(i)) << "reset option " << i;
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(cCamera.m_c2DResetOptions.Value(i)) << "2D reset option " << i;

    EXPECT_EQ(cCamera.RedrawRegion(), ScreenRect(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(cCamera.IsRedrawPending());
    EXPECT_FALSE(cCamera.IsRedrawRepeated());
    EXPECT_EQ(cCamera.ReservedTriple(), Vector(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(cCamera.ReferenceOrientation(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(cCamera.ViewMatrix().IsIdentity());
    EXPECT_TRUE(cCamera.ProjectionMatrix().IsIdentity());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cCamera.Viewport()[i], 0);
    EXPECT_EQ(cCamera.ViewToTargetScaleX(), 1.0f);
    EXPECT_EQ(cCamera.ViewToTargetScaleY(), 1.0f);
    // One stencil, then one image plane, as child nodes.
    ASSERT_NE(cCamera.Stencil(), nullptr);
    ASSERT_NE(cCamera.ImagePlane(), nullptr);
    EXPECT_EQ(static_cast<TreeNode *>(cCamera.Stencil()), cCamera.FirstChild());
    EXPECT_EQ(static_cast<TreeNode *>(cCamera.ImagePlane()), cCamera.FirstChild()->NextSibling());

    // The attributes in the order they are made (the attribute editor shows them so).
    const QStringList aOrder = {"ortho",   "fov",     "near",     "far",      "2dscale",        "2dangle",
                                "2dxpos",  "2dypos",  "2dresetop", "2dreset", "lockpan",        "lockrotate",
                                "lockzoom", "aim",    "rotationcenter", "resetop", "reset", "shutdown"};
    QStringList aMade;
    // The attribute list need not run in the order of making, so the outer loop goes by index and
    // thereby sorts. Attributes whose ID is not in aOrder are skipped; a listed one with an index
    // of 64 or more would be missing from aMade and fail the comparison.
    for (int iIndex = 0; iIndex < 64; ++iIndex)
        for (const Attribute *p = cCamera.FirstAttribute(); p; p = p->Next())
            if (p->Index() == iIndex && aOrder.contains(p->ID()))
                aMade << p->ID();
    EXPECT_EQ(aMade, aOrder);
}

TEST(XCamera, AViewWithARenderTargetGivesTheViewToTargetScale)
{
    // Must exist before the camera, because the constructor takes the scale: 300 / 600 = 0.5 and
    // 200 / 100 = 2.
    ViewPresence cView(QSize(300, 200), QSize(600, 100));
    XCamera cCamera;
    EXPECT_FLOAT_EQ(cCamera.ViewToTargetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(cCamera.ViewToTargetScaleY(), 2.0f);
}

TEST(XCamera, AClassTemplateCannotChangeTheLensDefaults)
{
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(cFolder.path());
    QDir().mkdir(QStringLiteral("Templates"));
    {
        // The block closes the file, and so flushes it, before a camera is made from the template.
        QFile cFile(QStringLiteral("Templates/XCamera.xml"));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write("<node><attribute id=\"fov\" value=\"0.9\"/><attribute id=\"near\" value=\"5\"/>"
                    "<attribute id=\"far\" value=\"50\"/><attribute id=\"2dscale\" value=\"1.5\"/></node>");
    }
    // The template belongs to the class and outlives each camera. It is cleared here so that
    // nothing from earlier stands in for the new file, and again at the end so that a 2D scale of
    // 1.5 does not reach other tests.
    XCamera::StaticClass()->ClassTemplate()->Clear();
    Template::SetFolderSettled(true);
    {
        XCamera cCamera;
        // This is the control: without it, the three lens checks would also pass if the file had
        // never been read.
        EXPECT_FLOAT_EQ(cCamera.Scale2D(), 1.5f) << "the template applies";
        EXPECT_FLOAT_EQ(cCamera.FOV(), 0.488f);
        EXPECT_FLOAT_EQ(cCamera.Near(), 1.0f);
        EXPECT_FLOAT_EQ(cCamera.Far(), 10000.0f);
    }
    Template::SetFolderSettled(false);
    XCamera::StaticClass()->ClassTemplate()->Clear();
    // Done before cFolder goes out of scope, since its destructor removes the folder.
    QDir::setCurrent(sPrevious);
}

TEST(XCamera, AnglesAreReadWrappedIntoOneTurn)
{
    PlacedCamera cCamera;
    // One angle below zero, one more than two turns up, one of exactly one turn. −0.5 + 2π gives
    // 5.7831855 and 13 − 4π about 0.4336; the full turn stays 6.2831855 and is not folded to 0, so
    // the range includes its upper end.
    cCamera->SetYawPitchRoll(Vector(-0.5f, 13.0f, 6.2831855f));
    EXPECT_FLOAT_EQ(cCamera->Yaw(), 5.7831855f);
    EXPECT_FLOAT_EQ(cCamera->Pitch(), 13.0f - 6.2831855f - 6.2831855f);
    EXPECT_FLOAT_EQ(cCamera->Roll(), 6.2831855f);
    // Reading does not change what is stored: the transformation still holds −0.5 rad.
    EXPECT_FLOAT_EQ(cCamera->Yaw(), 5.7831855f);
    // The transformation keeps degrees: about −28.65, not the 331.35 that the wrapped yaw would
    // give.
    EXPECT_NEAR(cCamera.m_pTransformation->Rotation().x, -0.5f * 57.29578f, 1e-3f);
}

TEST(XCamera, ForwardUpRightAreNormalisedIntoTheRowsAsGiven)
{
    PlacedCamera cCamera;
    // Not orthogonal on purpose: up leans towards forward, and stays so.
    cCamera->SetForwardUpRight(Vector(0.0f, 0.0f, 2.0f), Vector(0.0f, 1.0f, 1.0f), Vector(3.0f, 0.0f, 0.0f));
    // The length of (0, 1, 1) is √2, so each of its two components becomes 1 / √2 ≈ 0.7071. Up ·
    // forward is then 0.7071 as well, not the 0 that an orthogonalising step would leave.
    const float h = std::sqrt(0.5f);
    ExpectNear(cCamera->Right(), Vector(1.0f, 0.0f, 0.0f), 1e-6f);
    ExpectNear(cCamera->Up(), Vector(0.0f, h, h), 1e-6f);
    ExpectNear(cCamera->Forward(), Vector(0.0f, 0.0f, 1.0f), 1e-6f);
}

TEST(XCamera, DegenerateDirectionsKeepTheOrientation)
{
    PlacedCamera cCamera(Vector(0.0f, 0.0f, 500.0f));
    // An orientation away from the identity, so that a fallback to the identity would show as a
    // change.
    cCamera->SetYawPitchRoll(Vector(0.1f, 0.2f, 0.3f));
    const Vector cForward = cCamera->Forward();
    const Vector cUp = cCamera->Up();
    // None of these inputs defines an orientation: the target minus the position is zero, up is
    // parallel to the view line so that their cross product is zero, or a vector has no direction
    // at all.
    const std::pair<const char *, std::function<void()>> aCases[] = {
        {"target at the camera", [&] { cCamera->SetTarget(Vector(0.0f, 0.0f, 500.0f), Vector(0.0f, 1.0f, 0.0f)); }},
        {"up along the view", [&] { cCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f)); }},
        {"zero up", [&] { cCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f)); }},
        {"zero forward",
         [&] { cCamera->SetForwardUpRight(Vector(), Vector(0.0f, 1.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f)); }},
        {"NaN right",
         [&] {
             // One bad vector rejects all three: forward and up are usable here, yet neither may
             // be stored.
             cCamera->SetForwardUpRight(Vector(0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f),
                                        Vector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
         }},
    };
    for (const auto &cCase : aCases)
    {
        cCase.second();
        // Compared exactly, because the old orientation must be left alone and not computed again.
        EXPECT_EQ(cCamera->Forward(), cForward) << cCase.first;
        EXPECT_EQ(cCamera->Up(), cUp) << cCase.first;
    }
}

TEST(XCamera, WithoutATransformationTheCameraStandsStillInTheIdentityFrame)
{
    XCamera cCamera;
    // There is no transformation to hold a placement, so these calls must return without a lasting
    // effect. The getters then answer with fixed values: the unit axes, the origin and a yaw of 0.
    cCamera.SetYawPitchRoll(Vector(1.0f, 1.0f, 1.0f));
    cCamera.AddYawPitchRoll(Vector(1.0f, 1.0f, 1.0f));
    cCamera.SetTarget(Vector(5.0f, 5.0f, 5.0f), Vector(0.0f, 1.0f, 0.0f));
    cCamera.SetPosition(Vector(1.0f, 2.0f, 3.0f));
    cCamera.MoveForward(10.0f);
    cCamera.MoveUp(10.0f);
    cCamera.MoveLeft(10.0f);
    cCamera.m_eReset.Trigger();
    EXPECT_EQ(cCamera.Forward(), Vector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cCamera.Up(), Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(cCamera.Right(), Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cCamera.Position(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cCamera.Yaw(), 0.0f);
    EXPECT_EQ(cCamera.Aim(), Vector(0.0f, 0.0f, 0.0f));
}

TEST(XCamera, SettersAreQuietWhileAttributeEditsRedraw)
{
    test::ServiceFixture cServices;
    XCamera cCamera;
    const unsigned iVersion = cCamera.Version();
    cCamera.SetFOV(0.3f);
    cCamera.SetNear(2.0f);
    cCamera.SetFar(20.0f);
    cCamera.SetScale2D(1.5f);
    cCamera.SetAngle2D(0.5f);
    cCamera.SetPosition2D(Vector(0.1f, 0.2f, 0.0f));
    cCamera.SetAim(Vector(1.0f, 2.0f, 3.0f));
    cCamera.SetOrthographic(true);
    EXPECT_EQ(cCamera.Version(), iVersion);
    EXPECT_FALSE(cCamera.IsRedrawPending());

    // Flags of 0, in contrast to Attribute::tfSilent, let the change be announced. Each value
    // differs from the one set above, for example near goes from 2 to 3, so every edit is a real
    // change and must raise the version by exactly one.
    const std::pair<const char *, std::function<void()>> aEdits[] = {
        {"ortho", [&] { cCamera.m_bOrtho.SetValue(false, 0); }},
        {"fov", [&] { cCamera.m_fFOV.SetValue(0.4f, 0); }},
        {"near", [&] { cCamera.m_fNear.SetValue(3.0f, 0); }},
        {"far", [&] { cCamera.m_fFar.SetValue(30.0f, 0); }},
        {"2dscale", [&] { cCamera.m_f2DScale.SetValue(1.2f, 0); }},
        {"2dangle", [&] { cCamera.m_f2DAngle.SetValue(0.2f, 0); }},
        {"2dxpos", [&] { cCamera.m_f2DXPos.SetValue(0.3f, 0); }},
        {"2dypos", [&] { cCamera.m_f2DYPos.SetValue(0.4f, 0); }},
    };
    for (const auto &cEdit : aEdits)
    {
        const unsigned iBefore = cCamera.Version();
        cEdit.second();
        EXPECT_EQ(cCamera.Version(), iBefore + 1) << cEdit.first;
        EXPECT_TRUE(cCamera.IsRedrawPending()) << cEdit.first;
        EXPECT_FALSE(cCamera.IsRedrawRepeated()) << cEdit.first << ": one request";
        EXPECT_EQ(cCamera.RedrawRegion(), ScreenRect(0.0f, 0.0f, 1.0f, 1.0f)) << cEdit.first;
        // Clears the request, so that the next pass and the check after the loop do not see the
        // one left by the edit before.
        cCamera.EndRedrawFrame();
    }
    // Other attributes are only stored.
    cCamera.m_bLockPan.SetValue(true, 0);
    cCamera.m_cAim.SetValue(Vector(4.0f, 5.0f, 6.0f), 0);
    EXPECT_FALSE(cCamera.IsRedrawPending());
}

TEST(XCamera, InfoShowsTheLens)
{
    XCamera cCamera;
    // Fov and far show two decimals, near shows four: 0.488 becomes 0.49, and further down
    // 0.123456 becomes 0.1235. The orthographic flag is printed as 0 or 1.
    EXPECT_EQ(cCamera.Info(), QStringLiteral("FOV: 0.49\tNear: 1.0000\tFar: 10000.00\tOrtho: 0"));
    cCamera.SetOrthographic(true);
    cCamera.SetNear(0.123456f);
    EXPECT_EQ(cCamera.Info(), QStringLiteral("FOV: 0.49\tNear: 0.1235\tFar: 10000.00\tOrtho: 1"));
}

TEST(XCamera, TheShutdownGateLogsOncePerCameraInTestModeOnly)
{
    XCamera cFirst;
    XCamera cSecond;
    {
        test::LogCapture cLog;
        detail::s_eCameraShutdown.Trigger();
        EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Test event")));
    }
    detail::SetTestMode(true);
    test::LogCapture cLog;
    // One trigger of the shared event reaches both living cameras, hence the two lines expected
    // below.
    detail::s_eCameraShutdown.Trigger();
    // Test mode is global and would otherwise stay on for the tests that follow.
    detail::SetTestMode(false);
    EXPECT_EQ(cLog.Text(), QStringLiteral("Test event: shutdown\nTest event: shutdown\n"));
}

TEST(XCamera, PickGoesThroughOnePickerOfTheChosenClass)
{
    test::ServiceFixture cServices;
    PlacedCamera cCamera;
    SurfacePoint *pPoint = reinterpret_cast<SurfacePoint *>(&cCamera); // only passed through
    // The choice of a class outlasts a test, so this part runs only if no earlier one has made it.
    if (!detail::ScreenSpacePickerClass())
    {
        const int iNodes = NodeCount();
        EXPECT_FALSE(cCamera->Pick(1.0f, 2.0f, *pPoint));
        EXPECT_EQ(NodeCount(), iNodes) << "no picker is made without a class";
    }
    ASSERT_EQ(detail::ChooseScreenSpacePickerClass(), RecordingPicker::StaticClass());
    RecordingPicker::s_iInstances = 0;
    RecordingPicker::s_aCalls.clear();
    {
        // The view's size becomes the picker's framebuffer size. Once the view is gone, the next
        // pick passes 0 × 0 and still goes through.
        ViewPresence cView(QSize(640, 480));
        EXPECT_TRUE(cCamera->Pick(10.5f, 20.25f, *pPoint));
    }
    EXPECT_TRUE(cCamera->Pick(3.0f, 4.0f, *pPoint));
    // Two picks but one instance: the camera keeps the picker it made and sends it the size again
    // before each pick.
    EXPECT_EQ(RecordingPicker::s_iInstances, 1);
    EXPECT_EQ(RecordingPicker::s_pCamera, cCamera.m_pCamera);
    EXPECT_EQ(RecordingPicker::s_aCalls, (std::vector<std::string>{"size 640x480", "pick 10.500000 20.250000",
                                                                    "size 0x0", "pick 3.000000 4.000000"}));
}

TEST(XCamera, CopyFromTakesPlacementLensAndViewInOrder)
{
    test::ServiceFixture cServices;
    PlacedCamera cSource(Vector(10.0f, 20.0f, 30.0f), Vector(1.0f, 2.0f, 3.0f));
    cSource->SetNear(2.0f);
    cSource->SetFar(300.0f);
    cSource->SetFOV(0.7f);
    cSource->SetAspectRatio(1.5f);
    cSource->SetOrthographic(true);
    cSource->SetAngle2D(0.25f);
    cSource->SetPosition2D(Vector(0.1f, -0.2f, 0.0f));
    cSource->SetScale2D(1.75f);
    cSource->m_cRotationCenter.SetValue(Vector(7.0f, 7.0f, 7.0f), Attribute::tfSilent);
    cSource->m_bLockZoom.SetValue(true, Attribute::tfSilent);

    // The target needs a transformation to put the copied placement in; without one, SetPosition
    // has no effect.
    auto *pTransformation = new XTransformation();
    auto *pTarget = new SetterRecordingCamera();
    pTransformation->AddChild(pTarget, false);
    pTarget->CopyFrom(*cSource.m_pCamera);
    EXPECT_EQ(pTarget->m_aCalls, (std::vector<std::string>{"near", "far", "fov", "aspect", "ortho", "angle", "pan",
                                                          "zoom", "aim"}));
    ExpectNear(pTarget->Position(), Vector(10.0f, 20.0f, 30.0f), 1e-5f);
    ExpectNear(pTarget->Forward(), cSource->Forward(), 1e-6f);
    EXPECT_EQ(pTarget->Near(), 2.0f);
    EXPECT_EQ(pTarget->Far(), 300.0f);
    EXPECT_EQ(pTarget->FOV(), 0.7f);
    EXPECT_EQ(pTarget->AspectRatio(), 1.5f);
    EXPECT_TRUE(pTarget->Orthographic());
    EXPECT_EQ(pTarget->Angle2D(), 0.25f);
    EXPECT_EQ(pTarget->Position2D(), Vector(0.1f, -0.2f, 0.0f));
    EXPECT_EQ(pTarget->Scale2D(), 1.75f);
    EXPECT_EQ(pTarget->Aim(), Vector(1.0f, 2.0f, 3.0f));
    // Not copied: the rotation centre and the locks.
    EXPECT_EQ(pTarget->m_cRotationCenter.Value(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pTarget->m_bLockZoom.Value());

    // A camera of another class is no source.
    pTarget->m_aCalls.clear();
    // A BareCamera raises an error on every interface call, so CopyFrom must recognise the foreign
    // class before it reads anything from it; neither an error nor a setter call may result.
    BareCamera cForeign;
    pTarget->CopyFrom(cForeign);
    EXPECT_TRUE(pTarget->m_aCalls.empty());
    ExpectNear(pTarget->Position(), Vector(10.0f, 20.0f, 30.0f), 1e-5f);
    delete pTransformation;
}

TEST(XCamera, AGoingCameraLetsGoOfItsPickerDialogsAndLayerLists)
{
    test::ServiceFixture cServices;
    if (!detail::ScreenSpacePickerClass())
        detail::ChooseScreenSpacePickerClass();
    // Counted after the class choice and before the camera, so that whatever the camera makes has
    // to be gone again by the end.
    const int iNodes = NodeCount();
    auto *pCamera = new XCamera();
    SurfacePoint *pPoint = reinterpret_cast<SurfacePoint *>(pCamera); // only passed through
    // This pick makes the camera create its picker; without it, the node count could not show that
    // the destructor frees one.
    pCamera->Pick(0.0f, 0.0f, *pPoint);
    // Saved before the deletion; afterwards the pointers serve only as addresses to compare and
    // are not followed.
    Node *pAsNode = pCamera;
    Node *pImagePlane = pCamera->ImagePlane();
    delete pCamera;
    // The camera first, then its image plane child.
    EXPECT_EQ(cServices.m_cDialogs.m_aRemovedTargets, (std::vector<Node *>{pAsNode, pImagePlane}));
    // One rebuild for the whole deletion, not one per node.
    EXPECT_EQ(cServices.m_cLayerPanels.m_iRebuilds, 1);
    // The camera, its screen layer container, its picker and its children with their parts.
    EXPECT_EQ(NodeCount(), iNodes);
}

TEST(XCamera, EqualOrientationsAreEqualWhereverTheCamerasStand)
{
    // The first two look at the origin along the same line from different distances, so their axes
    // match; the third looks along x.
    PlacedCamera cNear(Vector(0.0f, 0.0f, 500.0f));
    PlacedCamera cFar(Vector(0.0f, 0.0f, 900.0f));
    PlacedCamera cAside(Vector(500.0f, 0.0f, 0.0f));
    EXPECT_TRUE(cNear->IsEqualTo(*cFar.m_pCamera));
    EXPECT_FALSE(cNear->IsEqualTo(*cAside.m_pCamera));
    // NaN does not equal itself, so the comparison has to go through the components and may not
    // take a shortcut when both sides are the same object.
    cFar.m_pTransformation->SetRotation(Vector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    EXPECT_FALSE(cFar->IsEqualTo(*cFar.m_pCamera)) << "a NaN component is unequal even to itself";
}
