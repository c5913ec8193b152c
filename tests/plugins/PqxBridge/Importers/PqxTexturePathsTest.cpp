// Where an imported texture's file is found: the name as written, else beside the imported
// file or in the project's folder, and nothing when none holds it.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/ProjectFolder.h"

#include "app/KernelFolders.h"

#include "core/documents/KPqxDocumentInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test::pqxtexturepaths {

namespace {

// Creates the missing folders and an empty file, since only the file's existence matters to the
// lookup. The path comes back absolute, which is the form the expected results are compared in.
QString TouchTextureFile(const QString &sPath)
{
    QDir().mkpath(QFileInfo(sPath).path());
    QFile cFile(sPath);
    cFile.open(QIODevice::WriteOnly);
    return QFileInfo(sPath).absoluteFilePath();
}

} // namespace

class PqxTexturePaths : public PqxImportFixture
{
protected:
    // The project directory is set outside the fixture's own data, so it is cleared here. This
    // also happens when a test stops early, and keeps the setting from reaching the next test.
    ~PqxTexturePaths() override { detail::SetProjectFilesDirectory(QString()); }
};

TEST_F(PqxTexturePaths, ANameIsFoundAsWrittenBesideTheFileOrInTheProject)
{
    QTemporaryDir cRoot;
    const QString sDocument = cRoot.filePath(QStringLiteral("D"));
    const QString sProject = cRoot.filePath(QStringLiteral("P"));
    const QString sOwn = TouchTextureFile(cRoot.filePath(QStringLiteral("own/wood.png")));
    TouchTextureFile(sDocument + QStringLiteral("/own/wood.png")); // a decoy the written name never reaches
    const QString sBeside = TouchTextureFile(sDocument + QStringLiteral("/wood.png"));
    const QString sInProject = TouchTextureFile(sProject + QStringLiteral("/tex/stone.png"));
    // A scene may come without document info, and the source path below needs one to be stored in.
    if (!m_pPqxScene->GetDocumentInfo())
        m_pPqxScene->SetDocumentInfo(pqxsdk_2012_0::KPqxDocumentInfo::Create(m_pManager, ""));
    // Only the folder of this path matters for the lookup; scene.pqx itself is never created.
    m_pPqxScene->GetDocumentInfo()->SrcDocumentUrl.Set(
        pqxsdk_2012_0::KString((sDocument + QStringLiteral("/scene.pqx")).toUtf8().constData()));
    detail::SetProjectFilesDirectory(sProject + QStringLiteral("/s.kvx"));
    EXPECT_EQ(ProjectFolder(), sProject) << "the folder above \"s-files\"";

    struct PathCase
    {
        QString sName;
        QString sFound;
    };
    // "maps/wood.png" is found as D/wood.png, so its folder is dropped beside the document, while
    // "tex/stone.png" keeps its folder below P. The absolute "gone/wood.png" yields nothing
    // although D holds a wood.png.
    const std::vector<PathCase> aCases = {
        {sOwn, sOwn},
        {QStringLiteral("maps/wood.png"), sBeside},
        {QStringLiteral("tex/stone.png"), sInProject},
        {cRoot.filePath(QStringLiteral("gone/wood.png")), QString()}, // absolute: only tested
        {QStringLiteral("maps/missing.png"), QString()},
        {QStringLiteral("tex"), QString()}, // a folder is no texture
        {QString(), QString()},
    };
    for (const PathCase &c : aCases)
        EXPECT_EQ(m_cData.ResolveTexturePath(c.sName), c.sFound) << c.sName.toStdString();

    // With no project set, the name that was found in P a moment ago resolves to nothing.
    detail::SetProjectFilesDirectory(QString());
    EXPECT_EQ(ProjectFolder(), QString());
    EXPECT_EQ(m_cData.ResolveTexturePath(QStringLiteral("tex/stone.png")), QString());
    // A texture that cannot be found is no problem of the import as far as the lookup is
    // concerned.
    EXPECT_FALSE(m_cData.m_bProblems);
}

} // namespace kalvex::test::pqxtexturepaths
