#pragma once
// The hot box: an overlay over one screen with round buttons around the point it opened at,
// shown while its hotkey is held. The buttons come from the template "Radialcmd/Hotbox.xml"
// of the program's folder.

#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <memory>

class QEventLoop;
class QKeyEvent;

namespace GUI {

/// One round button: its centre relative to the hot box's centre, its radius, what it does
/// ("Display", "Geometry", "Action" or a marking menu), the marking menu or function it names
/// and the absolute path of its icon (empty when the template named none in the icon folder).
struct HotboxItem
{
    int offsetX = 0;
    int offsetY = 0;
    int radius = 0;
    QString name;
    QString markingMenu;
    QString icon;
};

/// The largest offset and radius of a button, in pixels, that a template may give.
inline constexpr int s_iHotboxPixelLimit = 1 << 16;

/// One per process, a child window of the main window; it runs its own event loop and filters
/// every input event of the application while it is open.
/// Thread-safety: GUI thread only.
class Hotbox : public QWidget
{
public:
    /// The hot box, made over the main window (reading its template) on first use.
    static Hotbox &Instance();
    /// The hot box when one exists, else null.
    static Hotbox *Existing();
    /// Deletes the hot box, so that the next `Instance` reads the template again.
    static void Reset();

    /// Opens the hot box at the global point for the hotkey code and returns when it has
    /// closed; true at once while it is being opened already.
    bool Exec(int iX, int iY, int iCode);
    /// Opens it and returns when it has closed; false only without a screen at the point.
    bool Popup(int iX, int iY, int iCode);
    /// True while `Exec` opens and runs the hot box.
    bool IsOpening() const { return m_bOpening; }
    bool IsOpen() const { return m_pLoop != nullptr; }
    const QVector<HotboxItem> &Items() const { return m_aItems; }
    const QString &ActiveFunction() const { return m_sActiveFunction; }

    /// The buttons of a template file (failures logged; what parsed is kept).
    static QVector<HotboxItem> ReadTemplate(const QString &sPath);
    /// The index of the first button whose centre (the centre plus its offsets) lies closer
    /// than its radius to the point, or −1.
    static int ButtonAt(const QVector<HotboxItem> &aItems, const QPoint &cCentre, const QPoint &cPoint);

    ~Hotbox() override;

protected:
    explicit Hotbox(QWidget *pParent);
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void keyReleaseEvent(QKeyEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    /// Ends a drag, leaves the loop, removes the filter, hides and gives the main window back.
    void Close();
    /// Hands the global position to the interaction and dispatches the active function.
    void DispatchActive(int iKind, const QPoint &cGlobal);
    void OpenMarkingMenu(const QString &sName, const QPoint &cGlobal);

    int m_iHotkey = 0;
    QPoint m_cCentre;       ///< relative to its screen
    QPoint m_cGlobalCentre;
    std::unique_ptr<QPixmap> m_pSnapshot;
    QString m_sActiveFunction;
    bool m_bOpening = false;
    std::unique_ptr<QEventLoop> m_pLoop;
    std::unique_ptr<QKeyEvent> m_pRelease; ///< the hotkey's release while it may still be a repeat
    QVector<HotboxItem> m_aItems;
};

} // namespace GUI
