/*
 * Turns test steps into xdotool runs and judges their effect by pixels, widget visibility or scene
 * counts. ChooseFromMenu finds screen points through OpenTopMenu and EntryPoint and hands them to
 * Pointer, which runs the tool as a child process while this same thread keeps pumping events. A
 * modal window opened by such a click therefore runs its loop inside Pointer. ScreenAnswers hooks
 * both message boxes and modal dialogs into Answer, which arms its timers before the blocking exec
 * starts.
 */
#include "PanelsOnScreen.h"

#include "Kernel.h"
#include "Scene.h"
#include "app/Interactivity.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>

#include "ModalDialogRunner.h"

namespace kalvex::test {
namespace {

QStringList At(const QPoint &c)
{
    return {QString::number(c.x()), QString::number(c.y())};
}

} // namespace

// Samples every second pixel in both directions against the top left one, so a 5x5 image is read
// at 0, 2 and 4 each way. Detail lying only on odd rows or columns is not noticed.
bool ShowsSomething(const QImage &cImage)
{
    if (cImage.isNull())
        return false;
    const QRgb cFirst = cImage.pixel(0, 0);
    for (int y = 0; y < cImage.height(); y += 2)
        for (int x = 0; x < cImage.width(); x += 2)
            if (cImage.pixel(x, y) != cFirst)
                return true;
    return false;
}

class ScreenAnswers::Presenter : public detail::MessageBoxPresenter
{
public:
    // Keeps the presenter that the install call hands back, so that the destructor can put it in
    // place again.
    explicit Presenter(ScreenAnswers &cOwner) : m_cOwner(cOwner), m_pBefore(detail::InstallMessageBoxPresenter(this)) {}
    ~Presenter() override { detail::InstallMessageBoxPresenter(m_pBefore); }
    int Present(QMessageBox &cBox) override
    {
        // The caller gets the standard button that was clicked, not the value of exec().
        return m_cOwner.Answer(cBox, cBox.text(), {QStringLiteral("Return")}, [&] {
            cBox.exec();
            return int(cBox.standardButton(cBox.clickedButton()));
        });
    }

private:
    ScreenAnswers &m_cOwner;
    detail::MessageBoxPresenter *m_pBefore;
};

ScreenAnswers::ScreenAnswers(QString sTool) : m_sTool(std::move(sTool)), m_pPresenter(new Presenter(*this))
{
    GUI::SetModalDialogRunner([this](QDialog &cDialog) {
        QStringList aKeys{QStringLiteral("Escape")};
        if (!m_sTyped.isEmpty())
        {
            // Key by key (the letters and digits are their own key names), then Return.
            aKeys = {QStringLiteral("ctrl+a")};
            // The exchange empties m_sTyped before the dialog runs, so the text goes to one dialog
            // and the next gets Escape again. "ab1" becomes ctrl+a, a, b, 1, Return.
            for (const QChar c : std::exchange(m_sTyped, QString()))
                aKeys << QString(c);
            aKeys << QStringLiteral("Return");
        }
        return Answer(cDialog, QString(), aKeys, [&] { return cDialog.exec(); });
    });
}

ScreenAnswers::~ScreenAnswers()
{
    // The runner captured this, so it is taken out before the object goes.
    GUI::SetModalDialogRunner({});
    delete m_pPresenter;
}

// fRun blocks until the window closes, so the picture, the keys and the time limit all come from
// timers that fire in the window's own event loop. The record is added after fRun returns: a
// window opened from within another one is listed before it.
int ScreenAnswers::Answer(QWidget &cWindow, const QString &sText, const QStringList &aKeys, const std::function<int()> &fRun)
{
    ShownWindow cShown{cWindow.windowTitle(), sText, false};
    // Once the window is up: its picture from the X server, then the keys, pressed with the
    // pointer over it and the keyboard's focus on it (no window manager need be running).
    QTimer::singleShot(400, &cWindow, [&] {
        // Without exposure no keys are sent and m_bOnScreen stays false; the window then waits for
        // the ten second timer.
        if (!QTest::qWaitForWindowExposed(&cWindow, 3000))
            return;
        QTest::qWait(200);
        // The picture has to come before the keys, since those close the window.
        cShown.m_bOnScreen = cWindow.isVisible() && ShowsSomething(ScreenPicture(cWindow));
        QStringList aSteps{QStringLiteral("mousemove")};
        aSteps << At(cWindow.frameGeometry().center()) << QStringLiteral("windowfocus") << QString::number(cWindow.winId());
        for (const QString &sKey : aKeys)
        {
            aSteps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("key") << sKey;
        }
        // Detached, because this handler must return to the event loop for the keys to be
        // received.
        QProcess::startDetached(m_sTool, aSteps);
    });
    // With the window as context, the timer is dropped if the window is destroyed first.
    QTimer::singleShot(10000, &cWindow, [&] {
        if (auto *pDialog = qobject_cast<QDialog *>(&cWindow))
            pDialog->done(QDialog::Rejected);
    });
    const int iResult = fRun();
    m_aShown.push_back(cShown);
    return iResult;
}

bool PanelsOnScreen::OpenOnScreen(QString &outReason)
{
    if (!StartOnScreen(QSize(1100, 860), m_sTool, outReason))
        return false;
    Settle(100);
    return true;
}

void PanelsOnScreen::Settle(int iMilliseconds)
{
    QElapsedTimer cWaited;
    cWaited.start();
    // A handler that enters a modal loop holds this up past the given time, until that loop ends.
    while (cWaited.elapsed() < iMilliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void PanelsOnScreen::Pointer(const QStringList &aSteps) const
{
    // The tool's end may be seen inside a modal loop its click started: its state is asked,
    // not waited for.
    QProcess cTool;
    cTool.start(m_sTool, aSteps);
    QElapsedTimer cWaited;
    cWaited.start();
    // A tool that fails to start also ends the loop, without any report to the caller.
    while (cTool.state() != QProcess::NotRunning && cWaited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    Settle(200);
}

void PanelsOnScreen::Keys(const QStringList &aKeys) const
{
    QStringList aSteps;
    for (const QString &sKey : aKeys)
        aSteps << QStringLiteral("key") << sKey << QStringLiteral("sleep") << QStringLiteral("0.15");
    Pointer(aSteps);
}

QMenu *PanelsOnScreen::TopMenu(const QString &sTitle) const
{
    // The texts must match exactly, a mnemonic's ampersand included.
    for (QAction *pTop : m_pWindow->menuBar()->actions())
        if (pTop->menu() && pTop->text() == sTitle)
            return pTop->menu();
    return nullptr;
}

QMenu *PanelsOnScreen::OpenTopMenu(const QString &sTitle)
{
    QMenu *pMenu = TopMenu(sTitle);
    if (!pMenu)
        return nullptr;
    QMenuBar *pBar = m_pWindow->menuBar();
    const QPoint cAt = pBar->mapToGlobal(pBar->actionGeometry(pMenu->menuAction()).center());
    Pointer(QStringList{QStringLiteral("mousemove")} + At(cAt) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
    return QTest::qWaitFor([&] { return pMenu->isVisible(); }, 3000) ? pMenu : nullptr;
}

QPoint PanelsOnScreen::EntryPoint(const QMenu &cMenu, const QString &sText)
{
    // For an item widget the point is a third along its width: 180x24 gives (60, 12), away from
    // its right end. A matching entry without geometry is passed over and the search goes on.
    for (QAction *pEntry : QKvMenu::EntriesOf(cMenu))
    {
        if (pEntry->text() != sText)
            continue;
        // An entry of a menu with option boxes is a widget of its own.
        for (const QKvMenuItem *pItem : cMenu.findChildren<QKvMenuItem *>(Qt::FindDirectChildrenOnly))
            if (static_cast<QAction *>(pItem->action()) == pEntry)
                return pItem->mapToGlobal(QPoint(pItem->width() / 3, pItem->height() / 2));
        const QRect cGeometry = cMenu.actionGeometry(pEntry);
        if (!cGeometry.isEmpty())
            return cMenu.mapToGlobal(cGeometry.center());
    }
    return {-1, -1};
}

bool PanelsOnScreen::ChooseFromMenu(const QString &sTitle, const QStringList &aPath)
{
    const QMenu *pMenu = OpenTopMenu(sTitle);
    for (qsizetype i = 0; pMenu && i < aPath.size(); ++i)
    {
        const QPoint cAt = EntryPoint(*pMenu, aPath[i]);
        if (cAt.x() < 0)
            return false;
        QMenu *pSubmenu = nullptr;
        for (QAction *pEntry : QKvMenu::EntriesOf(*pMenu))
            if (pEntry->text() == aPath[i])
                pSubmenu = pEntry->menu();
        if (pSubmenu)
        {
            Pointer(QStringList{QStringLiteral("mousemove")} + At(cAt));
            if (!QTest::qWaitFor([&] { return pSubmenu->isVisible(); }, 3000))
                return false;
            // Along the entry to the submenu, so that the pointer's way does not close it.
            Pointer(QStringList{QStringLiteral("mousemove")} + At(QPoint(pSubmenu->geometry().left() + 20, cAt.y())));
            pMenu = pSubmenu;
            continue;
        }
        Pointer(QStringList{QStringLiteral("mousemove")} + At(cAt) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
        return true;
    }
    // Reached with a path left over when its last entry has a submenu, which counts as failure: a
    // path must end at an entry that can be clicked. An empty path succeeds once the menu is open.
    return pMenu != nullptr && aPath.isEmpty();
}

bool PanelsOnScreen::ImportThroughMenu(const QByteArray &aObj)
{
    const QString sFile = TemporaryFolder() + QStringLiteral("/imported.obj");
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly) || cFile.write(aObj) != aObj.size())
        return false;
    // Closing flushes the buffered bytes to disk before the import reads them.
    cFile.close();
    const unsigned iBefore = Kernel()->Scene()->GeometryCount();
    AnsweredFileDialogs cAnswers({sFile});
    if (!ChooseFromMenu(QStringLiteral("File"), {QStringLiteral("Import...")}))
        return false;
    // Waits for exactly one more geometry; a count going straight from 3 to 5 would time out.
    return QTest::qWaitFor([&] { return Kernel()->Scene()->GeometryCount() == iBefore + 1; }, 5000);
}

QImage ScreenPicture(const QWidget &cWidget)
{
    const QWidget *pWindow = cWidget.window();
    QScreen *pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
    const QPoint cCorner = cWidget.mapToGlobal(QPoint(0, 0));
    // Window 0 means the screen itself, so whatever lies over the widget is in the picture too.
    return pScreen->grabWindow(0, cCorner.x(), cCorner.y(), cWidget.width(), cWidget.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

std::vector<QWidget *> ShownWindows()
{
    std::vector<QWidget *> aShown;
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible() && !qobject_cast<QMenu *>(pWidget))
            aShown.push_back(pWidget);
    return aShown;
}

} // namespace kalvex::test
