#include "app/TestDefinition.h"

#include "Kernel.h"
#include "app/StartupServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>

namespace kalvex::detail {
namespace {

bool Refuse(const QString &sText)
{
    Kernel()->MessageBox(Kernel::mtCritical, StartupText("Error"), sText);
    return false;
}

} // namespace

QString TestFolder(const QString &sApplicationFolder)
{
    return sApplicationFolder + QStringLiteral("/../../../../src/Kalvex/testsuite/kalvexacceptance/tests/");
}

bool CreateTestDefinition(const QString &sApplicationFolder, StartupOptions &ioOptions)
{
    const QString sFolder = TestFolder(sApplicationFolder);
    if (!QDir(sFolder).exists())
        return Refuse(StartupText("The test dir doesn't exist, check main around line %1. \n ").arg(840) + sFolder);

    StartupServices &cServices = StartupServices::Current();
    QString sName;
    if (!cServices.AskText(StartupText("Kalvex"), StartupText("Name of the test"), sName))
        return false;
    if (sName.isEmpty())
        return Refuse(StartupText("Empty test name is not accepted") + sFolder);
    QString sCategory;
    if (!cServices.AskText(StartupText("Kalvex"), StartupText("Category"), sCategory))
        return false;
    if (sCategory.isEmpty())
        return Refuse(StartupText("Empty Categroy is not accepted") + sFolder);

    ioOptions.scriptFile = sFolder + sName + QStringLiteral(".kalvexscript");
    QSaveFile cFile(sFolder + sName + QStringLiteral(".test"));
    Kernel()->Log(QStringLiteral("Creating test file %1\n").arg(QFileInfo(cFile.fileName()).absoluteFilePath()));
    QJsonObject cTest;
    cTest.insert(QStringLiteral("arguments"),
                 QStringLiteral("-benchmark kalvexacceptance/tests/%1.kalvexscript -benchmarkfolder .").arg(sName));
    cTest.insert(QStringLiteral("categories"), QJsonArray{sCategory});
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text) || cFile.write(QJsonDocument(cTest).toJson()) < 0 ||
        !cFile.commit())
        return Refuse(StartupText("Cannot write the test file %1").arg(cFile.fileName()));
    ioOptions.testRecording = true;
    return true;
}

} // namespace kalvex::detail
