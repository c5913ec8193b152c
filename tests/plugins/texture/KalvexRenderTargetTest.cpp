/*
 * Checks render targets, made through the kernel, against a real OpenGL context: attaching
 * textures, nested activation, drawing one texture into another, multisampling and refused calls.
 * The helpers at the top make the objects, take a snapshot of the bound framebuffer with its
 * viewport, and read single texels back. Each test first requires the shared hidden view, which
 * makes its context current, and then compares OpenGL's own state with what the target reports.
 * All tests share that one context and the static activation stack, so a test has to pair Activate
 * with Restore and put back state such as the clear colour.
 */
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"

#include "texture/KalvexRenderTarget.h"
#include "texture/RenderBuffer.h"

#include "Kernel.h"
#include "Texture.h"

#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace kalvex;

namespace {

template <class T>
std::unique_ptr<T> Make()
{
    // The request names the abstract class and the kernel picks the concrete one: asking for
    // RenderTarget gives a KalvexRenderTarget, as the first test asserts. The caller owns the
    // result.
    return std::unique_ptr<T>(dynamic_cast<T *>(Kernel()->CreateClassInstance(T::StaticClass())));
}

// Always four channels. The tests pass format 0 for 8-bit colour and 6 for 24-bit depth.
std::unique_ptr<Texture> MakeTexture(unsigned iWidth, unsigned iHeight, int iFormat)
{
    auto pTexture = Make<Texture>();
    pTexture->Create(iWidth, iHeight, 4, static_cast<enum Image::Format>(iFormat));
    return pTexture;
}

// Framebuffer and viewport are kept together because Activate changes both and Restore must bring
// both back. The defaulted comparison covers the two members, so one EXPECT_EQ proves a full
// restore.
struct Binding
{
    GLint m_iFramebuffer = 0;
    std::array<GLint, 4> m_aViewport{};
    bool operator==(const Binding &) const = default;
};

// Goes through ViewGL, not SharedView, because it is also called inside a paint, where making the
// context current would change the very binding it reads.
Binding CurrentBinding()
{
    Binding cBinding;
    test::ViewGL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &cBinding.m_iFramebuffer);
    test::ViewGL().glGetIntegerv(GL_VIEWPORT, cBinding.m_aViewport.data());
    return cBinding;
}

// The colour of texel (x, y) of an 8-bit RGBA texture.
std::array<int, 4> TexelOf(Texture &cTexture, int x, int y)
{
    // glGetTexImage returns the whole level, so the buffer holds the full texture even though one
    // texel is wanted.
    std::vector<unsigned char> aTexels(size_t(cTexture.Width()) * cTexture.Height() * 4);
    // The read below takes whatever is bound to GL_TEXTURE_2D, so it relies on Activate binding
    // this texture there.
    cTexture.Activate();
    test::ViewGL().glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
    // Rows follow each other without padding, four bytes a texel. Texel (3, 3) of a 16 wide
    // texture starts at byte (3 × 16 + 3) × 4 = 204.
    const size_t i = (size_t(y) * cTexture.Width() + size_t(x)) * 4;
    return {aTexels[i], aTexels[i + 1], aTexels[i + 2], aTexels[i + 3]};
}

} // namespace

// The first attachment gives the target its size, and an empty slot answers null.
TEST(KalvexRenderTarget, ColourAndDepthAttachmentsMakeACompleteTarget)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTarget = Make<RenderTarget>();
    ASSERT_NE(dynamic_cast<KalvexRenderTarget *>(pTarget.get()), nullptr);
    EXPECT_EQ(pTarget->RuntimeClass()->DisplayName(), QStringLiteral("Default Render Target Implementation"));
    auto pColour = MakeTexture(32, 16, 0);
    auto pDepth = MakeTexture(32, 16, 6);
    EXPECT_TRUE(pTarget->Attach(pColour.get(), RenderTarget::slColor0));
    EXPECT_TRUE(pTarget->Attach(pDepth.get(), RenderTarget::slDepth));
    EXPECT_EQ(pTarget->Width(), 32u);
    EXPECT_EQ(pTarget->Height(), 16u);
    EXPECT_EQ(pTarget->Texture(RenderTarget::slDepth), pDepth.get());
    EXPECT_EQ(pTarget->Texture(RenderTarget::slColor1), nullptr);

    // Another size in another slot keeps the target's size (OpenGL 4.5 draws into the
    // common part, so the framebuffer stays complete there).
    auto pSmall = MakeTexture(8, 8, 0);
    pTarget->Attach(pSmall.get(), RenderTarget::slColor1);
    EXPECT_EQ(pTarget->Width(), 32u);
    EXPECT_EQ(pTarget->Height(), 16u);
    pTarget->Detach(RenderTarget::slColor1);
    EXPECT_EQ(pTarget->Texture(RenderTarget::slColor1), nullptr);
    // glGetError holds an error until it is asked for, so this one call covers the OpenGL calls of
    // the whole test, and would also show an error left behind by an earlier one.
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

// Two targets are activated one inside the other during a widget paint. The outermost binding is
// then the widget's own framebuffer, not 0, so Restore must return to what was bound before and
// can't simply bind 0.
TEST(KalvexRenderTarget, ActivationsNestInsideAPaintAndRestoreTheWidgetsFramebuffer)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pA = Make<RenderTarget>();
    auto pB = Make<RenderTarget>();
    auto pTextureA = MakeTexture(16, 16, 0);
    auto pTextureB = MakeTexture(8, 4, 0);
    pA->Attach(pTextureA.get(), RenderTarget::slColor0);
    pB->Attach(pTextureB.get(), RenderTarget::slColor0);
    Binding cWidget, cInsideA, cInsideB, cAfterB, cAfterA;
    GLuint iWidgetFramebuffer = 0;
    // The bindings are only recorded during the paint and compared afterwards, since Paint makes
    // the context current again once the call is done.
    test::SharedView()->Paint([&] {
        iWidgetFramebuffer = test::SharedView()->defaultFramebufferObject();
        cWidget = CurrentBinding();
        pA->Activate();
        cInsideA = CurrentBinding();
        // Cleared while A is active and before B is, so the red must end up in A's texture, which
        // is read at the end.
        test::ViewGL().glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        test::ViewGL().glClear(GL_COLOR_BUFFER_BIT);
        pB->Activate();
        cInsideB = CurrentBinding();
        pB->Restore();
        cAfterB = CurrentBinding();
        pA->Restore();
        cAfterA = CurrentBinding();
        // The clear colour belongs to the context, which later tests share, so it goes back to
        // OpenGL's default.
        test::ViewGL().glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    });
    EXPECT_EQ(GLuint(cWidget.m_iFramebuffer), iWidgetFramebuffer);
    EXPECT_NE(iWidgetFramebuffer, 0u) << "a QOpenGLWidget draws into a framebuffer of its own";
    EXPECT_EQ(cInsideA.m_aViewport, (std::array<GLint, 4>{0, 0, 16, 16}));
    EXPECT_EQ(cInsideB.m_aViewport, (std::array<GLint, 4>{0, 0, 8, 4}));
    EXPECT_NE(cInsideB.m_iFramebuffer, cInsideA.m_iFramebuffer);
    // The viewport must shrink to 8 × 4 for B and grow back to 16 × 16 here, along with the
    // framebuffer.
    EXPECT_EQ(cAfterB, cInsideA);
    EXPECT_EQ(cAfterA, cWidget);
    EXPECT_EQ(TexelOf(*pTextureA, 3, 3), (std::array<int, 4>{255, 0, 0, 255}));
}

// Two kinds of misuse behave differently: a Restore without an Activate only writes to the log,
// while activating an empty target or naming an unknown slot raises an error.
TEST(KalvexRenderTarget, MisuseIsReportedOrRefused)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTarget = Make<RenderTarget>();
    {
        test::LogCapture cLog;
        pTarget->Restore();
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Function called without the proper Activate")));
    }
    test::ExpectError([&] { pTarget->Activate(); }, QStringLiteral("Called for an empty rendertarget"),
                      "KalvexRenderTarget::Activate");
    auto pTexture = MakeTexture(4, 4, 0);
    // Neither value has an OpenGL attachment point, one lying below the known slots and one above
    // them.
    for (int iSlot : {-1, 5})
    {
        test::ExpectError([&] { pTarget->Attach(pTexture.get(), RenderTarget::Slot(iSlot)); },
                          QStringLiteral("Unknown target"), "GetOpenGLAttachmentFromTarget");
        // The target still has no attachment from before the loop, so a width of 0 shows that the
        // slot was refused before the texture's size was taken over.
        EXPECT_EQ(pTarget->Width(), 0u) << "nothing changed";
    }
}

TEST(KalvexRenderTarget, DrawTextureCoversTheDestinationWithoutFilteringOrBlending)
{
    KALVEX_REQUIRE_GL_VIEW();
    QOpenGLFunctions_4_5_Compatibility &cGL = test::ViewGL();
    // A 2 × 2 texture of four colours with alpha 0, drawn over an 8 × 8 one.
    auto pSource = MakeTexture(2, 2, 0);
    // First row red and green, second row blue and white. With alpha 0, source-alpha blending
    // would leave the destination untouched, so any blending shows up in the result.
    const unsigned char aTexels[16] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
    pSource->Activate();
    cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, aTexels);
    auto pDestination = MakeTexture(8, 8, 0);
    auto pDrawer = Make<RenderTarget>();
    pDrawer->Attach(pDestination.get(), RenderTarget::slColor0);
    pDrawer->Activate();
    // Blending is switched on here on purpose: DrawTexture has to draw without it, and it is found
    // off afterwards.
    cGL.glEnable(GL_BLEND);
    cGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    pDrawer->DrawTexture(pSource.get());
    pDrawer->Restore();
    // The texture matrix goes back to identity and the modelview matrix becomes the selected one,
    // so that later fixed-function drawing doesn't depend on this test.
    cGL.glMatrixMode(GL_TEXTURE);
    cGL.glLoadIdentity();
    cGL.glMatrixMode(GL_MODELVIEW);
    // Nearest texels: each source texel becomes a 4 × 4 block, exactly (no blending with alpha 0).
    EXPECT_EQ(TexelOf(*pDestination, 0, 0), (std::array<int, 4>{255, 0, 0, 0}));
    EXPECT_EQ(TexelOf(*pDestination, 3, 3), (std::array<int, 4>{255, 0, 0, 0}));
    // Destination column 4 of 8 falls on source column 4 × 2 / 8 = 1, which is green. The next
    // check does the same for the rows and finds blue.
    EXPECT_EQ(TexelOf(*pDestination, 4, 0), (std::array<int, 4>{0, 255, 0, 0}));
    EXPECT_EQ(TexelOf(*pDestination, 0, 4), (std::array<int, 4>{0, 0, 255, 0}));
    EXPECT_EQ(TexelOf(*pDestination, 7, 7), (std::array<int, 4>{255, 255, 255, 0}));
    GLboolean bBlend = GL_TRUE;
    cGL.glGetBooleanv(GL_BLEND, &bBlend);
    EXPECT_FALSE(bBlend);
    // The drawn texture keeps nearest filters and clamped wrapping.
    for (GLenum eParameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        EXPECT_EQ(test::TexParameter(pSource->OpenGLName(), eParameter), GL_NEAREST);
    for (GLenum eParameter : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        EXPECT_EQ(test::TexParameter(pSource->OpenGLName(), eParameter), GL_CLAMP);
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
}

TEST(KalvexRenderTarget, MultisampledDrawingResolvesIntoTheTexture)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTarget = Make<RenderTarget>();
    // Set before the first Attach, so that the colour attachment is made multisampled from the
    // start.
    pTarget->SetMultisampling(true);
    auto pTexture = MakeTexture(16, 16, 0);
    // A failed Attach is taken to mean missing driver support, so the test is skipped and not
    // failed.
    if (!pTarget->Attach(pTexture.get(), RenderTarget::slColor0))
        GTEST_SKIP() << "the driver offers no four-sample render buffers";
    // Gives the framebuffer and the object attached to its colour point. Both queries look at the
    // bound framebuffer, so they have to run between Activate and Restore.
    const auto fDrawnInto = [&] {
        GLint iFramebuffer = 0, iColourBuffer = 0;
        pTarget->Activate();
        test::ViewGL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iFramebuffer);
        test::ViewGL().glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &iColourBuffer);
        pTarget->Restore();
        return std::pair{iFramebuffer, iColourBuffer};
    };
    // Switching it on again keeps the framebuffer and the render buffer with their storage.
    const auto cFirst = fDrawnInto();
    pTarget->SetMultisampling(true);
    // Equal names mean that the repeated call created nothing new.
    EXPECT_EQ(fDrawnInto(), cFirst);
    EXPECT_NE(cFirst.second, 0);
    pTarget->Activate();
    test::ViewGL().glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    test::ViewGL().glClear(GL_COLOR_BUFFER_BIT);
    test::ViewGL().glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The clear went into the multisampled buffer. The texture has to hold the resolved pixels
    // once Restore returns, so it is read only after this.
    pTarget->Restore();
    EXPECT_EQ(TexelOf(*pTexture, 8, 8), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

// The drawer is not active while it draws, so the source has to reach whichever framebuffer is
// bound. Its slot 0 must afterwards hold what it held before, and both an empty and a filled slot
// are tried.
TEST(KalvexRenderTarget, BlitToTheBoundFramebufferGivesSlotZeroBackAsItWas)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pSource = MakeTexture(32, 32, 0);
    auto pSourceTarget = Make<RenderTarget>();
    pSourceTarget->Attach(pSource.get(), RenderTarget::slColor0);
    pSourceTarget->Activate();
    test::ViewGL().glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    test::ViewGL().glClear(GL_COLOR_BUFFER_BIT);
    test::ViewGL().glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    pSourceTarget->Restore();

    auto pKept = MakeTexture(32, 32, 0);
    auto pOther = MakeTexture(32, 32, 0);
    for (kalvex::Texture *pInSlotZero : {static_cast<kalvex::Texture *>(nullptr), pKept.get()})
    {
        SCOPED_TRACE(pInSlotZero ? "slot 0 held a texture" : "slot 0 was empty");
        auto pDrawer = Make<RenderTarget>();
        // Slot 1 is filled in both rounds, so the drawer is not an empty target even when slot 0
        // is.
        pDrawer->Attach(pOther.get(), RenderTarget::slColor1);
        if (pInSlotZero)
            pDrawer->Attach(pInSlotZero, RenderTarget::slColor0);
        auto pDestination = MakeTexture(32, 32, 0);
        auto pDestinationTarget = Make<RenderTarget>();
        pDestinationTarget->Attach(pDestination.get(), RenderTarget::slColor0);
        pDestinationTarget->Activate();
        // The bound framebuffer is the one of pDestinationTarget, so the green must arrive in
        // pDestination although the call is made on pDrawer.
        pDrawer->DrawTexture(pSource.get());
        pDestinationTarget->Restore();
        EXPECT_EQ(TexelOf(*pDestination, 30, 1), (std::array<int, 4>{0, 255, 0, 255})) << "blitted";
        // This checks the target's own record of the slot. The framebuffer's real attachment could
        // still differ, so the block below draws through it and looks for magenta in the texture.
        EXPECT_EQ(pDrawer->Texture(RenderTarget::slColor0), pInSlotZero);
        if (pInSlotZero)
        {
            // Drawing through the target reaches the texture given back to slot 0.
            pDrawer->Activate();
            test::ViewGL().glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            test::ViewGL().glClear(GL_COLOR_BUFFER_BIT);
            test::ViewGL().glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            pDrawer->Restore();
            EXPECT_EQ(TexelOf(*pInSlotZero, 0, 0), (std::array<int, 4>{255, 0, 255, 255}));
        }
    }
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(KalvexRenderTarget, RestoreOfAnotherTargetsActivationAndTargetsDestroyedOnTheStack)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pA = Make<RenderTarget>();
    auto pB = Make<RenderTarget>();
    auto pTextureA = MakeTexture(16, 16, 0);
    auto pTextureB = MakeTexture(8, 8, 0);
    pA->Attach(pTextureA.get(), RenderTarget::slColor0);
    pB->Attach(pTextureB.get(), RenderTarget::slColor0);
    // Taken before any activation, this is the state both halves of the test must come back to.
    const Binding cOutside = CurrentBinding();

    // A's Restore pops B's entry: back to A's framebuffer, with one line naming both.
    pA->Activate();
    const Binding cInsideA = CurrentBinding();
    pB->Activate();
    {
        test::LogCapture cLog;
        // The stack holds A and then B, and Restore pops the top entry whichever target calls it,
        // so this call undoes B's activation and reports the mismatch.
        pA->Restore();
        const QStringList aLines = cLog.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(aLines.size(), 1);
        EXPECT_TRUE(aLines[0].contains(QStringLiteral("render target %1").arg(pA->ID())));
        EXPECT_TRUE(aLines[0].contains(QStringLiteral("render target %1").arg(pB->ID())));
    }
    EXPECT_EQ(CurrentBinding(), cInsideA);
    {
        test::LogCapture cLog;
        // Now A's own entry is on top, so the same call is correct and must stay silent.
        pA->Restore();
        EXPECT_TRUE(cLog.Text().isEmpty()) << "its own entry";
    }
    EXPECT_EQ(CurrentBinding(), cOutside);

    // A target destroyed while active leaves the entries below it usable.
    pA->Activate();
    pB->Activate();
    // Destroying B takes its entry off the stack, leaving one. A's Restore can then return to the
    // outer framebuffer without meeting an entry of a target that is gone.
    pB.reset();
    EXPECT_EQ(KalvexRenderTarget::s_aActivationStack.size(), 1);
    pA->Restore();
    EXPECT_EQ(CurrentBinding(), cOutside);
    // The stack is static and shared by all targets, so an entry left here would disturb the tests
    // that follow.
    EXPECT_TRUE(KalvexRenderTarget::s_aActivationStack.isEmpty());
}

TEST(KalvexRenderTarget, RenderBufferAboveTheLimitIsRefusedBeforeAllocating)
{
    KALVEX_REQUIRE_GL_VIEW();
    test::GLCallRecorder cRecorder;
    // The hook fixes the reported limit at 8192, so the result doesn't depend on the driver. The
    // width of 16384 is over it and the height of 16 is not: one side is enough for a refusal.
    cRecorder.hooks.maxRenderbufferSize = 8192;
    texture::RenderBuffer cBuffer(0);
    test::ExpectError([&] { cBuffer.Set(GL_RGBA, 16384, 16); },
                      QStringLiteral("Renderbuffer::Renderbuffer() ERROR:\n\tSize too big (16384,16)\n"), "RenderBuffer::Set",
                      "RenderBufferObject");
    cBuffer.Bind();
    // Starts at -1, so that a 0 can only have come from OpenGL.
    GLint iWidth = -1;
    test::ViewGL().glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &iWidth);
    cBuffer.Unbind();
    EXPECT_EQ(iWidth, 0) << "no storage was given";
}

TEST(KalvexRenderTarget, DepthOnlyTargetDrawsNoColourAndSkipsTheCheck)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTarget = Make<RenderTarget>();
    auto pDepth = MakeTexture(32, 32, 6);
    {
        // Whatever the main framebuffer would answer, a depth-only attach is not checked.
        test::GLCallRecorder cRecorder;
        // The recorder makes every completeness query in this block answer "unsupported", so
        // Attach can succeed only if it doesn't depend on that answer. The hook ends with the
        // block, before the target is used for real.
        cRecorder.hooks.framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
        test::LogCapture cLog;
        EXPECT_TRUE(pTarget->Attach(pDepth.get(), RenderTarget::slDepth));
        EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Framebuffer unsupported")));
    }
    const Binding cOutside = CurrentBinding();
    pTarget->Activate();
    // Without a colour attachment both buffers have to be GL_NONE while the target is active.
    EXPECT_EQ(test::Integer(GL_DRAW_BUFFER), GL_NONE);
    EXPECT_EQ(test::Integer(GL_READ_BUFFER), GL_NONE);
    test::ViewGL().glClear(GL_DEPTH_BUFFER_BIT);
    pTarget->Restore();
    EXPECT_EQ(CurrentBinding(), cOutside);
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}
