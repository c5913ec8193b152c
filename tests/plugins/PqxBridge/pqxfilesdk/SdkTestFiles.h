#pragma once
// Files for the SDK tests: plain files in temporary folders, string tables written by Qt's
// converter from a ".ts" source, and the records of the test modules of plug-ins.
#include "TestPluginModule.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

inline std::string WriteTestFile(const QString &pFolder, const QString &pName, const QByteArray &pContent)
{
    const QString lPath = QDir(pFolder).filePath(pName);
    QDir().mkpath(QFileInfo(lPath).path());
    QFile lFile(lPath);
    EXPECT_TRUE(lFile.open(QIODevice::WriteOnly)) << lPath.toStdString();
    lFile.write(pContent);
    return lPath.toStdString();
}

struct TestMessage
{
    const char *mId;
    const char *mSource;
    /// Null for a message without translation.
    const char *mTranslation;
};

/// Writes "<folder>/<file>" as XLIFF through the converter; false when it fails.
inline bool WriteStringTable(const QString &pFolder, const QString &pFile, const char *pLanguage,
                             const std::vector<TestMessage> &pMessages)
{
    QByteArray lTs = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"";
    lTs += pLanguage;
    lTs += "\">\n<context><name>test</name>\n";
    for (const TestMessage &lMessage : pMessages) {
        lTs += QByteArray("<message id=\"") + lMessage.mId + "\"><source>" + lMessage.mSource + "</source>";
        if (lMessage.mTranslation)
            lTs += QByteArray("<translation>") + lMessage.mTranslation + "</translation>";
        else
            lTs += "<translation type=\"unfinished\"></translation>";
        lTs += "</message>\n";
    }
    lTs += "</context>\n</TS>\n";
    const std::string lSource = WriteTestFile(pFolder, pFile + ".ts", lTs);
    QProcess lConverter;
    lConverter.start(PQX_LCONVERT, {"-i", QString::fromStdString(lSource), "-o", QDir(pFolder).filePath(pFile), "-of", "xlf"});
    const bool lDone = lConverter.waitForFinished(30000) && lConverter.exitStatus() == QProcess::NormalExit &&
                       lConverter.exitCode() == 0;
    QFile::remove(QString::fromStdString(lSource));
    return lDone;
}

/// The record of a test module, opened (and kept open) by the test so that it outlives the
/// manager's loading and unloading; emptied.
inline PqxTestModuleLog *OpenModuleLog(const std::string &pPath)
{
    void *lHandle = dlopen(pPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(lHandle, nullptr) << dlerror();
    if (!lHandle)
        return nullptr;
    auto lRecord = reinterpret_cast<PqxTestModuleLogFunction>(dlsym(lHandle, "PqxTestModuleRecord"));
    PqxTestModuleLog *lLog = lRecord ? lRecord() : nullptr;
    if (lLog)
        *lLog = PqxTestModuleLog();
    return lLog;
}

/// A copy of a built test module under a new name.
inline std::string CopyModule(const char *pModule, const QString &pFolder, const QString &pName)
{
    const QString lPath = QDir(pFolder).filePath(pName);
    EXPECT_TRUE(QFile::copy(pModule, lPath));
    return lPath.toStdString();
}

} // namespace pqxsdk_2012_0::test
