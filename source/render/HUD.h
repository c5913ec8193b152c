#pragma once
// The heads-up display of a camera view: short HTML messages over the picture.

#include "Store.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QTextDocument>

#include <functional>

class QPainter;
class QTimer;

namespace GUI {
class CameraView;
}

namespace kalvex {

/// Timed, fading messages placed in one of nine places of a view (0 top left, 1 top centre,
/// 2 top right, 3 middle left, 4 centre, 5 middle right, 6 bottom left, 7 bottom centre,
/// 8 bottom right) or at a point (9); other positions go to the top left. A message fades in
/// within 0.5 s; an auto-hiding one stays 2 s and fades out within 2 s; one that another text
/// replaces, or that is hidden fast, vanishes within 0.2 s. Messages are laid out once, and
/// again after the view changed size. The 25 ms timer runs only while messages exist and
/// repaints the view only while one is fading.
/// Thread-safety: GUI thread only.
class HUD : public QObject
{
    Q_OBJECT

public:
    /// What a message is: 0 information (shown while "hudinfomessage" is on), 1 help (while
    /// "hudhelpmessage" is on), 2 always shown; any other value is never drawn.
    enum Category { Information = 0, Help = 1, Always = 2 };
    /// Where a message is in its life; other values are left alone.
    enum State { FadingIn = 0, Shown = 1, FadingOut = 2, Vanishing = 3 };
    static constexpr int s_iTimerInterval = 25;
    static constexpr int s_iMaximumTextWidth = 350;
    static constexpr int s_iMargin = 10;
    static constexpr int s_iFrame = 5;

    struct HUDMessage
    {
        int m_iCategory = Information;
        int m_iAutoHide = 0;
        int m_iState = FadingIn;
        /// Fade-in amount in state 0, time shown in state 1 (both up to 1), opacity in 2 and 3.
        double m_fProgress = 0.0;
        int m_iPosition = 0;
        /// For position 9: the point given over the view's width and height.
        double m_fXFraction = 0.0;
        double m_fYFraction = 0.0;
        QTextDocument m_cDocument;
        /// Where the document is drawn, in view pixels.
        QRect m_cTextRect;
        /// The text rectangle grown by the frame; invalid until the message is placed.
        QRect m_cFrameRect{0, 0, -1, -1};
    };

    /// The view is not owned; its size is read for the layout and it is asked to repaint.
    explicit HUD(GUI::CameraView *pView);
    ~HUD() override;

    /// Shows the HTML text. The same plain text already at the position is shown again
    /// (state 1) without restarting; otherwise the messages at the position vanish and the
    /// new one enters the list in the initial state. The point counts for position 9 only.
    void AddMessage(int iCategory, int iAutoHide, int iPosition, const QString &sText, QPoint cPoint, int iInitialState);
    /// Every message at the position starts to fade out (fast: vanishes).
    void HideMessages(int iPosition, bool bFast);
    /// Deletes every message and stops the timer, without a repaint.
    void Clear();
    /// Paints the messages; the view calls it while painting, after its OpenGL drawing.
    void Draw(QPainter *pPainter);

    unsigned MessageCount() const { return m_aMessages.ItemCount(); }
    const HUDMessage &Message(unsigned i) const { return *m_aMessages[i]; }
    bool IsTimerRunning() const;
    /// How often the HUD asked its view to repaint.
    unsigned RepaintRequests() const { return m_iRepaintRequests; }
    /// Replaces the clock that measures the time between updates (milliseconds, any origin);
    /// an empty function brings back the real one. The time between updates counts from now.
    void SetClock(std::function<qint64()> fNow);

public slots:
    /// Advances the fades by the time since the previous update and deletes the messages
    /// that have faded out.
    void updateHUD();

private:
    qint64 Now() const;
    /// Moves the text and frame rectangles of the message for a view of W × H pixels.
    static void Place(HUDMessage &cMessage, int iWidth, int iHeight);
    static bool IsDrawn(int iCategory);
    /// Takes the message out of every entry of the list and deletes it.
    void Remove(HUDMessage *pMessage);
    void RequestRepaint();

    GUI::CameraView *m_pView;
    QTimer *m_pTimer;
    int m_iWidth = 0;
    int m_iHeight = 0;
    QElapsedTimer m_cElapsed;
    std::function<qint64()> m_fNow;
    qint64 m_iLastUpdate = 0;
    QString m_sStyleSheet;
    Store<HUDMessage *> m_aMessages{"hud messages"};
    unsigned m_iRepaintRequests = 0;
};

} // namespace kalvex
