// Writes the seed corpus of the stream fuzz target: the hand-built fixtures of every layout,
// a tree written by the stream itself, and geometries with levels, sculpt layers and their
// level data, so that the fuzzer reaches the readers of layer stacks and their links.
#include "TreeNode.h"
#include "app/Interactivity.h"
#include "objectmodel/XStream.h"

#include "mesh/LayeredGeometry.h"
#include "objectmodel/StreamFixtures.h"

#include <QtCore/QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const QString sFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(sFolder);
    int iIndex = 0;
    for (const QByteArray &aSeed : kalvex::test::TreeFixtures())
        if (!kalvex::test::SaveBytes(QStringLiteral("%1/seed%2.kvx").arg(sFolder).arg(iIndex++), aSeed))
            return 1;

    // A tree owns its children and deletes them with itself.
    auto *pRoot = new kalvex::TreeNode;
    auto *pFirst = new kalvex::TreeNode;
    pRoot->SetName(QStringLiteral("root"));
    pRoot->AddChild(pFirst);
    pRoot->AddChild(new kalvex::TreeNode);
    pFirst->AddAttribute(kalvex::Attribute::atVector, QStringLiteral("offset"));
    bool bWritten = false;
    {
        kalvex::XStream cStream;
        cStream.Open(QStringLiteral("%1/seed%2.kvx").arg(sFolder).arg(iIndex), true);
        cStream.WritePointer(pRoot);
        bWritten = cStream.Close();
    }
    delete pRoot;

    // Geometries of one and of three levels, each with three sculpt layers.
    kalvex::detail::SetNonInteractive(true);
    for (unsigned iLevels : {1u, 3u})
    {
        auto *pGeometry = new kalvex::XGeometry();
        kalvex::test::BuildLayeredGeometry(*pGeometry, iLevels);
        kalvex::XStream cStream;
        cStream.Open(QStringLiteral("%1/seed%2.kvx").arg(sFolder).arg(++iIndex), true);
        cStream.WritePointer(pGeometry);
        bWritten = cStream.Close() && bWritten;
        delete pGeometry;
    }
    return bWritten ? 0 : 1;
}
