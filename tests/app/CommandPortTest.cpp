// The command port: the request lines, taking a process's requests out of the port under its
// lock, the question about each request, what each answer does, and a second process that
// appends while the port is being read.
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "ClassDesc.h"
#include "EventGate.h"
#include "Kernel.h"
#include "app/CommandPort.h"
#include "app/CommandPortFile.h"
#include "app/Interactivity.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "scene/SceneTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TestMeshes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QProcess>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr long long s_iPortOwnID = 4711;

QByteArray ReadPort(const QString &sPath)
{
    QFile cFile(sPath);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray("<unreadable>");
}

void WritePort(const QString &sPath, const QByteArray &aText)
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(aText);
}

/// What one question showed.
struct PortQuestion
{
    QString m_sTitle;
    QString m_sText;
    QString m_sFile;
    QString m_sUpdateLabel;
    bool m_bUpdateEnabled;
    QStringList m_aLabels; ///< Ok, Open, Cancel
};

/// Answers the questions from a queue (Cancel when empty) and records what they showed; a
/// hook may act while a question is open.
class PortQuestionPresenter : public detail::MessageBoxPresenter
{
public:
    PortQuestionPresenter() { m_pPrevious = detail::InstallMessageBoxPresenter(this); }
    ~PortQuestionPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }

    int Present(QMessageBox &cBox) override
    {
        // Other boxes (the failure boxes) are the recording services' to check.
        if (cBox.windowTitle() != QLatin1String("Send to Kalvex"))
            return QMessageBox::Ok;
        EXPECT_FALSE(m_bOpen) << "a question opened while another was open";
        m_bOpen = true;
        QAbstractButton *pUpdate = cBox.button(QMessageBox::Save);
        m_aAsked.push_back({cBox.windowTitle(), cBox.text(), cBox.informativeText(), pUpdate ? pUpdate->text() : QString(),
                            pUpdate && pUpdate->isEnabled(),
                            {cBox.button(QMessageBox::Ok)->text(), cBox.button(QMessageBox::Open)->text(),
                             cBox.button(QMessageBox::Cancel)->text()}});
        if (m_fWhileOpen)
            std::exchange(m_fWhileOpen, nullptr)();
        m_bOpen = false;
        if (m_aAnswers.empty())
            return QMessageBox::Cancel;
        const int iAnswer = m_aAnswers.front();
        m_aAnswers.pop_front();
        return iAnswer;
    }

    std::vector<PortQuestion> m_aAsked;
    std::deque<int> m_aAnswers;
    std::function<void()> m_fWhileOpen;

private:
    detail::MessageBoxPresenter *m_pPrevious;
    bool m_bOpen = false;
};

/// Records the files opened through the interface.
class PortOpeningInterface : public RecordingInterface
{
public:
    bool OpenFile(const QString &sFile, bool bMerge) override
    {
        m_aOpened << QStringLiteral("%1 %2").arg(bMerge ? QStringLiteral("merge") : QStringLiteral("new"), sFile);
        return true;
    }
    QStringList m_aOpened;
};

/// A scene, the recording services with an interface that records openings, a port in a
/// temporary folder and a presenter answering its questions.
struct PortFixture : SceneFixture
{
    PortFixture()
    {
        GuiApplication();
        m_pPrevious = detail::InterfaceServices::Install(&m_cOpening);
    }
    ~PortFixture() { detail::InterfaceServices::Install(m_pPrevious); }

    QString Folder() const { return m_cTemp.path() + QStringLiteral("/Temp"); }
    /// An empty file of the name in the fixture's folder, as a received file must exist.
    QString File(const QString &sName) const
    {
        const QString sPath = m_cTemp.path() + QLatin1Char('/') + sName;
        QFile cFile(sPath);
        EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
        return sPath;
    }

    PortOpeningInterface m_cOpening;
    PortQuestionPresenter m_cPresenter;
    detail::InterfaceServices *m_pPrevious;
};

/// A stand-in for the map-extraction plug-in's detail-transfer node: the four attributes
/// (or, when asked, a plain int where the gate belongs), a modal window that checks them,
/// and a count of live nodes.
class TopologyImporterStandIn : public virtual Node
{
public:
    TopologyImporterStandIn() { ++s_iAlive; }
    ~TopologyImporterStandIn() override { --s_iAlive; }
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    QWidget *CreatePropertiesWindow(QWidget *pParent) override
    {
        s_aSeen = {m_pSource.Value(), m_pTarget.Value()};
        s_iSeenLevel = m_iSourceLevel.Value();
        return new QDialog(pParent);
    }

    static Node *Create(unsigned) { return new TopologyImporterStandIn(); }
    static void Register()
    {
        if (!s_pClass)
            s_pClass = new ClassDesc(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TopologyImporter"),
                                     QStringLiteral("Topology Importer"), &Create, 0, 0);
    }

    AttributePointer<Node> m_pSource{this, QStringLiteral("Source")};
    AttributePointer<Node> m_pTarget{this, QStringLiteral("Target")};
    AttributeInstance<int> m_iSourceLevel{this, QStringLiteral("Source Level")};
    std::unique_ptr<Attribute> m_pTransfer{s_bWithGate ? static_cast<Attribute *>(new EventGate(this, QStringLiteral("Transfer Details")))
                                                       : new AttributeInstance<int>(this, QStringLiteral("Transfer Details"))};

    static inline const ClassDesc *s_pClass = nullptr;
    static inline bool s_bWithGate = true;
    static inline int s_iAlive = 0;
    static inline std::vector<Node *> s_aSeen;
    static inline int s_iSeenLevel = -1;
};

} // namespace

TEST(CommandPortFile, OnlyWholeRequestLinesAreRequests)
{
    struct Case
    {
        const char *m_pLine;
        long long m_iID; ///< -1: no request
        const char *m_pPath;
    };
    const Case aCases[] = {
        {"-import 4711 C:/a  b/c.pqx", 4711, "C:/a  b/c.pqx"},
        {"-import 4711 /scans/head .pqx \r\n", 4711, "/scans/head .pqx "},
        {"-import 0 /x.pqx", 0, "/x.pqx"},
        {"  -import 4711 /x.pqx", -1, ""},
        {"-import\t4711 /x.pqx", -1, ""},
        {"-import abc /x.pqx", -1, ""},
        {"-import 4711", -1, ""},
        {"-import 4711 ", -1, ""},
        {"-importer 4711 /x.pqx", -1, ""},
        {"note -import 4711 /x.pqx", -1, ""},
        {"", -1, ""},
    };
    for (const Case &c : aCases)
    {
        const auto cRequest = detail::ParseImportRequest(QString::fromUtf8(c.m_pLine));
        ASSERT_EQ(cRequest.has_value(), c.m_iID >= 0) << c.m_pLine;
        if (cRequest)
        {
            EXPECT_EQ(cRequest->m_iProcessID, c.m_iID) << c.m_pLine;
            EXPECT_EQ(cRequest->m_sPath, QString::fromUtf8(c.m_pPath)) << c.m_pLine;
        }
    }
}

TEST(CommandPortFile, TakesOwnRequestsInOrderAndWritesEveryOtherLineBack)
{
    QTemporaryDir cDir;
    const QString sPort = detail::CommandPortPath(cDir.path());
    WritePort(sPort, "-import 4711 /a  b/c.pqx\n"
                    "-import 815 /theirs.pqx\n"
                    "\n"
                    "a note  with blanks\n"
                    "-import abc /no-number.pqx\n"
                    "-import 4711 /second.pqx");
    const detail::PortTake cTake = detail::TakeImportRequests(sPort, s_iPortOwnID);
    EXPECT_EQ(cTake.m_eOutcome, detail::PortTake::otTaken);
    ASSERT_EQ(cTake.m_aRequests.size(), 2);
    EXPECT_EQ(cTake.m_aRequests[0].m_sPath, QStringLiteral("/a  b/c.pqx")) << "the path as written, both blanks";
    EXPECT_EQ(cTake.m_aRequests[1].m_sPath, QStringLiteral("/second.pqx"));
    const QByteArray aKept = "-import 815 /theirs.pqx\na note  with blanks\n-import abc /no-number.pqx\n";
    EXPECT_EQ(ReadPort(sPort), aKept);

    // The other process takes its own line; a port without requests for a process stays as it is.
    EXPECT_TRUE(detail::TakeImportRequests(sPort, s_iPortOwnID).m_aRequests.isEmpty());
    EXPECT_EQ(ReadPort(sPort), aKept);
    const detail::PortTake cTheirs = detail::TakeImportRequests(sPort, 815);
    ASSERT_EQ(cTheirs.m_aRequests.size(), 1);
    EXPECT_EQ(cTheirs.m_aRequests[0].m_sPath, QStringLiteral("/theirs.pqx"));
    EXPECT_EQ(ReadPort(sPort), "a note  with blanks\n-import abc /no-number.pqx\n");

    EXPECT_TRUE(detail::AppendImportRequest(sPort, 815, QStringLiteral("/x y.pqx")));
    // A path with a line break cannot be one request line: it is refused, not split.
    EXPECT_FALSE(detail::AppendImportRequest(sPort, 815, QStringLiteral("/a.pqx\n-import 4711 /b.pqx")));
    EXPECT_FALSE(detail::AppendImportRequest(sPort, 815, QStringLiteral("/a.pqx\r")));
    EXPECT_EQ(ReadPort(sPort), "a note  with blanks\n-import abc /no-number.pqx\n-import 815 /x y.pqx\n");
}

TEST(CommandPortFile, LinesNotTakenAreWrittenBackByteForByte)
{
    // A carriage return inside a line and bytes that are not UTF-8 survive the rewrite, so a
    // second take sees the same lines as the first and finds nothing more.
    struct Case
    {
        const char *m_pName;
        QByteArray m_aPort;
        QByteArray m_aKept;
        int m_iTaken;
    };
    const QByteArray aNotUtf8 = "-import 4711 /'.p" + QByteArray(59, '\x9c') + "%qx";
    const Case aCases[] = {
        {"carriage return inside a line", "-import 4711 b/c.pqx\n-im\rport 4711 /'.p" + QByteArray(59, '\x9c') + "%qx",
         "-im\rport 4711 /'.p" + QByteArray(59, '\x9c') + "%qx\n", 1},
        {"bytes that are not UTF-8 are no request", aNotUtf8 + "\n-import 4711 /x.pqx\r\n", aNotUtf8 + "\n", 1},
        {"other lines keep every byte", "note\r\x01\xff\n-import 815 /\xc3\xa9.pqx\r\n-import 4711 /\xc3\xa9.pqx\n",
         "note\r\x01\xff\n-import 815 /\xc3\xa9.pqx\r\n", 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        QTemporaryDir cDir;
        const QString sPort = detail::CommandPortPath(cDir.path());
        WritePort(sPort, c.m_aPort);
        const detail::PortTake cTake = detail::TakeImportRequests(sPort, s_iPortOwnID);
        EXPECT_EQ(cTake.m_eOutcome, detail::PortTake::otTaken);
        EXPECT_EQ(cTake.m_aRequests.size(), c.m_iTaken);
        EXPECT_EQ(ReadPort(sPort), c.m_aKept);
        EXPECT_TRUE(detail::TakeImportRequests(sPort, s_iPortOwnID).m_aRequests.isEmpty());
        EXPECT_EQ(ReadPort(sPort), c.m_aKept);
    }
}

TEST(CommandPortFile, MissingUnreadableAndUnwritablePortsAreToldApart)
{
    QTemporaryDir cDir;
    const QString sPort = detail::CommandPortPath(cDir.path());
    EXPECT_EQ(detail::TakeImportRequests(sPort, s_iPortOwnID).m_eOutcome, detail::PortTake::otMissing);

    ASSERT_TRUE(QDir().mkpath(sPort));
    EXPECT_EQ(detail::TakeImportRequests(sPort, s_iPortOwnID).m_eOutcome, detail::PortTake::otUnreadable);
    ASSERT_TRUE(QDir().rmdir(sPort));

    // A rewrite that cannot be completed keeps the whole port, own requests included.
    const QByteArray aPort = "-import 4711 /mine.pqx\n" + QByteArray(2000, 'x') + "\n";
    WritePort(sPort, aPort);
    {
        FileSizeLimit cLimit(1000);
        EXPECT_EQ(detail::TakeImportRequests(sPort, s_iPortOwnID).m_eOutcome, detail::PortTake::otUnwritable);
    }
    EXPECT_EQ(ReadPort(sPort), aPort);
}

TEST(CommandPort, AsksAboutEachOwnRequestWithTheFileAndTheObjectToUpdate)
{
    struct Case
    {
        int m_iGeometries;
        const char *m_pUpdateLabel;
        bool m_bEnabled;
    };
    for (const Case &c : {Case{1, "Update active object (Body)", true}, Case{2, "Update active object", false},
                          Case{0, "Update active object", false}})
    {
        PortFixture f;
        for (int i = 0; i < c.m_iGeometries; ++i)
            f.AddGeometry(Cube())->SetName(i == 0 ? QStringLiteral("Body") : QStringLiteral("Head"));
        detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
        EXPECT_EQ(ReadPort(cPort.Path()), "") << "the port starts empty";
        EXPECT_TRUE(cPort.Watcher()->files().contains(cPort.Path()));
        const QString sFirst = f.File(QStringLiteral("first.pqx"));
        const QString sSecond = f.File(QStringLiteral("second.pqx"));
        WritePort(cPort.Path(), QStringLiteral("-import 4711 %1\n-import 99 /theirs.pqx\n-import 4711 %2\n").arg(sFirst, sSecond).toUtf8());
        cPort.Pass();

        ASSERT_EQ(f.m_cPresenter.m_aAsked.size(), 2u) << c.m_iGeometries;
        for (const PortQuestion &cAsked : f.m_cPresenter.m_aAsked)
        {
            EXPECT_EQ(cAsked.m_sTitle, QStringLiteral("Send to Kalvex"));
            EXPECT_EQ(cAsked.m_sText, QStringLiteral("Kalvex has received new data"));
            EXPECT_EQ(cAsked.m_aLabels, QStringList({QStringLiteral("Open as new scene"),
                                                     QStringLiteral("Import into current scene"), QStringLiteral("Cancel")}));
            EXPECT_EQ(cAsked.m_sUpdateLabel, QString::fromUtf8(c.m_pUpdateLabel));
            EXPECT_EQ(cAsked.m_bUpdateEnabled, c.m_bEnabled);
        }
        EXPECT_EQ(f.m_cPresenter.m_aAsked[0].m_sFile, sFirst);
        EXPECT_EQ(f.m_cPresenter.m_aAsked[1].m_sFile, sSecond);
        // Cancel takes a request out of the port like any other answer.
        EXPECT_EQ(ReadPort(cPort.Path()), "-import 99 /theirs.pqx\n");
        EXPECT_TRUE(f.m_cOpening.m_aOpened.isEmpty());
    }
}

TEST(CommandPort, OpeningAsNewSceneLeavesTheSceneWithoutFileName)
{
    PortFixture f;
    f.m_pScene->SetFileName(QStringLiteral("/scenes/old.kvx"));
    detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
    const QString sMerge = f.File(QStringLiteral("merge.pqx"));
    const QString sNew = f.File(QStringLiteral("new.pqx"));
    WritePort(cPort.Path(), QStringLiteral("-import 4711 %1\n-import 4711 %2\n").arg(sMerge, sNew).toUtf8());
    f.m_cPresenter.m_aAnswers = {QMessageBox::Open, QMessageBox::Ok};
    cPort.Pass();
    EXPECT_EQ(f.m_cOpening.m_aOpened, QStringList({QStringLiteral("merge ") + sMerge, QStringLiteral("new ") + sNew}));
    EXPECT_EQ(f.m_pScene->FileName(), QString());
}

TEST(CommandPort, UpdatingTransfersDetailThroughTheTransferNodeWhenItHasAllFourAttributes)
{
    TopologyImporterStandIn::Register();
    for (const bool bWithGate : {true, false})
    {
        PortFixture f;
        XGeometry *pBody = f.AddGeometry(Cube(), 2);
        const QString sObj = f.m_cTemp.path() + QStringLiteral("/quad.obj");
        WritePort(sObj, "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
        TopologyImporterStandIn::s_bWithGate = bWithGate;
        TopologyImporterStandIn::s_aSeen.clear();
        int iModalRuns = 0;
        const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner([&](QDialog &) {
            ++iModalRuns;
            return int(QDialog::Accepted);
        });
        detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
        WritePort(cPort.Path(), QStringLiteral("-import 4711 %1\n").arg(sObj).toUtf8());
        f.m_cPresenter.m_aAnswers = {QMessageBox::Save};
        cPort.Pass();
        GUI::SetModalDialogRunner(fPrevious);

        ASSERT_EQ(f.m_pScene->GeometryCount(), 2u) << "the merged geometry stays in the scene";
        EXPECT_EQ(TopologyImporterStandIn::s_iAlive, 0) << "the transfer node is deleted";
        if (!bWithGate)
        {
            EXPECT_EQ(iModalRuns, 0) << "without its gate the node shows no window";
            continue;
        }
        EXPECT_EQ(iModalRuns, 1);
        ASSERT_EQ(TopologyImporterStandIn::s_aSeen.size(), 2u);
        EXPECT_EQ(TopologyImporterStandIn::s_aSeen[0], static_cast<Node *>(pBody));
        EXPECT_EQ(TopologyImporterStandIn::s_aSeen[1], static_cast<Node *>(f.m_pScene->Geometry(1)));
        EXPECT_EQ(TopologyImporterStandIn::s_iSeenLevel, int(pBody->ActiveLevel()->Index()));
    }
}

TEST(CommandPort, AChangeNoticedWhileAskingQueuesOnePassAfterTheQuestions)
{
    PortFixture f;
    detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
    WritePort(cPort.Path(), QStringLiteral("-import 4711 %1\n").arg(f.File(QStringLiteral("first.pqx"))).toUtf8());
    const QString sLater = f.File(QStringLiteral("later.pqx"));
    f.m_cPresenter.m_fWhileOpen = [&] {
        detail::AppendImportRequest(cPort.Path(), s_iPortOwnID, sLater);
        cPort.Pass();
        cPort.Pass();
    };
    cPort.Pass();
    ASSERT_EQ(f.m_cPresenter.m_aAsked.size(), 2u);
    EXPECT_EQ(f.m_cPresenter.m_aAsked[1].m_sFile, sLater);
    EXPECT_EQ(ReadPort(cPort.Path()), "");
}

TEST(CommandPort, APortThatCannotBeReadOrRewrittenIsReportedAndKept)
{
    PortFixture f;
    detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
    const QString sPort = cPort.Path();

    // Missing: made again, empty, and watched again.
    QFile::remove(sPort);
    cPort.Pass();
    EXPECT_EQ(ReadPort(sPort), "");
    EXPECT_TRUE(cPort.Watcher()->files().contains(sPort));
    EXPECT_TRUE(f.m_cServices.m_cApplication.m_aMessageBoxes.empty());

    QFile::remove(sPort);
    ASSERT_TRUE(QDir().mkpath(sPort));
    f.m_cOpening.SetMouseButtonHeld(true);
    cPort.Pass();
    ASSERT_EQ(f.m_cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aMessageBoxes[0].m_eType, Kernel::mtCritical);
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aMessageBoxes[0].m_sTitle, ApplicationTitle());
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aMessageBoxes[0].m_sText,
              QStringLiteral("fakeCommandPort open failed for degestion in read-stage."));
    EXPECT_FALSE(f.m_cOpening.IsMouseButtonHeld());
    ASSERT_TRUE(QDir().rmdir(sPort));

    const QByteArray aPort = "-import 4711 /mine.pqx\n" + QByteArray(2000, 'x') + "\n";
    WritePort(sPort, aPort);
    f.m_cOpening.SetMouseButtonHeld(true);
    {
        FileSizeLimit cLimit(1000);
        cPort.Pass();
    }
    ASSERT_EQ(f.m_cServices.m_cApplication.m_aMessageBoxes.size(), 2u);
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aMessageBoxes[1].m_sText,
              QStringLiteral("fakeCommandPort open failed for digestion in write-stage."));
    EXPECT_FALSE(f.m_cOpening.IsMouseButtonHeld());
    EXPECT_EQ(ReadPort(sPort), aPort);
    EXPECT_TRUE(f.m_cPresenter.m_aAsked.empty()) << "a request still in the port is asked about later, once";
}

TEST(CommandPort, RequestsAppendedByAnotherProcessAreTakenOnceAndOthersKept)
{
    PortFixture f;
    const long long iOwnID = QCoreApplication::applicationPid();
    detail::CommandPort cPort(f.Folder(), nullptr, iOwnID);
    // The writer appends 40 requests for this process and 40 for another, one by one under
    // the port's lock, while this process takes its own as the watcher reports changes.
    for (int i = 0; i < 40; ++i)
        f.File(QStringLiteral("file %1.pqx").arg(i));
    QProcess cWriter;
    cWriter.start(QStringLiteral(KALVEX_PORT_WRITER),
                  {cPort.Path(), QString::number(iOwnID), QStringLiteral("4242"), QStringLiteral("40"), f.m_cTemp.path()});
    ASSERT_TRUE(cWriter.waitForStarted());
    QElapsedTimer cClock;
    cClock.start();
    while ((cWriter.state() != QProcess::NotRunning || f.m_cPresenter.m_aAsked.size() < 40) && cClock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(cWriter.exitCode(), 0);
    cPort.Pass();
    ASSERT_EQ(f.m_cPresenter.m_aAsked.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(f.m_cPresenter.m_aAsked[size_t(i)].m_sFile, f.m_cTemp.path() + QStringLiteral("/file %1.pqx").arg(i));
    const QList<QByteArray> aLeft = ReadPort(cPort.Path()).split('\n');
    ASSERT_EQ(aLeft.size(), 41);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(aLeft[i], QStringLiteral("-import 4242 %1/file %2.pqx").arg(f.m_cTemp.path()).arg(i).toUtf8());
}

TEST(CommandPort, AFolderOthersCanWriteOrOwnTurnsThePortOff)
{
    struct Case
    {
        const char *m_pName;
        mode_t m_iMode;
        bool m_bForeign; ///< owned by another user (only where the test may give it away)
        const char *m_pWhy;
    };
    const Case aCases[] = {
        {"made by the port", 0, false, nullptr},
        {"group may write", 0770, false, "is writable by other users"},
        {"others may write", 0703, false, "is writable by other users"},
        {"another user's", 0700, true, "belongs to another user"},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        if (c.m_bForeign && ::geteuid() != 0)
            continue;
        PortFixture f;
        LogCapture cLog;
        if (c.m_iMode != 0)
        {
            ASSERT_TRUE(QDir().mkpath(f.Folder()));
            ASSERT_EQ(::chmod(QFile::encodeName(f.Folder()).constData(), c.m_iMode), 0);
            if (c.m_bForeign)
            {
                ASSERT_EQ(::chown(QFile::encodeName(f.Folder()).constData(), 65534, 65534), 0);
            }
        }
        detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
        EXPECT_EQ(cPort.IsOff(), c.m_pWhy != nullptr);
        if (!c.m_pWhy)
        {
            struct stat cInfo;
            ASSERT_EQ(::stat(QFile::encodeName(f.Folder()).constData(), &cInfo), 0);
            EXPECT_EQ(cInfo.st_mode & 0777, 0700u);
            continue;
        }
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("The command port is off: the folder %1 %2.").arg(f.Folder(), QLatin1String(c.m_pWhy))))
            << cLog.Text().toStdString();
        EXPECT_FALSE(QFile::exists(cPort.Path())) << "nothing is written into such a folder";
        WritePort(cPort.Path(), QStringLiteral("-import 4711 %1\n").arg(f.File(QStringLiteral("a.pqx"))).toUtf8());
        cPort.Pass();
        EXPECT_TRUE(f.m_cPresenter.m_aAsked.empty());
    }
}

TEST(CommandPortFile, ASymbolicLinkInThePortsPlaceIsRefusedAndItsTargetUntouched)
{
    QTemporaryDir cDir;
    const QString sPort = detail::CommandPortPath(cDir.path());
    const QString sTarget = cDir.filePath(QStringLiteral("victim"));
    const QByteArray aVictim = "-import 4711 /etc/passwd.pqx\nprecious\n";
    WritePort(sTarget, aVictim);
    ASSERT_TRUE(QFile::link(sTarget, sPort));

    EXPECT_FALSE(detail::AppendImportRequest(sPort, 4711, QStringLiteral("/a.pqx")));
    EXPECT_EQ(detail::TakeImportRequests(sPort, 4711).m_eOutcome, detail::PortTake::otUnreadable);
    EXPECT_EQ(ReadPort(sTarget), aVictim);
    // Making the port anew replaces the link with a file of its own.
    EXPECT_TRUE(detail::ResetCommandPort(sPort));
    EXPECT_FALSE(QFileInfo(sPort).isSymLink());
    EXPECT_EQ(ReadPort(sPort), "");
    EXPECT_EQ(ReadPort(sTarget), aVictim);
}

// A FIFO in the port's place would make both the sending program and the running one wait
// in the opening for ever: both refuse it at once, and making the port anew replaces it.
TEST(CommandPortFile, AFifoInThePortsPlaceIsRefusedAtOnce)
{
    QTemporaryDir cDir;
    const QString sPort = detail::CommandPortPath(cDir.path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(sPort).constData(), 0600), 0);
    EXPECT_FALSE(detail::AppendImportRequest(sPort, 4711, QStringLiteral("/a.pqx")));
    EXPECT_EQ(detail::TakeImportRequests(sPort, 4711).m_eOutcome, detail::PortTake::otUnreadable);
    EXPECT_TRUE(detail::ResetCommandPort(sPort));
    EXPECT_TRUE(QFileInfo(sPort).isFile());
    EXPECT_TRUE(detail::AppendImportRequest(sPort, 4711, QStringLiteral("/a.pqx")));
}

TEST(CommandPort, RequestsForFilesThatAreNotFitAreRefusedWithALogLine)
{
    PortFixture f;
    const QString sGood = f.File(QStringLiteral("good.OBJ"));
    const QString sOdd = f.File(QStringLiteral("notes.sh"));
    struct Case
    {
        QString m_sPath;
        const char *m_pWhy; ///< null: fit
    };
    const Case aCases[] = {
        {sGood, nullptr},
        {f.File(QStringLiteral("scene.pqx")), nullptr},
        {QStringLiteral("good.OBJ"), "the path is not absolute"},
        {QStringLiteral("../x.pqx"), "the path is not absolute"},
        {sOdd, "no importer takes files of the suffix \"sh\""},
        {f.m_cTemp.path() + QStringLiteral("/missing.pqx"), "the file does not exist"},
        {f.m_cTemp.path(), "it is not a file"},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(detail::ReceivedFileProblem(c.m_sPath), c.m_pWhy ? QString::fromUtf8(c.m_pWhy) : QString()) << c.m_sPath.toStdString();

    LogCapture cLog;
    detail::CommandPort cPort(f.Folder(), nullptr, s_iPortOwnID);
    WritePort(cPort.Path(), QStringLiteral("-import 4711 good.OBJ\n-import 4711 %1\n-import 4711 %2\n").arg(sOdd, sGood).toUtf8());
    cPort.Pass();
    ASSERT_EQ(f.m_cPresenter.m_aAsked.size(), 1u);
    EXPECT_EQ(f.m_cPresenter.m_aAsked[0].m_sFile, sGood);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Command port: the request for good.OBJ is refused: the path is not absolute")))
        << cLog.Text().toStdString();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Command port: the request for %1 is refused").arg(sOdd)));
    EXPECT_EQ(ReadPort(cPort.Path()), "") << "refused requests are taken out too";
}
