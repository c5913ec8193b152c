/*
 * Brings import requests that other processes wrote into the port file to the artist. The
 * constructor prepares the folder, empties the port and connects the watcher; from then on each
 * file change enters through Pass, which starts RunPasses or leaves a mark for the one already
 * running. A pass takes this process's requests, checks each file, asks what to do with it and
 * hands the answer on. Two flags, one for a running pass and one for a wanted pass, keep the
 * passes from nesting.
 */
#include "app/CommandPort.h"

#include "ApplicationResources.h"
#include "ClassDesc.h"
#include "FileExtension.h"
#include "Importer.h"
#include "Kernel.h"
#include "app/CommandPortDialog.h"
#include "app/CommandPortFile.h"
#include "app/ReceivedFile.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <memory>

namespace kalvex::detail {

namespace {

// A pass that found the port locked by another process tries again after this long.
constexpr int s_iBusyRetryMs = 200;

} // namespace

bool IsReceivableSuffix(const QString &sSuffix)
{
    // Answered from this list first, so that the usual formats need no importer to be created.
    static const QStringList s_aBuiltIn = {QStringLiteral("pqx"), QStringLiteral("kvx"), QStringLiteral("obj"), QStringLiteral("bio")};
    if (s_aBuiltIn.contains(sSuffix, Qt::CaseInsensitive))
        return true;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == Importer::StaticClass() || !pClass->IsDerivedFrom(Importer::StaticClass()))
            continue;
        // The extensions are asked of an object, not of its class, so each importer class is
        // instantiated briefly and deleted again at the end of the loop body.
        std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
        if (const auto *pImporter = dynamic_cast<const Importer *>(pNode.get()))
            for (const FileExtension &cExtension : pImporter->SupportedExtensions())
                if (!cExtension.Extension().isEmpty() && cExtension.Extension().compare(sSuffix, Qt::CaseInsensitive) == 0)
                    return true;
    }
    return false;
}

QString ReceivedFileProblem(const QString &sPath)
{
    // A relative path would be resolved against this process's working folder, which need not be
    // the sender's.
    if (!QDir::isAbsolutePath(sPath))
        return QStringLiteral("the path is not absolute");
    const QFileInfo cFile(sPath);
    if (!cFile.exists())
        return QStringLiteral("the file does not exist");
    if (!cFile.isFile())
        return QStringLiteral("it is not a file");
    // Only the text after the last dot counts: "part.v2.obj" is judged as "obj", and a name
    // without a dot has an empty suffix, which no importer matches.
    if (!IsReceivableSuffix(cFile.suffix()))
        return QStringLiteral("no importer takes files of the suffix \"%1\"").arg(cFile.suffix());
    return QString();
}

CommandPort::CommandPort(const QString &sTemporaryFolder, QWidget *pWindow, long long iProcessID, QObject *pParent)
    : QObject(pParent), m_sFolder(sTemporaryFolder), m_sPath(CommandPortPath(sTemporaryFolder)), m_pWindow(pWindow),
      m_iProcessID(iProcessID), m_pWatcher(new QFileSystemWatcher(this))
{
    // The folder is made before it is judged, because a missing folder counts as a problem too.
    MakePortFolder(m_sFolder);
    const QString sProblem = PortFolderProblem(m_sFolder);
    if (!sProblem.isEmpty())
    {
        Kernel()->Log(QStringLiteral("The command port is off: %1.\n").arg(sProblem));
        m_bOff = true;
        // Leaves before the watcher is connected, so the port file is neither created nor watched.
        return;
    }
    // Must come before Watch, which adds only a file that exists.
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
    if (m_bOff)
        return;
    // Set before the test below, so that a call arriving during a question is remembered; several
    // such calls still give a single further pass.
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
        // Cleared before the port is read, so that a change noticed from here on asks for another
        // pass.
        m_bPassQueued = false;
        const PortTake cTake = TakeImportRequests(m_sPath, m_iProcessID);
        if (cTake.m_eOutcome == PortTake::otTaken && !cTake.m_aRequests.isEmpty())
        {
            // The rewrite replaced the file, and a watch ends with the file it was on: watch
            // the new one, and look once more after the questions for a request appended
            // before the watch was back.
            m_pWatcher->removePath(m_sPath);
            // The loop still ends: if the first take brings two requests, the second usually finds
            // none and queues nothing.
            m_bPassQueued = true;
        }
        Watch();
        switch (cTake.m_eOutcome)
        {
        case PortTake::otMissing:
            MakePortFolder(m_sFolder);
            ResetCommandPort(m_sPath);
            Watch();
            // Here and in the cases below, this continues the while loop, which ends unless
            // another pass was queued meanwhile.
            continue;
        case PortTake::otUnreadable:
            ReportFailure(QStringLiteral("fakeCommandPort open failed for degestion in read-stage."));
            continue;
        case PortTake::otUnwritable:
            ReportFailure(QStringLiteral("fakeCommandPort open failed for digestion in write-stage."));
            continue;
        case PortTake::otBusy:
            // The retry comes back through Pass from the event loop, so the interface can respond
            // in between.
            QTimer::singleShot(s_iBusyRetryMs, this, &CommandPort::Pass);
            continue;
        case PortTake::otTaken:
            break;
        }
        for (const ImportRequest &cRequest : cTake.m_aRequests)
        {
            if (const QString sProblem = ReceivedFileProblem(cRequest.m_sPath); !sProblem.isEmpty())
            {
                Kernel()->Log(QStringLiteral("Command port: the request for %1 is refused: %2\n").arg(cRequest.m_sPath, sProblem));
                continue;
            }
            if (m_pWindow)
            {
                m_pWindow->raise();
                m_pWindow->activateWindow();
            }
            // Fetched before the question, so that the box can name the object and the answer can
            // be checked against it.
            Geometry *pObject = PortUpdateObject();
            const PortChoice eChoice = AskPortChoice(cRequest.m_sPath, pObject);
            // The scene may have changed while the question was open.
            if (eChoice == PortChoice::UpdateObject && PortUpdateObject() != pObject)
                continue;
            // A Cancel is passed on here as well.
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
