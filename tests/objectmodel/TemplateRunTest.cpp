/*
 * Runs the probe program as a separate process in a temporary folder and checks which template
 * files it leaves there and what it logs. A process of its own starts with no templates in memory,
 * so a second run has to read what the first one wrote.
 */
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the probe program in the folder and returns its log.
QString RunProbe(const QString &sFolder)
{
    QProcess cRun;
    cRun.setWorkingDirectory(sFolder);
    cRun.start(QStringLiteral(KALVEX_TEMPLATE_RUN_PROBE), {});
    // Waits at most 30 seconds, so a hanging probe fails the test instead of blocking it.
    EXPECT_TRUE(cRun.waitForFinished(30000));
    EXPECT_EQ(cRun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cRun.exitCode(), 0);
    QFile cLog(QDir(sFolder).filePath(QStringLiteral("run.log")));
    // A missing log reads as empty text.
    return cLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(cLog.readAll()) : QString();
}

QByteArray Contents(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

} // namespace

TEST(TemplateRun, FirstRunWritesTheTemplatesOfItsClassesAndTheNextReadsThem)
{
    QTemporaryDir cFolder;
    QDir cTemplates(cFolder.path());
    ASSERT_TRUE(cTemplates.mkdir(QStringLiteral("Templates")));
    ASSERT_TRUE(cTemplates.cd(QStringLiteral("Templates")));
    // Compared with a listing sorted by name, so these must stay in alphabetical order.
    const QStringList aClasses{"FileEventNotifier.xml", "KeyboardEventNotifier.xml", "XRef.xml"};

    const QString sFirst = RunProbe(cFolder.path());
    EXPECT_EQ(cTemplates.entryList(QDir::Files, QDir::Name), aClasses);
    for (const QString &sClass : aClasses)
        EXPECT_TRUE(sFirst.contains(QStringLiteral("Failed to load template file Templates/%1\n").arg(sClass))) << sFirst.toStdString();
    QList<QByteArray> aWritten;
    for (const QString &sClass : aClasses)
        aWritten.append(Contents(cTemplates.filePath(sClass)));

    // The same folder again: no failed reads now, and the files must stay unchanged byte for byte.
    const QString sSecond = RunProbe(cFolder.path());
    EXPECT_FALSE(sSecond.contains(QStringLiteral("Failed to load template file"))) << sSecond.toStdString();
    for (qsizetype i = 0; i < aClasses.size(); ++i)
        EXPECT_EQ(Contents(cTemplates.filePath(aClasses[i])), aWritten[i]);
}

TEST(TemplateRun, WithoutTemplatesFolderNothingIsWritten)
{
    QTemporaryDir cFolder;
    RunProbe(cFolder.path());
    // The log alone: the missing Templates folder is not created.
    EXPECT_EQ(QDir(cFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"run.log"}));
}
