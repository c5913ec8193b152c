/*
 * Checks how XRef turns a name into paths through its base folders: the folder added last is tried
 * first, and a wildcard search follows the same order. The folders are temporary ones filled with
 * empty files.
 */
#include "scene/XRef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Opening for writing creates the file, and the destructor closes it. A failed assertion leaves
// only this function, not the calling test.
void Touch(const QString &sPath)
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly)) << sPath.toStdString();
}

QStringList Names(const QList<QFileInfo> &aEntries)
{
    QStringList aNames;
    for (const QFileInfo &cEntry : aEntries)
        aNames << cEntry.absoluteFilePath();
    return aNames;
}

} // namespace

TEST(XRef, LaterBaseFoldersComeFirst)
{
    QTemporaryDir cA, cB, cElsewhere;
    for (const QTemporaryDir *pDir : {&cA, &cB})
    {
        ASSERT_TRUE(QDir(pDir->path()).mkdir(QStringLiteral("Stamps")));
        Touch(pDir->filePath(QStringLiteral("shared.txt")));
    }
    Touch(cA.filePath(QStringLiteral("Stamps/a1.png")));
    Touch(cB.filePath(QStringLiteral("Stamps/b1.png")));
    XRef cRef;
    cRef.AddAbsoluteUrl(cA.path());
    // A relative folder adds no candidate: shared.txt below resolves to two paths, not three.
    cRef.AddAbsoluteUrl(QStringLiteral("relative/folder"));
    cRef.AddAbsoluteUrl(cB.path());

    struct Case
    {
        QString m_sName;
        QStringList m_aCandidates;
        QString m_sResolved;
    };
    // An absolute name is its own single candidate even though no such file exists, while a
    // relative name found nowhere has none and comes back unchanged.
    const QString sMissingAbsolute = cElsewhere.filePath(QStringLiteral("nothing.txt"));
    for (const Case &c : {Case{QStringLiteral("shared.txt"),
                               {cB.filePath(QStringLiteral("shared.txt")), cA.filePath(QStringLiteral("shared.txt"))},
                               cB.filePath(QStringLiteral("shared.txt"))},
                          Case{QStringLiteral("missing.txt"), {}, QStringLiteral("missing.txt")},
                          Case{sMissingAbsolute, {sMissingAbsolute}, sMissingAbsolute}})
    {
        EXPECT_EQ(cRef.ResolveUrls(c.m_sName), c.m_aCandidates) << c.m_sName.toStdString();
        EXPECT_EQ(cRef.ResolveUrl(c.m_sName), c.m_sResolved) << c.m_sName.toStdString();
    }

    // b1 comes before a1, so the order is that of the folders and not of the file names.
    EXPECT_EQ(Names(cRef.ResolveUrls(QStringLiteral("Stamps"), QStringLiteral("*.*"), QDir::Files)),
              (QStringList{cB.filePath(QStringLiteral("Stamps/b1.png")), cA.filePath(QStringLiteral("Stamps/a1.png"))}));

    // Copies keep the folders.
    XRef cCopy(cRef);
    EXPECT_EQ(cCopy.ResolveUrl(QStringLiteral("shared.txt")), cB.filePath(QStringLiteral("shared.txt")));
}
