// The stencil's reactions to its attributes, and its import and export dialogs.
#include "render/Stencil.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ActiveCamera.h"
#include "render/CameraPictureDrawing.h"
#include "render/XCamera.h"

#include <QtCore/QFileInfo>

#include <memory>

namespace kalvex {
namespace {

// Heads-up messages: the stencil's key help, and the hint how to show a hidden stencil again.
constexpr int s_iHUDStencilKeys = 5;
// Shown when the stencil is switched off while it still has a file.
constexpr int s_iHUDStencilHidden = 6;

// Both dialogs open in this folder. Without a preferences object the string is empty.
QString StencilFolderPreference()
{
    Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->defaultstencildir.Value() : QString();
}

// Keeps the folder part only: for /art/wood.png the preference becomes /art. Without a preferences
// object nothing is stored.
void StoreStencilFolder(const QString &sFile)
{
    if (Preferences *pPreferences = Kernel()->Preferences())
        pPreferences->defaultstencildir.SetValue(QFileInfo(sFile).path(), 0);
}

} // namespace

void Stencil::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // The base class gets every event, including the kinds the stencil itself ignores below.
    TreeNode::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    // Attributes are told apart by address, so one event takes at most one branch of this chain.
    if (&cAttribute == &m_fVisibility || &cAttribute == &m_bInvert)
        detail::RequestStencilRepaint();
    else if (&cAttribute == &m_sFile)
    {
        if (m_sFile.Value().isEmpty())
            cInterface.HideHUDMessage(s_iHUDStencilKeys);
    }
    else if (&cAttribute == &m_bState)
    {
        // Switching on shows the key help. Switching off replaces it with the hint how to show the
        // stencil again, but only if a file is set; without one there is nothing to bring back, so
        // the help just goes.
        SetVisible(m_bState.Value());
        detail::DialogServices::Current().RefreshSceneInfo();
        if (m_bState.Value())
            cInterface.ShowHUDMessage(s_iHUDStencilKeys, QString(), QString(), QString());
        else if (m_sFile.Value().isEmpty())
            cInterface.HideHUDMessage(s_iHUDStencilKeys);
        else
            cInterface.ShowHUDMessage(s_iHUDStencilHidden, QString(), QString(), QString());
    }
    else if (&cAttribute == &m_bFlipX || &cAttribute == &m_bFlipY)
        UpdateMatrix();
    else if (&cAttribute == &m_eImport)
        OnImport();
    else if (&cAttribute == &m_eExport)
        OnExport();
    // Reached after a value change of any attribute, also one that no branch above names.
    if (XCamera *pCamera = ActiveXCamera())
        pCamera->RequestRedraw();
}

// With m_bQuietSet on, no dialog opens and the name already in m_sFile is loaded again.
void Stencil::OnImport()
{
    QString sName;
    if (!m_bQuietSet.Value())
    {
        // This image exists only to be asked for its file extensions and is deleted at the end of
        // the block. If it cannot be created, the filter lists no extensions.
        std::unique_ptr<kalvex::Image> pFormats(dynamic_cast<kalvex::Image *>(Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
        const QString sExtensions = pFormats ? pFormats->SupportedExtensions(false, true, false, false, QStringLiteral(" ")) : QString();
        const QString sFilter = tr("All Formats") + QStringLiteral(" (%1)").arg(sExtensions);
        sName = Kernel()->LoadFileDialog(tr("Choose an image file"), StencilFolderPreference(), sFilter);
    }
    else
        sName = m_sFile.Value();
    if (sName.isEmpty())
        return;
    // Serialize passes m_bState as the last argument; an import passes true whatever the state
    // was.
    SetImageFile(sName, m_fVisibility.Value(), m_bInvert.Value(), true);
    StoreStencilFolder(sName);
}

void Stencil::OnExport()
{
    if (!m_pImage)
        return;
    const QString sFilter =
        tr("All image formats (%1)").arg(m_pImage->SupportedExtensions(false, false, false, true, QStringLiteral(" ")));
    const QString sName = Kernel()->SaveFileDialog(QString(), StencilFolderPreference(), sFilter, true, nullptr);
    if (sName.isEmpty())
        return;
    try
    {
        // Errors are thrown as pointers here. A failed save is reported and returns early, so the
        // remembered folder changes only after a successful one.
        m_pImage->Save(sName, true, nullptr, 0.0f, 0.0f, false);
    }
    catch (Error *pError)
    {
        pError->Report();
        return;
    }
    StoreStencilFolder(sName);
}

} // namespace kalvex
