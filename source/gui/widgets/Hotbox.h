#pragma once
// The hot box: a frameless pop-up over the whole screen under the cursor, opened by its
// hotkey, with a "Display" area (the view menu) and a "Geometry" area (the object menu of
// the geometry under the cursor). One widget at a time, parented to the main window.

#include <QtWidgets/QWidget>

#include <functional>

namespace GUI {

/// Thread-safety: GUI thread only.
class Hotbox : public QWidget
{
public:
    /// Runs the hot box's own loop until it closes; the built-in one runs a local event loop.
    using Runner = std::function<void(Hotbox &cHotbox)>;

    /// The single hot box, made with the main window as parent on first use.
    static Hotbox &Instance();
    /// Deletes the hot box, so that the next `Instance` builds it afresh.
    static void Destroy();
    /// Whether a hot box exists and is shown.
    static bool IsShowing();
    /// Replaces the loop (null: the built-in one) and returns the previous one.
    static Runner SetRunner(Runner fRunner);

    /// Unless it shows already: covers the screen that holds the point, remembers the point
    /// and the hotkey code that opened it, shows itself and returns when it closes.
    void Show(int iX, int iY, int iCode);

    QPoint Origin() const { return m_cOrigin; }
    int Hotkey() const { return m_iHotkey; }
    /// The areas, in the hot box's own coordinates.
    QRect DisplayArea() const;
    QRect GeometryArea() const;
    /// A click in an area opens its menu at the global position; elsewhere closes the box.
    void ClickAt(const QPoint &cLocal, const QPoint &cGlobal);

protected:
    explicit Hotbox(QWidget *pParent);
    void mousePressEvent(QMouseEvent *pEvent) override;
    void keyReleaseEvent(QKeyEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QPoint m_cOrigin;
    int m_iHotkey = -1;
    bool m_bShowing = false;
};

} // namespace GUI
