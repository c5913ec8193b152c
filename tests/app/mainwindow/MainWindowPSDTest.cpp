// The exchange with an outside image editor as a new user meets it: "Export screen to PSD" on
// a small scene writes a document that an outside reader lists with five 8-bit layers of the
// view's size; after the camera is turned, "Re-Import from PSD" of the unchanged document
// puts it back and finds nothing painted. The dialogs are answered through the exchange's
// seams, the renders are the view's own. The pictures are kept in the test output.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Matrix.h"
#include "Scene.h"
#include "Transformation.h"
#include "interaction/GUIInterface.h"
#include "interaction/PSDExchange.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace kalvex::test {
namespace {

using MainWindowPSD = MainWindowFixture;

/// Answers the size and file dialogs; the renders and everything else are the built-in ones.
class AnsweringSeams : public GUI::PSDExchangeSeams
{
public:
    bool AskExportSize(int &ioWidth, int &ioHeight) override
    {
        m_iWidth = ioWidth;
        m_iHeight = ioHeight;
        return true;
    }
    QString AskSaveFile(const QString &, const QString &, const QString &) override { return m_sFile; }
    QString AskLoadFile(const QString &, const QString &, const QString &) override { return m_sFile; }

    QString m_sFile;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

/// A box of two by one by one units as an OBJ file.
QString WriteBox(const QString &sFolder)
{
    const QString sFile = sFolder + QStringLiteral("/box.obj");
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream cText(&cFile);
    for (int i = 0; i < 8; ++i)
        cText << "v " << (i & 1 ? 2 : -2) << ' ' << (i & 2 ? 1 : -1) << ' ' << (i & 4 ? 1 : -1) << '\n';
    cText << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    return sFile;
}

void AltDrag(QWidget *pView, const QPoint &cFrom, const QPoint &cTo)
{
    const auto fSend = [&](QEvent::Type eType, const QPoint &cAt, Qt::MouseButton eButton, Qt::MouseButtons eButtons) {
        QMouseEvent cEvent(eType, QPointF(cAt), QPointF(pView->mapToGlobal(cAt)), eButton, eButtons, Qt::AltModifier);
        QApplication::sendEvent(pView, &cEvent);
    };
    fSend(QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    fSend(QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        fSend(QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 8, Qt::NoButton, Qt::LeftButton);
    fSend(QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
}

QString Identify(const QString &sFile)
{
    QProcess cProcess;
    cProcess.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z|"), sFile});
    if (!cProcess.waitForFinished(60000) || cProcess.exitCode() != 0)
        return QStringLiteral("identify failed: ") + QString::fromUtf8(cProcess.readAllStandardError());
    return QString::fromUtf8(cProcess.readAllStandardOutput());
}

} // namespace

TEST_F(MainWindowPSD, ExportTurnAndReimportPutsTheCameraBack)
{
    qputenv("KALVEX_NO_PSD_LAUNCH", "1");
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, WriteBox(TemporaryFolder())), nullptr);

    AnsweringSeams cSeams;
    cSeams.m_sFile = TemporaryFolder() + QStringLiteral("/view.psd");
    GUI::PSDExchangeSeams *pPrevious = GUI::PSDExchangeSeams::Install(&cSeams);
    auto *pCamera = dynamic_cast<XCamera *>(Kernel()->Scene()->ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    const Matrix cMatrix = pCamera->Transformation()->LocalToWorldMatrix();
    const Vector cAim = pCamera->Aim();
    const float fFOV = pCamera->FOV();

    pView->updateGL();
    pView->SaveScreenshot(OutputFolder() + QStringLiteral("/psd-exported-view.png"));
    pInterface->ExecuteFunction(QStringLiteral("Export screen to PSD"));
    ASSERT_TRUE(QFile::exists(cSeams.m_sFile)) << LogText().toStdString();
    QFile::copy(cSeams.m_sFile, OutputFolder() + QStringLiteral("/psd-exported.psd"));
    const QString sLayer = QStringLiteral("%1 %2 8|").arg(cSeams.m_iWidth).arg(cSeams.m_iHeight);
    EXPECT_EQ(Identify(cSeams.m_sFile), sLayer.repeated(6)) << "the merged image and five layers";

    // Turn the camera with the navigation drag.
    pView->setFocus();
    AltDrag(pView, QPoint(pView->width() / 2 - 60, pView->height() / 2), QPoint(pView->width() / 2 + 60, pView->height() / 2 + 20));
    ASSERT_NE(std::memcmp(static_cast<const float *>(pCamera->Transformation()->LocalToWorldMatrix()),
                          static_cast<const float *>(cMatrix), sizeof(float) * 16),
              0)
        << "the drag turned nothing";
    pView->updateGL();
    pView->SaveScreenshot(OutputFolder() + QStringLiteral("/psd-turned-view.png"));

    pInterface->ExecuteFunction(QStringLiteral("Re-Import from PSD"));
    const Matrix cRestored = pCamera->Transformation()->LocalToWorldMatrix();
    // Back to within the rounding of the transformation's decomposition of the matrix.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(static_cast<const float *>(cRestored)[i], static_cast<const float *>(cMatrix)[i], 1e-5f) << i;
    EXPECT_EQ(pCamera->Aim(), cAim);
    EXPECT_EQ(pCamera->FOV(), fFOV);
    pView->updateGL();
    pView->SaveScreenshot(OutputFolder() + QStringLiteral("/psd-reimported-view.png"));
    GUI::PSDExchangeSeams::Install(pPrevious);
    qunsetenv("KALVEX_NO_PSD_LAUNCH");

    const QString sLog = LogText();
    EXPECT_TRUE(sLog.contains(QStringLiteral("PSD Import Stencil: NO differences found -- not autoprojecting.")))
        << sLog.toStdString();
}

} // namespace kalvex::test
