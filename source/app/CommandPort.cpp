#include "app/CommandPort.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/CommandPortDialog.h"
#include "app/CommandPortFile.h"
#include "app/ReceivedFile.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

namespace kalvex::detail {

namespace {

// A pass that found the port locked by another process tries again after this long.
constexpr int s_iBusyRetryMs = 200;

} // namespace

CommandPort::CommandPort(const QString &sTemporaryFolder, QWidget *pWindow, long long iProcessID, QObject *pParent)
    : QObject(pParent), m_sFolder(sTemporaryFolder), m_sPath(CommandPortPath(sTemporaryFolder)), m_pWindow(pWindow),
      m_iProcessID(iProcessID), m_pWatcher(new QFileSystemWatcher(this))
{
    QDir().mkpath(m_sFolder);
    ResetCommandPort(m_sPath);
    connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, &CommandPort::Pass);
    Watch();
}

CommandPort::~CommandPort() = default;

void CommandPort::Watch()
{
    if (QFile::exists(m_sPath) && !m_pWatcher->files().contains(m_sPath))
        m_pWatcher->addPath(m_sPath);
}

void CommandPort::Pass()
{
    m_bPassQueued = true;
    if (!m_bAsking)
        RunPasses();
}

void CommandPort::RunPasses()
{
    // Boxes and questions run nested event loops, in which the watcher may call again.
    m_bAsking = true;
    while (m_bPassQueued)
    {
        m_bPassQueued = false;
        const PortTake cTake = TakeImportRequests(m_sPath, m_iProcessID);
        if (cTake.m_eOutcome == PortTake::otTaken && !cTake.m_aRequests.isEmpty())
        {
            // The rewrite replaced the file, and a watch ends with the file it was on: watch
            // the new one, and look once more after the questions for a request appended
            // before the watch was back.
            m_pWatcher->removePath(m_sPath);
            m_bPassQueued = true;
        }
        Watch();
        switch (cTake.m_eOutcome)
        {
        case PortTake::otMissing:
            QDir().mkpath(m_sFolder);
            ResetCommandPort(m_sPath);
            Watch();
            continue;
        case PortTake::otUnreadable:
            ReportFailure(QStringLiteral("fakeCommandPort open failed for degestion in read-stage."));
            continue;
        case PortTake::otUnwritable:
            ReportFailure(QStringLiteral("fakeCommandPort open failed for digestion in write-stage."));
            continue;
        case PortTake::otBusy:
            QTimer::singleShot(s_iBusyRetryMs, this, &CommandPort::Pass);
            continue;
        case PortTake::otTaken:
            break;
        }
        for (const ImportRequest &cRequest : cTake.m_aRequests)
        {
            if (m_pWindow)
            {
                m_pWindow->raise();
                m_pWindow->activateWindow();
            }
            Geometry *pObject = PortUpdateObject();
            const PortChoice eChoice = AskPortChoice(cRequest.m_sPath, pObject);
            // The scene may have changed while the question was open.
            if (eChoice == PortChoice::UpdateObject && PortUpdateObject() != pObject)
                continue;
            UseReceivedFile(eChoice, cRequest.m_sPath, pObject);
        }
    }
    m_bAsking = false;
}

void CommandPort::ReportFailure(const QString &sText)
{
    ApplicationServices::Current().MessageBox(Kernel::mtCritical, ApplicationTitle(), sText);
    InterfaceServices::Current().SetMouseButtonHeld(false);
}

} // namespace kalvex::detail
