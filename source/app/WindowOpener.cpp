#include "app/WindowOpener.h"

#include "Geometry.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "Light.h"
#include "Material.h"
#include "Scene.h"
#include "WindowPlugin.h"
#include "app/TrayFilling.h"
#include "app/WindowCascade.h"
#include "app/WindowPluginRegistry.h"
#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/MTray.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ActiveCamera.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

namespace kalvex::detail {

namespace {

// The first selected geometry, else the active one; null when neither exists.
Geometry *CurrentGeometry()
{
    InterfaceServices &cInterface = InterfaceServices::Current();
    const QList<Geometry *> aSelected = cInterface.SelectedGeometries();
    return aSelected.isEmpty() ? cInterface.ActiveGeometry() : aSelected.first();
}

// Binds the properties window to the current node of the kind; other kinds bind nothing.
void BindProperties(GUI::PropertiesDialog &cWindow, const QString &sKind, const QString &sText)
{
    if (sKind == QLatin1String("Brush"))
    {
        if (QLayout *pLayout = cWindow.layout())
            pLayout->setSizeConstraint(QLayout::SetFixedSize);
        cWindow.ShowType(sText, nullptr);
    }
    else if (Node *pTarget = PropertiesTargetOf(sKind))
        cWindow.SetTarget(pTarget);
}

// Shows what a menu entry opened as a window of its own over the main window. Panels that
// are plain widgets (they also go into tabs) would otherwise show as an unseen child inside
// the main window; a window larger than the screen is made to fit it.
void ShowAsWindow(QWidget &cWindow)
{
    // A dialog that places itself as a window is shown its own way.
    if (auto *pDialog = dynamic_cast<GUI::Dialog *>(&cWindow))
    {
        pDialog->ShowAsWindow();
        if (pDialog->isWindow() && pDialog->isVisible())
            return;
    }
    if (!cWindow.isWindow())
        cWindow.setWindowFlags(cWindow.windowFlags() | Qt::Window);
    if (const QScreen *pScreen = cWindow.screen())
    {
        const QSize cRoom = pScreen->availableGeometry().size();
        if (cWindow.width() > cRoom.width() || cWindow.height() > cRoom.height())
            cWindow.resize(cWindow.size().boundedTo(cRoom));
    }
    cWindow.show();
}

// A tray window opens one step right and down of the tray windows already open, from a
// start near the main window's top left corner, instead of on top of them.
void PlaceTrayWindow(GUI::MTray &cTray, const QWidget *pMainWindow)
{
    // Each tray keeps the place it was given: the window system reports a corner moved by
    // the frame it adds.
    static const char *const s_pPlace = "kalvexCascadePlace";
    QList<QPoint> aTaken;
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (pWidget != &cTray && pWidget->isVisible() && qobject_cast<GUI::MTray *>(pWidget))
            aTaken << pWidget->property(s_pPlace).toPoint();
    const QScreen *pScreen = pMainWindow ? pMainWindow->screen() : cTray.screen();
    const QRect cRoom = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QPoint cStart = (pMainWindow ? pMainWindow->geometry().topLeft() : cRoom.topLeft()) + QPoint(80, 80);
    const QPoint cPlace = CascadePlace(cStart, cTray.size().boundedTo(cRoom.size()), cRoom, aTaken);
    cTray.setProperty(s_pPlace, cPlace);
    cTray.move(cPlace);
}

} // namespace

Node *PropertiesTargetOf(const QString &sKind)
{
    Scene *pScene = Kernel()->Scene();
    if (sKind == QLatin1String("Camera"))
        return pScene ? pScene->ActiveCamera() : nullptr;
    if (sKind == QLatin1String("Light"))
        return pScene ? pScene->ActiveLight() : nullptr;
    if (sKind == QLatin1String("Material"))
    {
        Geometry *pGeometry = CurrentGeometry();
        return pGeometry ? pGeometry->Material() : nullptr;
    }
    if (sKind == QLatin1String("Geometry"))
        return CurrentGeometry();
    if (sKind == QLatin1String("Stencil"))
        return ActiveXCamera() ? ActiveXCamera()->Stencil() : nullptr;
    if (sKind == QLatin1String("ImagePlane"))
        return ActiveXCamera() ? ActiveXCamera()->ImagePlane() : nullptr;
    return nullptr;
}

QWidget *OpenWindow(QAction *pEntry, QWidget *pMainWindow)
{
    if (!pEntry)
        return nullptr;
    const QString sData = pEntry->data().toString();
    if (sData == QLatin1String("WindowOperation"))
        return nullptr;
    const bool bHasName = sData.contains(QLatin1Char('/'));
    const QString sClass = bHasName ? sData.section(QLatin1Char('/'), 0, 0) : sData;
    const QString sName = bHasName ? sData.section(QLatin1Char('/'), 1, 1) : pEntry->text();
    if (!sData.isEmpty())
        InsightModule::Instance().ReportAction(sData);

    if (QWidget *pWindow = GUI::CreateRegisteredWindow(sClass, pMainWindow, sName))
    {
        pWindow->setWindowTitle(pEntry->text());
        // A tray of a kind starts with what the main window's tray of that kind holds.
        if (auto *pTray = qobject_cast<GUI::MTray *>(pWindow))
        {
            FillOpenedTray(*pTray);
            PlaceTrayWindow(*pTray, pMainWindow);
        }
        auto *pProperties = dynamic_cast<GUI::PropertiesDialog *>(pWindow);
        if (sClass != QLatin1String("PropertiesDialog") || !pProperties)
        {
            ShowAsWindow(*pWindow);
            return pWindow;
        }
        BindProperties(*pProperties, sName, pEntry->text());
        pProperties->OnSetLock(2);
        if (pProperties->HasTarget())
            pProperties->show();
        else
            Kernel()->HUDMessageShow(QCoreApplication::translate("Kalvex", "Nothing selected"), Kernel::hmMessage);
        return pWindow;
    }

    WindowPlugin *pPlugin = FindWindowPlugin(sClass);
    if (!pPlugin || !pPlugin->IsAvailable())
        return nullptr;
    QWidget *pWindow = pPlugin->CreateWidget(pMainWindow, sName);
    if (pWindow)
        ShowAsWindow(*pWindow);
    return pWindow;
}

} // namespace kalvex::detail
