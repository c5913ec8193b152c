#include "SceneViewFixture.h"

#include "Kernel.h"
#include "Preferences.h"
#include "render/CameraView.h"
#include "render/HUD.h"
#include "support/LogCapture.h"
#include "support/MemoryLimit.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex {
namespace {

/// A HUD over an 800 × 600 view that is never shown, driven by a clock the test advances.
struct HUDFixture
{
    HUDFixture()
    {
        test::InitializeViewPlugins();
        m_cView.resize(800, 600);
        m_pHUD = std::make_unique<HUD>(&m_cView);
        m_pHUD->SetClock([this] { return m_iNow; });
        Kernel()->Preferences()->hudinfomessage = true;
        Kernel()->Preferences()->hudhelpmessage = true;
    }
    ~HUDFixture()
    {
        Kernel()->Preferences()->hudinfomessage = false;
        Kernel()->Preferences()->hudhelpmessage = false;
    }
    /// Lets the milliseconds pass and runs one timer step.
    void Advance(qint64 iMilliseconds)
    {
        m_iNow += iMilliseconds;
        m_pHUD->updateHUD();
    }
    /// Draws the HUD into a transparent picture of the view's size.
    QImage Draw()
    {
        QImage cImage(m_cView.size(), QImage::Format_ARGB32_Premultiplied);
        cImage.fill(Qt::transparent);
        QPainter cPainter(&cImage);
        m_pHUD->Draw(&cPainter);
        cPainter.end();
        return cImage;
    }
    const HUD::HUDMessage &Message(unsigned i = 0) const { return m_pHUD->Message(i); }

    GUI::CameraView m_cView;
    std::unique_ptr<HUD> m_pHUD;
    qint64 m_iNow = 1000;
};

// Each place of the view, a point, an unknown position; the frame is 5 pixels around the
// text and appears only once the message is placed; a resize places every message again.
TEST(HUD, PlacesMessagesInTheNinePlacesAndAtAPoint)
{
    KALVEX_REQUIRE_VIEW();
    HUDFixture f;
    const QString sText = QStringLiteral("Level: <b>2</b>");
    const struct
    {
        int m_iPosition;
        QPoint m_cPoint;
    } aCases[] = {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}, {9, {400, 300}}, {42, {}}};
    for (const auto &c : aCases)
        f.m_pHUD->AddMessage(HUD::Always, 0, c.m_iPosition, sText, c.m_cPoint, HUD::Shown);
    ASSERT_EQ(f.m_pHUD->MessageCount(), 11u);
    EXPECT_FALSE(f.Message(8).m_cFrameRect.isValid());
    const QSize cText = f.Message(0).m_cTextRect.size();
    ASSERT_GT(cText.width(), 10);
    const int w = cText.width(), h = cText.height();

    f.Draw();
    const int aLeft[] = {10, 400 - w / 2, 790 - w + 1};
    const int aTop[] = {10, 300 - h / 2, 590 - h + 1};
    for (unsigned i = 0; i < 9; ++i)
    {
        const QRect &cRect = f.Message(i).m_cTextRect;
        EXPECT_EQ(cRect.topLeft(), QPoint(aLeft[i % 3], aTop[i / 3])) << "position " << i;
        EXPECT_EQ(cRect.size(), cText);
        EXPECT_EQ(f.Message(i).m_cFrameRect, cRect.adjusted(-5, -5, 5, 5));
    }
    EXPECT_EQ(f.Message(8).m_cTextRect.right(), 790);
    EXPECT_EQ(f.Message(8).m_cTextRect.bottom(), 590);
    EXPECT_EQ(f.Message(8).m_cFrameRect.right(), 795);
    EXPECT_EQ(f.Message(8).m_cFrameRect.bottom(), 595);
    EXPECT_EQ(f.Message(9).m_cTextRect.topLeft(), QPoint(405, 305));
    EXPECT_EQ(f.Message(10).m_cTextRect.topLeft(), QPoint(10, 10));

    f.m_cView.resize(400, 300);
    f.Draw();
    EXPECT_EQ(f.Message(8).m_cTextRect.right(), 390);
    EXPECT_EQ(f.Message(8).m_cTextRect.bottom(), 290);
    EXPECT_EQ(f.Message(9).m_cTextRect.topLeft(), QPoint(205, 155));

    // A HUD made before its view had a size keeps a point message at a defined place.
    GUI::CameraView cUnsized;
    cUnsized.resize(0, 0);
    HUD cHUD(&cUnsized);
    cHUD.AddMessage(HUD::Always, 0, 9, sText, QPoint(400, 300), HUD::Shown);
    EXPECT_EQ(cHUD.Message(0).m_fXFraction, 0.0);
    cUnsized.resize(800, 600);
    QImage cImage(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter cPainter(&cImage);
    cHUD.Draw(&cPainter);
    EXPECT_EQ(cHUD.Message(0).m_cTextRect.topLeft(), QPoint(5, 5));
}

// A text that lays out wider than 350 pixels is wrapped at 350.
TEST(HUD, WrapsWideTexts)
{
    KALVEX_REQUIRE_VIEW();
    HUDFixture f;
    f.m_pHUD->AddMessage(HUD::Always, 0, 0, QStringLiteral("wide ").repeated(60), QPoint(), HUD::FadingIn);
    EXPECT_EQ(f.Message().m_cDocument.textWidth(), 350.0);
    EXPECT_LE(f.Message().m_cTextRect.width(), 350);
    EXPECT_GT(f.Message().m_cTextRect.height(), 2 * QFontMetrics(f.Message().m_cDocument.defaultFont()).height());
}

// Fade in within 0.5 s, show 2 s, fade out within 2 s, then go; the timer runs only while
// messages exist and repaints only while one is fading.
TEST(HUD, AutoHidingMessageFadesInStaysAndFadesOut)
{
    KALVEX_REQUIRE_VIEW();
    HUDFixture f;
    EXPECT_FALSE(f.m_pHUD->IsTimerRunning());
    f.m_pHUD->AddMessage(HUD::Information, 1, 4, QStringLiteral("hello"), QPoint(), HUD::FadingIn);
    EXPECT_TRUE(f.m_pHUD->IsTimerRunning());
    const struct
    {
        qint64 m_iStep;
        int m_iState;
        double m_fProgress;
        unsigned m_iRepaints; ///< repaint requests so far
    } aSteps[] = {
        {250, HUD::FadingIn, 0.5, 1}, {250, HUD::Shown, 0.0, 2},    {1000, HUD::Shown, 0.5, 2},
        {1000, HUD::FadingOut, 1.0, 2}, {1000, HUD::FadingOut, 0.5, 3}, {999, HUD::FadingOut, 0.0005, 4},
    };
    for (const auto &c : aSteps)
    {
        f.Advance(c.m_iStep);
        ASSERT_EQ(f.m_pHUD->MessageCount(), 1u);
        EXPECT_EQ(f.Message().m_iState, c.m_iState) << "after " << f.m_iNow;
        EXPECT_NEAR(f.Message().m_fProgress, c.m_fProgress, 1e-9) << "after " << f.m_iNow;
        EXPECT_EQ(f.m_pHUD->RepaintRequests(), c.m_iRepaints) << "after " << f.m_iNow;
    }
    f.Advance(2);
    EXPECT_EQ(f.m_pHUD->MessageCount(), 0u);
    EXPECT_FALSE(f.m_pHUD->IsTimerRunning());
}

// The same text at the same place is shown again without restarting; another text there
// makes the old one vanish within 0.2 s while the new one fades in.
TEST(HUD, ReplacingAMessage)
{
    KALVEX_REQUIRE_VIEW();
    HUDFixture f;
    f.m_pHUD->AddMessage(HUD::Always, 0, 2, QStringLiteral("<b>one</b>"), QPoint(), HUD::FadingIn);
    f.Advance(100);
    f.m_pHUD->AddMessage(HUD::Always, 0, 2, QStringLiteral("one"), QPoint(), HUD::FadingIn);
    ASSERT_EQ(f.m_pHUD->MessageCount(), 1u);
    EXPECT_EQ(f.Message().m_iState, HUD::Shown);
    EXPECT_NEAR(f.Message().m_fProgress, 0.2, 1e-9);

    f.m_pHUD->AddMessage(HUD::Always, 0, 2, QStringLiteral("two"), QPoint(), HUD::FadingIn);
    ASSERT_EQ(f.m_pHUD->MessageCount(), 2u);
    EXPECT_EQ(f.Message(0).m_iState, HUD::Vanishing);
    EXPECT_EQ(f.Message(0).m_fProgress, 1.0);
    f.Advance(150);
    EXPECT_EQ(f.m_pHUD->MessageCount(), 2u);
    f.Advance(60);
    ASSERT_EQ(f.m_pHUD->MessageCount(), 1u);
    EXPECT_EQ(f.Message().m_cDocument.toPlainText(), QStringLiteral("two"));
    EXPECT_EQ(f.Message().m_iState, HUD::FadingIn);
    f.Advance(300);
    EXPECT_EQ(f.Message().m_iState, HUD::Shown);

    // Hiding slowly from state 1 fades out from full opacity.
    f.m_pHUD->HideMessages(2, false);
    EXPECT_EQ(f.Message().m_iState, HUD::FadingOut);
    EXPECT_EQ(f.Message().m_fProgress, 1.0);
}

// Categories drawn as the preferences say; an undrawn help message still expires. Clear
// stops the timer without a repaint, and the next message starts it again.
TEST(HUD, CategoriesAndClear)
{
    KALVEX_REQUIRE_VIEW();
    HUDFixture f;
    Kernel()->Preferences()->hudhelpmessage = false;
    const auto Drawn = [&f](int iCategory) {
        f.m_pHUD->Clear();
        f.m_pHUD->AddMessage(iCategory, 1, 0, QStringLiteral("text"), QPoint(), HUD::Shown);
        const QImage cImage = f.Draw();
        const QRect &cFrame = f.Message().m_cFrameRect;
        return qAlpha(cImage.pixel(cFrame.center())) > 0;
    };
    EXPECT_TRUE(Drawn(HUD::Information));
    EXPECT_FALSE(Drawn(HUD::Help));
    EXPECT_TRUE(Drawn(HUD::Always));
    EXPECT_FALSE(Drawn(7));

    Drawn(HUD::Help);
    f.Advance(2000);
    f.Advance(2001);
    EXPECT_EQ(f.m_pHUD->MessageCount(), 0u);

    f.m_pHUD->AddMessage(HUD::Always, 0, 0, QStringLiteral("a"), QPoint(), HUD::FadingIn);
    const unsigned iRepaints = f.m_pHUD->RepaintRequests();
    f.m_pHUD->Clear();
    EXPECT_EQ(f.m_pHUD->MessageCount(), 0u);
    EXPECT_FALSE(f.m_pHUD->IsTimerRunning());
    EXPECT_EQ(f.m_pHUD->RepaintRequests(), iRepaints);
    f.m_pHUD->AddMessage(HUD::Always, 0, 0, QStringLiteral("a"), QPoint(), HUD::FadingIn);
    EXPECT_TRUE(f.m_pHUD->IsTimerRunning());
}

// A message the list cannot take is dropped (and freed); the timer stays off.
TEST(HUD, MessageTheListCannotHoldIsDropped)
{
    KALVEX_REQUIRE_VIEW();
    HUDFixture f;
    {
        test::LogCapture cLog;
        test::MemoryLimitAbove cLimit(0);
        f.m_pHUD->AddMessage(HUD::Always, 0, 0, QStringLiteral("text"), QPoint(), HUD::FadingIn);
    }
    EXPECT_EQ(f.m_pHUD->MessageCount(), 0u);
    EXPECT_FALSE(f.m_pHUD->IsTimerRunning());
    f.m_pHUD->AddMessage(HUD::Always, 0, 0, QStringLiteral("text"), QPoint(), HUD::FadingIn);
    EXPECT_EQ(f.m_pHUD->MessageCount(), 1u);
}

// The scene view owns one HUD and paints its messages over the frame.
TEST(HUD, SceneViewPaintsItsMessages)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    const QImage cBefore = f.Paint();
    HUD *pHUD = f.m_pView->HeadsUpDisplay();
    ASSERT_NE(pHUD, nullptr);
    EXPECT_EQ(f.m_pView->HeadsUpDisplay(), pHUD);
    pHUD->AddMessage(HUD::Always, 0, 4, QStringLiteral("<h1>Level: 1</h1>"), QPoint(), HUD::Shown);
    f.m_pView->Camera()->RequestRedraw();
    const QImage cAfter = f.Paint();
    const QRect &cFrame = pHUD->Message(0).m_cFrameRect;
    EXPECT_NEAR(cFrame.center().x(), 160, 1);
    const QPoint cInside(cFrame.center().x(), cFrame.top() + 3);
    EXPECT_NE(cBefore.pixel(cInside), cAfter.pixel(cInside));
}

} // namespace
} // namespace kalvex
