#pragma once
// One main window per test, built as the program builds it: the shipped plug-ins, a fresh
// documents folder (so fresh settings and logs), a fresh working folder with the help
// files of the menu entries, and the start-up switches the test asks for.

#include "app/Kalvex.h"
#include "foundation/StartupSwitches.h"
#include "objectmodel/KernelFileDialogs.h"

#include <QtCore/QEvent>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/qwindowdefs.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace GUI {
class MTray;
}

namespace kalvex {
class Geometry;
class LayerContainer;
class SceneView;
class Vector;
}

namespace kalvex::test {

struct PlainMesh;

/// Writes the mesh as an OBJ file of positions and faces, each position put where the
/// placement says; answers the file's path, or an empty text when it cannot be written.
QString WriteObjFile(const QString &sFile, const PlainMesh &cMesh, const std::function<Vector(const Vector &)> &fPlace);
/// Redraws the view, saves its picture to the file and answers it read back as RGB32.
QImage Screenshot(SceneView &cView, const QString &sFile);
/// The view's picture as the window shows it, overlays included, saved to the file.
QImage KeptPicture(SceneView &cView, const QString &sFile);
/// The tray holding the item named so, or null.
GUI::MTray *TrayHolding(const QString &sItem);
/// Clicks the tray's entry of the item named so, as the user picks it; false without one.
bool ClickTrayItem(GUI::MTray &cTray, const QString &sName);
/// Sends a mouse event at the widget's position, as the window system would.
void SendMouse(QWidget *pView, QEvent::Type eType, const QPoint &cAt, Qt::MouseButton eButton, Qt::MouseButtons eButtons);
/// Runs the pointer tool (xdotool) with the arguments while this program keeps handling its
/// events; answers its standard output.
QString RunPointer(const QString &sTool, const QStringList &aArguments);
/// Moves the pointer to the point of the screen; whether the top-level window under it is the
/// window (test programs beside this one share the display).
bool UnderPointerIsOurs(const QString &sTool, const QPoint &cAt, WId iWindow);
/// The material's layered "Diffuse" channel of the geometry, or null.
LayerContainer *DiffuseChannel(const Geometry &cGeometry);
/// The box of the pixels that differ between the two pictures by more than the tolerance in
/// a channel; empty when none.
QRect ChangedPixels(const QImage &cBefore, const QImage &cAfter, int iTolerance = 0);

/// Answers the kernel's open and save file dialogs from a list, first asked first (an empty
/// answer once the list is used up), and keeps the place each save dialog proposed; the
/// previous dialog entries come back when it goes.
class AnsweredFileDialogs
{
public:
    explicit AnsweredFileDialogs(std::deque<QString> aAnswers);
    ~AnsweredFileDialogs();
    AnsweredFileDialogs(const AnsweredFileDialogs &) = delete;
    AnsweredFileDialogs &operator=(const AnsweredFileDialogs &) = delete;

    std::vector<QString> m_aProposed;

private:
    static AnsweredFileDialogs *&Current();
    QString Next();

    detail::FileDialogShows m_cSaved;
    std::deque<QString> m_aAnswers;
};

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the window with the switches; false (and the test skipped) without a display.
    bool Start(const detail::StartupSwitches &cSwitches = QuietSwitches());
    /// Builds the window and shows it at (0, 0) in the size on the X server, where the pointer
    /// tool (xdotool, its path in `outTool`) drives it; false and the reason when it cannot.
    bool StartOnScreen(const QSize &cSize, QString &outTool, QString &outReason);
    /// Deletes the window (its destructor writes the last log lines).
    void Close();
    static detail::StartupSwitches QuietSwitches();

    /// The text of the window's log file.
    QString LogText() const;
    QString SettingsFolder() const;
    QString TemporaryFolder() const { return m_cTemporary.path(); }
    /// The folder where tests leave files for a person to look at.
    static QString OutputFolder();

    std::unique_ptr<Kalvex> m_pWindow;
    QString m_sLogFile;

private:
    QTemporaryDir m_cDocuments;
    QTemporaryDir m_cWorking;
    QTemporaryDir m_cTemporary;
    QString m_sPreviousFolder;
};

} // namespace kalvex::test
