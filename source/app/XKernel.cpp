#include "app/XKernel.h"

#include "ApplicationResources.h"

#include "app/CameraStencilLink.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/StreamHooks.h"
#include "subdivision/QuadIndexTables.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>

#include <algorithm>
#include <climits>
#include <utility>

namespace kalvex {

namespace {

// File streams announce their files through the kernel's file event.
QString AnnounceStreamFileEvent(detail::StreamFileEvent eType, const QString &sName)
{
    return Kernel()->TriggerFileEvent(FileEventNotifier::Type(int(eType)), sName);
}

unsigned ProgressValue(int64_t iValue)
{
    return unsigned(std::clamp<int64_t>(iValue, 0, UINT_MAX));
}

// Streams report progress through the kernel's run, which sets its own repaint step.
void StartStreamProgress(const QString &sText, int64_t iTotal, int64_t)
{
    Kernel()->ProgressStart(sText, ProgressValue(iTotal));
}

void SetStreamProgress(int64_t iValue)
{
    Kernel()->ProgressSet(ProgressValue(iValue));
}

void EndStreamProgress()
{
    Kernel()->ProgressEnd();
}

bool TakeStreamCancelRequest()
{
    return std::exchange(detail::s_cProgressState.m_bCancelRequested, false);
}

void ResetFirstHeldModifier()
{
    detail::InterfaceServices::Current().SetFirstModifierHeld(false);
}

// A tool action of the name takes the state; without one, every named function of it does.
void SetHotkeyState(const QString &sName, bool bEnabled)
{
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    if (!cInterface.SetToolActionEnabled(sName, bEnabled))
        cInterface.SetNamedFunctionEnabled(sName, bEnabled);
}

} // namespace

class Kernel *Kernel()
{
    return &detail::s_cKernel;
}

XKernel::XKernel()
    : m_sTestFolder(this, QStringLiteral("testfolder")), m_sStencilToUse(this, QStringLiteral("stenciltouse")),
      m_bMeshMenuHotkeyHandler(this, QStringLiteral("meshmenuhotkeyhandler"))
{
    m_bMeshMenuHotkeyHandler.SetValue(true, Attribute::tfSilent);
    // Only the process kernel serves the streams.
    if (this != &detail::s_cKernel)
        return;
    detail::StreamHooks &cHooks = detail::s_cStreamHooks;
    cHooks.m_pFileEvent = &AnnounceStreamFileEvent;
    cHooks.m_pProgressStart = &StartStreamProgress;
    cHooks.m_pProgressSet = &SetStreamProgress;
    cHooks.m_pProgressEnd = &EndStreamProgress;
    cHooks.m_pTakeCancelRequest = &TakeStreamCancelRequest;
    cHooks.m_pApplicationTitle = &ApplicationTitle;
    cHooks.m_pResetHeldModifier = &ResetFirstHeldModifier;
}

XKernel::~XKernel()
{
    if (VideoMemoryUsage() > 0)
        Log(QStringLiteral("Texture memory remaining allocated: %1\n").arg(VideoMemoryUsage()));
    if (this == &detail::s_cKernel)
        detail::s_cStreamHooks = detail::StreamHooks();
}

void XKernel::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_eMemoryTaskBegin)
    {
        // The quad index tables are rebuilt on demand; subdivision levels release their own
        // caches through their linked gates.
        detail::ReleaseQuadIndexTables();
    }
    else if (&cAttribute == &m_sStencilToUse)
        SelectStencil(m_sStencilToUse.Value());
    else if (&cAttribute == &m_bMeshMenuHotkeyHandler)
        EnableMeshMenuHotkeys(m_bMeshMenuHotkeyHandler.Value());
}

void XKernel::SelectStencil(const QString &sText)
{
    const QString sTile = QStringLiteral("%Tile");
    const bool bTiled = sText.contains(sTile);
    QString sName = sText;
    sName.remove(sTile);
    detail::CameraStencilLink *pStencil = detail::ActiveCameraStencil();
    if (pStencil)
        pStencil->ResetMatrix();
    detail::InterfaceServices::Current().SelectStencil(sName);
    if (pStencil && bTiled)
        pStencil->SetUseTiles(true);
}

void XKernel::EnableMeshMenuHotkeys(bool bEnabled)
{
    // The entries are those of the Mesh menu at the first change; later entries are not
    // covered.
    static const QList<QPointer<QAction>> s_aEntries = [] {
        QList<QPointer<QAction>> aEntries;
        if (QMenu *pMenu = detail::CurrentMainWindowParts().m_pMeshMenu)
            for (QAction *pAction : pMenu->findChildren<QAction *>())
                aEntries.append(pAction);
        return aEntries;
    }();
    // Separators and sub-menu entries carry no function name.
    for (const QPointer<QAction> &pEntry : s_aEntries)
        if (pEntry && !pEntry->data().toString().isEmpty())
            SetHotkeyState(pEntry->data().toString(), bEnabled);
    SetHotkeyState(QStringLiteral("Delete faces"), bEnabled);
}

} // namespace kalvex
