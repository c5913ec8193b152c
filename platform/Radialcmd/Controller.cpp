/*
 * Opens a marking menu at a screen point and blocks in a nested event loop until the pop-up
 * reports its end; m_pOpen marks that span for isActive and dismiss.
 */
#include "Radialcmd/Controller.h"

#include "RadialPopup.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>

#include <utility>

namespace Radialcmd {
namespace {

Controller::Factory &InstalledFactory()
{
    static Controller::Factory s_fFactory;
    return s_fFactory;
}

} // namespace

Controller *Controller::createInstance()
{
    // An empty factory, the state before setFactory, falls through to a plain Controller.
    if (const Factory &fFactory = InstalledFactory())
        return fFactory();
    return new Controller();
}

Controller::Factory Controller::setFactory(Factory fFactory)
{
    return std::exchange(InstalledFactory(), std::move(fFactory));
}

Controller::~Controller()
{
    dismiss();
}

Item *Controller::popup(MarkingMenu *pMenu, int iX, int iY, int, void *)
{
    // One pop-up at a time: a second one while the first waits answers nothing.
    if (!pMenu || m_pOpen)
        return nullptr;
    RadialPopup cPopup(pMenu, QPoint(iX, iY));
    m_pOpen = &cPopup;
    QEventLoop cLoop;
    QObject::connect(&cPopup, &RadialPopup::finished, &cLoop, &QEventLoop::quit);
    cPopup.show();
    cPopup.activateWindow();
    cLoop.exec();
    // Cleared while cPopup still lives, so dismiss cannot reach a destroyed window.
    m_pOpen = nullptr;
    return cPopup.Chosen();
}

bool Controller::isActive() const
{
    return m_pOpen != nullptr;
}

void Controller::dismiss()
{
    // Cancelling emits finished, which quits the loop in popup.
    if (m_pOpen)
        m_pOpen->Cancel();
}

} // namespace Radialcmd
