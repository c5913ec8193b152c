/*
 * Connects the main window to the service interfaces that other code asks. Installing creates two
 * adapters, puts them in place of the current application and settings services and remembers
 * those; removing puts the remembered ones back and destroys the adapters. The status line is also
 * reachable through two plain functions stored in the window parts, and these are set and cleared
 * together with the adapters.
 */
#include "app/MainWindowServices.h"

#include "app/Kalvex.h"
#include "app/MainWindowParts.h"
#include "objectmodel/SettingsServices.h"
#include "objectmodel/ApplicationServices.h"
#include "render/SceneView.h"

#include <QtCore/QPointer>

#include <memory>

namespace kalvex::detail {
namespace {

class MainWindowApplicationServices : public ApplicationServices
{
public:
    explicit MainWindowApplicationServices(Kalvex *pWindow) : m_pWindow(pWindow) {}
    void SetStatus(const QString &sText, int iType) override
    {
        if (m_pWindow)
            m_pWindow->SetStatus(iType, sText);
    }
    QString StatusText() const override { return m_pWindow ? m_pWindow->StatusText() : QString(); }

    // Becomes null when the window is deleted, so a late status call does nothing and a late query
    // gives an empty text.
    QPointer<Kalvex> m_pWindow;
};

class MainWindowSettingsServices : public SettingsServices
{
public:
    explicit MainWindowSettingsServices(Kalvex *pWindow) : m_pWindow(pWindow) {}

    WindowPlacement Placement() const override
    {
        WindowPlacement cPlacement;
        if (!m_pWindow)
            return cPlacement;
        cPlacement.m_bMaximized = m_pWindow->isMaximized();
        // The geometry of the window's unmaximized state: a maximized window thus records the size
        // it returns to, not the size of the screen.
        const QRect cNormal = m_pWindow->normalGeometry();
        cPlacement.m_iX = cNormal.x();
        cPlacement.m_iY = cNormal.y();
        cPlacement.m_iWidth = cNormal.width();
        cPlacement.m_iHeight = cNormal.height();
        return cPlacement;
    }

    void ApplyPlacement(const WindowPlacement &cPlacement) override
    {
        // The base class gets the placement first, even when the window is already gone.
        SettingsServices::ApplyPlacement(cPlacement);
        if (!m_pWindow)
            return;
        m_pWindow->SetShowMaximized(cPlacement.m_bMaximized);
        // Position and size apply only together and only to a window that is not maximized. A
        // placement without a positive width and height, such as 800 by 0, leaves the window where
        // it is.
        if (!cPlacement.m_bMaximized && cPlacement.m_iWidth > 0 && cPlacement.m_iHeight > 0)
        {
            m_pWindow->move(cPlacement.m_iX, cPlacement.m_iY);
            m_pWindow->resize(cPlacement.m_iWidth, cPlacement.m_iHeight);
        }
    }

    QSize ViewPortSize() const override
    {
        const SceneView *pView = SceneView::Current();
        // Without a view the size is the invalid QSize of -1 by -1, which differs from an empty
        // view's 0 by 0.
        return pView ? pView->size() : QSize();
    }

    void ResizeViewPort(const QSize &cSize) override
    {
        if (SceneView *pView = SceneView::Current())
            pView->ResizeBuffers(cSize);
    }

    QPointer<Kalvex> m_pWindow;
};

// Owns the two adapters; the window and the previous services are plain pointers that are not
// owned. A null window means that nothing is installed.
struct InstalledServices
{
    Kalvex *m_pWindow = nullptr;
    std::unique_ptr<MainWindowApplicationServices> m_pApplication;
    std::unique_ptr<MainWindowSettingsServices> m_pSettings;
    ApplicationServices *m_pPreviousApplication = nullptr;
    SettingsServices *m_pPreviousSettings = nullptr;
};

InstalledServices &Installed()
{
    static InstalledServices s_cInstalled;
    return s_cInstalled;
}

void SetWindowStatus(int iType, const QString &sText)
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->SetStatus(iType, sText);
}

QString WindowStatusText()
{
    Kalvex *pWindow = Kalvex::MainWindow();
    return pWindow ? pWindow->StatusText() : QString();
}

} // namespace

void InstallMainWindowServices(Kalvex *pWindow)
{
    InstalledServices &cInstalled = Installed();
    // A second call while a window is installed changes nothing. Otherwise the adapters already in
    // place would be remembered as the previous services, and the original ones would be lost.
    if (cInstalled.m_pWindow)
        return;
    cInstalled.m_pWindow = pWindow;
    cInstalled.m_pApplication = std::make_unique<MainWindowApplicationServices>(pWindow);
    cInstalled.m_pSettings = std::make_unique<MainWindowSettingsServices>(pWindow);
    cInstalled.m_pPreviousApplication = ApplicationServices::Install(cInstalled.m_pApplication.get());
    cInstalled.m_pPreviousSettings = SettingsServices::Install(cInstalled.m_pSettings.get());
    MainWindowParts &cParts = CurrentMainWindowParts();
    cParts.m_pSetStatus = &SetWindowStatus;
    cParts.m_pStatusText = &WindowStatusText;
}

void RemoveMainWindowServices(Kalvex *pWindow)
{
    InstalledServices &cInstalled = Installed();
    if (cInstalled.m_pWindow != pWindow)
        return;
    // The previous services must be back in place before the record is reset below, because the
    // reset destroys the adapters that were answering until now.
    ApplicationServices::Install(cInstalled.m_pPreviousApplication);
    SettingsServices::Install(cInstalled.m_pPreviousSettings);
    cInstalled = InstalledServices();
    MainWindowParts &cParts = CurrentMainWindowParts();
    cParts.m_pSetStatus = nullptr;
    cParts.m_pStatusText = nullptr;
}

} // namespace kalvex::detail
