#include "Kernel.h"
#include "foundation/Interactivity.h"
#include "app/XKernel.h"
#include "objectmodel/StreamHooks.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// Rewrites every file event it hears to a fixed name.
class Redirector : public virtual Node
{
public:
    Redirector() : m_cEvent(this, QStringLiteral("file")) { m_cEvent.Connect(Kernel()->m_pFileEvent); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (&cAttribute == &m_cEvent && eType == etValueChanged && m_cEvent.Value())
        {
            m_aTypes.push_back(m_cEvent.Value()->m_eType);
            m_cEvent.Value()->m_sFileName = QStringLiteral("redirected.kvx");
        }
    }
    AttributePointer<FileEventNotifier> m_cEvent;
    std::vector<FileEventNotifier::Type> m_aTypes;
};

QApplication &Application()
{
    static int s_iArgc = 1;
    static char s_aName[] = "test_app";
    static char *s_aArgv[] = {s_aName, nullptr};
    if (!qApp)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_cApplication(s_iArgc, s_aArgv);
    return s_cApplication;
}

} // namespace

TEST(XKernel, IsTheProcessKernelUnderTheKernelClass)
{
    EXPECT_EQ(Kernel(), &detail::s_cKernel);
    EXPECT_NE(dynamic_cast<XKernel *>(Kernel()), nullptr);
    EXPECT_EQ(Kernel()->RuntimeClass(), Kernel::StaticClass());
    // The clean-up gate reaches the concrete kernel; with nothing cached nothing changes.
    const int iBefore = Kernel()->m_eMemoryTaskBegin.Value();
    Kernel()->m_eMemoryTaskBegin.Trigger();
    EXPECT_EQ(Kernel()->m_eMemoryTaskBegin.Value(), iBefore + 1);
}

TEST(XKernel, FileStreamsAnnounceTheirFilesThroughTheKernel)
{
    EXPECT_EQ(detail::AnnounceFileEvent(detail::StreamFileEvent::ReadOpen, "scene.kvx"), "scene.kvx");
    Redirector cRedirector;
    EXPECT_EQ(detail::AnnounceFileEvent(detail::StreamFileEvent::WriteClosed, "scene.kvx"), "redirected.kvx");
    EXPECT_EQ(cRedirector.m_aTypes, std::vector<FileEventNotifier::Type>({FileEventNotifier::ftWriteClosed}));
}

TEST(XKernel, RealFileDialogOpensBeforeThePreferencesExist)
{
    Application();
    ASSERT_EQ(Kernel()->Preferences(), nullptr);
    detail::SetNonInteractive(false);
    QTemporaryDir cFolder;
    // Cancels the dialog once it is up.
    QTimer cCloser;
    bool bSeen = false;
    QObject::connect(&cCloser, &QTimer::timeout, [&] {
        if (auto *pDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        {
            bSeen = true;
            pDialog->reject();
        }
    });
    cCloser.start(50);
    const QString sChosen = Kernel()->LoadFileDialog("Open", cFolder.path(), "Scenes (*.kvx)");
    cCloser.stop();
    detail::SetNonInteractive(true);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(sChosen, "");
}
