// The plug-in loader: the folder list, the candidate libraries of the folders, and loading
// real test plug-ins in passes (Alpha needs Beta, which lies in a later folder).
#include "ClassDesc.h"
#include "Error.h"
#include "Importer.h"
#include "Kernel.h"
#include "Operation.h"
#include "Plugin.h"
#include "ViewPortFilter.h"
#include "app/PluginFolders.h"
#include "app/PluginLoader.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kalvex;

namespace {

// The closing slash matters: the expected log lines below are made by putting the file name
// directly behind the folder.
const QString s_sFirst = QStringLiteral(KALVEX_TEST_PLUGINS "/first/");
const QString s_sSecond = QStringLiteral(KALVEX_TEST_PLUGINS "/second/");

// Compares the whole name, case included, and returns the first match or null. The result points
// into the plug-in list itself and is not a copy.
const Plugin *FindRecord(const QString &sName)
{
    for (uint32_t i = 0; i < Plugin::s_aPlugins.ItemCount(); ++i)
        if (Plugin::s_aPlugins[i].m_sName == sName)
            return &Plugin::s_aPlugins[i];
    return nullptr;
}

void WriteFile(const QString &sPath, const QByteArray &aBytes)
{
    QFile cFile(sPath);
    // A failed ASSERT leaves just this helper, not the calling test. The file is closed, and its
    // bytes written out, when cFile goes out of scope.
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly)) << sPath.toStdString();
    cFile.write(aBytes);
}

// Runs the loader; the error it raised, or null.
std::unique_ptr<QString> LoadAndCatch(const QStringList &aFolders, Error::ErrorCode *outCode = nullptr, bool *outBare = nullptr)
{
    try
    {
        detail::LoadPluginsFrom(aFolders);
    }
    catch (Error *pError)
    {
        // Errors are thrown as pointers and given up with Discard(), so the message, the code and
        // the origin are taken out before that call.
        auto pMessage = std::make_unique<QString>(pError->Message());
        // Both outputs are optional and keep the caller's value when nothing is thrown.
        if (outCode)
            *outCode = pError->Code();
        if (outBare)
            *outBare = !pError->Function() && !pError->File() && pError->Line() == 0;
        pError->Discard();
        return pMessage;
    }
    return nullptr;
}

} // namespace

TEST(PluginFolders, SearchPathEntriesAfterTheApplicationsOwnFolder)
{
    const QString sApp = QStringLiteral("/opt/kalvex");
    const struct
    {
        // An optional keeps an unset variable apart from one set to an empty text; the first and
        // last cases show that both give just the application's own folder.
        std::optional<QString> m_sPath;
        // The expected list starts with the own folder. After it, "$kalvex_location\extra" becomes
        // "/opt/kalvex\extra/": the placeholder is replaced whatever its case, even in the middle
        // of an entry, and a slash is added unless the entry already ends in a slash or backslash.
        QStringList m_aFolders;
    } aCases[] = {
        {std::nullopt, {"/opt/kalvex/plugins/"}},
        {QStringLiteral("$kalvex_location\\extra;D:\\more"), {"/opt/kalvex/plugins/", "/opt/kalvex\\extra/", "D:\\more/"}},
        {QStringLiteral(";;  /opt/kx/p  ;"), {"/opt/kalvex/plugins/", "/opt/kx/p/"}},
        {QStringLiteral("$KALVEX_LOCATION/a;/b/$Kalvex_Location/"), {"/opt/kalvex/plugins/", "/opt/kalvex/a/", "/b//opt/kalvex/"}},
        {QStringLiteral("/ends/\\;/slash/"), {"/opt/kalvex/plugins/", "/ends/\\", "/slash/"}},
        // A part of blanks only would otherwise become "/", the root folder.
        {QStringLiteral("/a; ;/b"), {"/opt/kalvex/plugins/", "/a/", "/b/"}},
        {QString(), {"/opt/kalvex/plugins/"}},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_sPath.value_or(QStringLiteral("(unset)")).toStdString());
        EXPECT_EQ(detail::PluginFolders(sApp, cCase.m_sPath), cCase.m_aFolders);
    }
}

TEST(PluginLoader, CandidatesAreReadableKvpFilesOfAbsoluteFoldersOnce)
{
    QTemporaryDir cDir;
    const QString sFolder = cDir.path() + QLatin1Char('/');
    // Two names qualify. "X.KVP" fails on its upper-case ending, "kvp" has no dot, and the others
    // end differently. The content is no library, which does not matter yet, as candidates are not
    // loaded.
    for (const char *pName : {"b.kvp", "A.kvp", "X.KVP", "y.dll", "c.kvp.txt", "kvp"})
        WriteFile(sFolder + QLatin1String(pName), "not a library");
    // A folder with a fitting name must not be taken for a library.
    ASSERT_TRUE(QDir(sFolder).mkdir(QStringLiteral("d.kvp")));

    test::LogCapture cLog;
    // The list holds a good folder twice, a relative one and a missing one. The log below names
    // the good folder both times, yet its files appear once in the result.
    const QStringList aCandidates = detail::PluginCandidates(
        {sFolder, QStringLiteral("relative/"), sFolder, sFolder + QStringLiteral("missing/")});
    // The files were written with b first, so this order comes from sorting and not from creation.
    EXPECT_EQ(aCandidates, QStringList({sFolder + "A.kvp", sFolder + "b.kvp"}));
    EXPECT_EQ(cLog.Text(), QStringLiteral("Loading plugins from:%1\n"
                                          "Plugin folder is not absolute, skipped:relative/\n"
                                          "Loading plugins from:%1\n"
                                          "Loading plugins from:%1missing/\n")
                               .arg(sFolder));
}

TEST(PluginLoader, LoadsADependentPluginInTheNextPass)
{
    // The two folders go through the environment variable, joined by a semicolon, so that the
    // reading of the variable is covered as well.
    qputenv(detail::s_pPluginPathVariable, (s_sFirst + QLatin1Char(';') + s_sSecond).toUtf8());
    const QStringList aFolders = detail::PluginFoldersOfEnvironment(QStringLiteral(KALVEX_TEST_PLUGINS "/none"));
    // Removed as soon as the list is made, so that later tests of the process do not inherit it.
    qunsetenv(detail::s_pPluginPathVariable);
    // The application's own folder plus the two from the variable.
    ASSERT_EQ(aFolders.size(), 3);

    test::LogCapture cLog;
    EXPECT_EQ(LoadAndCatch(aFolders), nullptr) << "every plug-in loaded in the end";

    // Pass 1: Alpha fails (Beta is not loaded yet), Gamma and Beta load; pass 2: Alpha loads.
    const QString sText = cLog.Text();
    const QString sAlpha = QStringLiteral("Loading plugin %1Alpha.kvp\n").arg(s_sFirst);
    const QString sFailure = QStringLiteral("Could not load, error code: 0, (0x00000000), error message: \n\t");
    // indexOf gives -1 for a text that is absent. The chain of comparisons below starts at 0 and
    // rises strictly, so it also proves that each of the five texts was found.
    const qsizetype iAlpha1 = sText.indexOf(sAlpha);
    const qsizetype iFailure = sText.indexOf(sFailure);
    const qsizetype iGamma = sText.indexOf(QStringLiteral("Loading plugin %1Gamma.kvp\n").arg(s_sFirst));
    const qsizetype iBeta = sText.indexOf(QStringLiteral("Loading plugin %1Beta.kvp\n").arg(s_sSecond));
    // The search starts one character behind the first hit, so it finds the second attempt at
    // Alpha.
    const qsizetype iAlpha2 = sText.indexOf(sAlpha, iAlpha1 + 1);
    EXPECT_TRUE(0 <= iAlpha1 && iAlpha1 < iFailure && iFailure < iGamma && iGamma < iBeta && iBeta < iAlpha2) << sText.toStdString();
    EXPECT_TRUE(sText.mid(iFailure + sFailure.size()).contains(QStringLiteral("Beta.kvp"))) << "the reason names the missing library";
    EXPECT_EQ(sText.count(sFailure), 1);
    // Four attempts for three libraries: Alpha twice, Gamma and Beta once. What has loaded is not
    // tried again in the second pass.
    EXPECT_EQ(sText.count(QStringLiteral("Loading plugin ")), 4);

    // The records get the absolute folder of their library; a library without one is listed
    // under its file name.
    const QString sFirstFolder = QDir(s_sFirst).absolutePath();
    const Plugin *pAlpha = FindRecord(QStringLiteral("Alpha"));
    ASSERT_NE(pAlpha, nullptr);
    EXPECT_EQ(pAlpha->m_sFolder, sFirstFolder);
    EXPECT_EQ(pAlpha->m_sDescription, QStringLiteral("Needs Beta"));
    const Plugin *pBeta = FindRecord(QStringLiteral("Beta"));
    ASSERT_NE(pBeta, nullptr);
    EXPECT_EQ(pBeta->m_sFolder, QDir(s_sSecond).absolutePath());
    // Gamma brings no record of its own, so it is listed with the file ending in its name, with
    // placeholder texts and without an initialize function.
    const Plugin *pGamma = FindRecord(QStringLiteral("Gamma.kvp"));
    ASSERT_NE(pGamma, nullptr);
    EXPECT_EQ(pGamma->m_sDescription, QStringLiteral("No description"));
    EXPECT_EQ(pGamma->m_sAuthor, QStringLiteral("Unknown"));
    EXPECT_EQ(pGamma->m_sURL, QStringLiteral("Unknown"));
    EXPECT_EQ(pGamma->m_sBuildTime, QStringLiteral("Unknown"));
    EXPECT_EQ(pGamma->m_pInitialize, nullptr);
    EXPECT_EQ(pGamma->m_sFolder, sFirstFolder);
    EXPECT_EQ(Kernel()->PluginDirectory(QStringLiteral("Alpha")), sFirstFolder);

    // Each plug-in's class is registered, and Alpha's filter calls into Beta.
    const ClassDesc *pFilter = ClassDesc::ByName(QStringLiteral("AlphaFilter"));
    ASSERT_NE(pFilter, nullptr);
    EXPECT_TRUE(pFilter->IsDerivedFrom(ViewPortFilter::StaticClass()));
    // The pointer owns the created filter; the cast below just looks at the same object and must
    // not be used after pNode is gone.
    std::unique_ptr<Node> pNode(pFilter->CreateInstances(1));
    auto *pAlphaFilter = dynamic_cast<ViewPortFilter *>(pNode.get());
    ASSERT_NE(pAlphaFilter, nullptr);
    EXPECT_EQ(pAlphaFilter->Requirement(), 16);
    const ClassDesc *pOperation = ClassDesc::ByName(QStringLiteral("BetaOperation"));
    ASSERT_NE(pOperation, nullptr);
    EXPECT_TRUE(pOperation->IsDerivedFrom(Operation::StaticClass()));
    const ClassDesc *pImporter = ClassDesc::ByName(QStringLiteral("GammaImporter"));
    ASSERT_NE(pImporter, nullptr);
    EXPECT_TRUE(pImporter->IsDerivedFrom(Importer::StaticClass()));
}

// The dependency can be seen just once in a process, since loaded libraries and their classes
// stay. That is why the test skips itself when AlphaFilter is already registered.
TEST(PluginLoader, LibraryBroughtInAsADependencyCountsAsLoaded)
{
    // Alpha comes first and brings Beta in from beside it; Beta's own turn then finds it loaded.
    if (ClassDesc::ByName(QStringLiteral("AlphaFilter")))
        GTEST_SKIP() << "the test plug-ins were loaded by an earlier test of this process";
    QTemporaryDir cDir;
    const QString sFolder = cDir.path() + QLatin1Char('/');
    // With both libraries in one folder, the system's loader finds Beta through Alpha's run path,
    // which includes the library's own folder. Alpha therefore loads at the first try, unlike in
    // the two-folder case.
    ASSERT_TRUE(QFile::copy(s_sFirst + "Alpha.kvp", sFolder + "Alpha.kvp"));
    ASSERT_TRUE(QFile::copy(s_sSecond + "Beta.kvp", sFolder + "Beta.kvp"));

    test::LogCapture cLog;
    EXPECT_EQ(LoadAndCatch({sFolder}), nullptr);
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Could not load"))) << cLog.Text().toStdString();
    // Beta still gets its own turn and its log line, although it is in memory by then.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Loading plugin %1Beta.kvp\n").arg(sFolder)));
    // A record under the file name is meant for libraries that registered none, as with Gamma. A
    // second one here would list Beta twice.
    EXPECT_EQ(FindRecord(QStringLiteral("Beta.kvp")), nullptr) << "Beta's own record came with Alpha";
    ASSERT_NE(FindRecord(QStringLiteral("Beta")), nullptr);
    // Beta's record gets the folder too, even though Alpha's load brought it in.
    EXPECT_EQ(FindRecord(QStringLiteral("Beta"))->m_sFolder, cDir.path());
    EXPECT_EQ(FindRecord(QStringLiteral("Alpha"))->m_sFolder, cDir.path());
}

TEST(PluginLoader, LibraryThatNeverLoadsIsNamedWithItsReasonAfterLoadingTheRest)
{
    QTemporaryDir cDir;
    const QString sFolder = cDir.path() + QLatin1Char('/');
    // The bytes follow a fixed formula and not a random source, so each run writes the same file:
    // index 0 gives 13, index 1 gives 7932 % 251 = 151.
    QByteArray aNoise(4096, '\0');
    for (qsizetype i = 0; i < aNoise.size(); ++i)
        aNoise[i] = char((i * 7919 + 13) % 251);
    WriteFile(sFolder + "Broken.kvp", aNoise);

    test::LogCapture cLog;
    // Both outputs start at values the checks below reject, so a pass proves that the error set
    // them.
    Error::ErrorCode eCode = Error::ecNone;
    bool bBare = false;
    // The broken file's folder comes first, which shows that a failure does not keep the later
    // folder from being loaded.
    const std::unique_ptr<QString> pMessage = LoadAndCatch({sFolder, s_sSecond}, &eCode, &bBare);
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(eCode, Error::ecGeneral);
    EXPECT_TRUE(bBare) << "no function, file or line";
    const QString sHead = QStringLiteral("Kalvex::LoadPlugins: Failed to load the following plugin(s):\n%1Broken.kvp: ").arg(sFolder);
    EXPECT_TRUE(pMessage->startsWith(sHead)) << pMessage->toStdString();
    EXPECT_TRUE(pMessage->endsWith(QLatin1Char('\n')));
    // One line break ends the heading and one ends the library's line, so the reason itself must
    // contain none.
    EXPECT_EQ(pMessage->count(QLatin1Char('\n')), 2) << "one line per failed library";
    // The extra 1 stands for the closing line break; a longer message has at least one character
    // of reason.
    EXPECT_GT(pMessage->size(), sHead.size() + 1) << "the reason is given";

    // Pass 1 loads Beta, pass 2 loads nothing more; Broken is tried in both.
    const QString sText = cLog.Text();
    // Two attempts, no more: the loader repeats while a pass loads something new and gives up
    // after one that does not, or a broken file would keep it going for ever.
    EXPECT_EQ(sText.count(QStringLiteral("Loading plugin %1Broken.kvp\n").arg(sFolder)), 2);
    EXPECT_EQ(sText.count(QStringLiteral("Could not load, error code: 0, (0x00000000)")), 2);
    EXPECT_NE(FindRecord(QStringLiteral("Beta")), nullptr) << "what loaded stays registered";
    EXPECT_NE(ClassDesc::ByName(QStringLiteral("BetaOperation")), nullptr);
}

TEST(PluginLoader, NoCandidateWarnsWithoutAnError)
{
    QTemporaryDir cDir;
    test::LogCapture cLog;
    // An empty folder is no failure: nothing is thrown, and the warning in the log is the one sign
    // of it.
    EXPECT_EQ(LoadAndCatch({cDir.path() + QLatin1Char('/')}), nullptr);
    EXPECT_TRUE(cLog.Text().endsWith(QStringLiteral("Warning: no plugin loaded.\n"))) << cLog.Text().toStdString();
}

TEST(PluginLoader, PluginsAreNamedAfterTheirFileAndFindEachOtherByIt)
{
#ifndef KALVEX_READELF
    GTEST_SKIP() << "readelf not found";
#else
    QProcess cReadelf;
    cReadelf.start(QStringLiteral(KALVEX_READELF), {QStringLiteral("-d"), s_sFirst + "Alpha.kvp"});
    // The limit is in milliseconds. The call also returns false when the program cannot be
    // started, so the output is read just after a finished run.
    ASSERT_TRUE(cReadelf.waitForFinished(30000));
    const QString sDynamic = QString::fromUtf8(cReadelf.readAllStandardOutput());
    // The name stored inside the library equals its file name. The system's loader matches a
    // needed library by that name, so a Beta already loaded from another folder satisfies Alpha in
    // the second pass.
    EXPECT_TRUE(sDynamic.contains(QStringLiteral("Library soname: [Alpha.kvp]"))) << sDynamic.toStdString();
    EXPECT_TRUE(sDynamic.contains(QStringLiteral("Shared library: [Beta.kvp]"))) << sDynamic.toStdString();
    // $ORIGIN stands for the folder of the library itself, so dependencies are looked for beside
    // it and one folder up.
    EXPECT_TRUE(sDynamic.contains(QStringLiteral("[$ORIGIN:$ORIGIN/..]"))) << sDynamic.toStdString();
#endif
}
