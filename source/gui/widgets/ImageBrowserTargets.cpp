/*
 * Keeps the one set of callbacks through which a chosen image path reaches the brush, the stencil
 * and the camera. The set starts as the built-in one, whose callbacks look up the interface or
 * camera at the time of the call and do nothing when there is none. Install swaps the whole set
 * and hands back the old one, so a caller can put it back later.
 */
#include "gui/widgets/ImageBrowserTargets.h"

#include "interaction/GUIInterface.h"
#include "render/ActiveCamera.h"
#include "render/XCamera.h"

#include "Geometry.h"

#include <utility>

namespace GUI {

namespace {

// The set is built on first use, and reading and replacing both go through this one object.
ImageBrowserTargets &InstalledTargets()
{
    static ImageBrowserTargets s_cTargets = ImageBrowserTargets::BuiltIn();
    return s_cTargets;
}

} // namespace

ImageBrowserTargets ImageBrowserTargets::BuiltIn()
{
    ImageBrowserTargets cTargets;
    cTargets.m_fSetStamp = [](const QString &sPath) {
        if (Interface *pInterface = Interface::Current())
            pInterface->SetStamp(sPath);
    };
    cTargets.m_fSetStencil = [](const QString &sPath) {
        if (Interface *pInterface = Interface::Current())
            pInterface->SetStencil(sPath);
    };
    cTargets.m_fSetImagePlane = [](const QString &sPath) {
        if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
            pCamera->SetImagePlane(sPath);
    };
    // The active geometry comes first, then the first selected one; without a material or a camera
    // no redraw is asked for.
    cTargets.m_fRedrawTextured = [] {
        Interface *pInterface = Interface::Current();
        if (pInterface == nullptr)
            return;
        kalvex::Geometry *pGeometry = pInterface->ActiveGeometry();
        if (pGeometry == nullptr)
        {
            const QList<kalvex::Geometry *> aGeometries = pInterface->SelectedGeometries();
            pGeometry = aGeometries.isEmpty() ? nullptr : aGeometries.first();
        }
        kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
        if (pGeometry != nullptr && pGeometry->Material() != nullptr && pCamera != nullptr)
            pCamera->RequestRedraw();
    };
    return cTargets;
}

const ImageBrowserTargets &ImageBrowserTargets::Current()
{
    return InstalledTargets();
}

ImageBrowserTargets ImageBrowserTargets::Install(ImageBrowserTargets cTargets)
{
    return std::exchange(InstalledTargets(), std::move(cTargets));
}

} // namespace GUI
