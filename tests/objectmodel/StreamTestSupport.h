#pragma once
// Helpers of the stream tests: capture the bytes a write produces, open a hand-built file for
// reading, delete the nodes a load created, and check raised errors.

#include "Error.h"
#include "objectmodel/LoadedLinkRules.h"
#include "objectmodel/XStream.h"

#include "StreamFixtures.h"
#include "support/ExpectError.h"

#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kalvex::test {

/// The bytes that fWrite adds to the data area of a new stream file.
inline QByteArray WrittenBytes(const std::function<void(Stream &)> &fWrite)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("written.kvx"));
    uint64_t iStart = 0, iEnd = 0;
    {
        XStream cStream;
        cStream.Open(sFile, true);
        iStart = cStream.CurrentPosition();
        fWrite(cStream);
        iEnd = cStream.CurrentPosition();
        cStream.Close();
    }
    return LoadBytes(sFile).mid(qsizetype(iStart), qsizetype(iEnd - iStart));
}

/// A hand-built file, saved and opened for loading.
struct OpenFixture
{
    explicit OpenFixture(const QByteArray &aBytes)
    {
        SaveBytes(Path(), aBytes);
        m_cStream.Open(Path(), false);
    }
    explicit OpenFixture(const Fixture &cFixture) : OpenFixture(cFixture.Build()) {}
    QString Path() const { return m_cDir.filePath(QStringLiteral("fixture.kvx")); }

    QTemporaryDir m_cDir;
    XStream m_cStream;
};

/// The data area of a current file with no classes listed, holding the given bytes.
inline Fixture DataFixture(const QByteArray &aData, int32_t iVersion = 505)
{
    Fixture cFixture;
    cFixture.m_iVersion = iVersion;
    cFixture.m_aOwnerData = aData;
    return cFixture;
}

/// The nodes that exist now.
inline int NodeCount()
{
    int iCount = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        ++iCount;
    return iCount;
}

/// Deletes, when it goes, every node created after it: loads hand their nodes to the caller.
class NodeSweep
{
public:
    NodeSweep()
    {
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            m_aBefore.insert(pNode);
    }
    ~NodeSweep()
    {
        // The links a load can set are cut first, so that no node takes another along that the
        // sweep deletes too; then one at a time, as a destructor may still take others with it.
        QVector<Node *> aNew;
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            if (!m_aBefore.contains(pNode))
                aNew.push_back(pNode);
        detail::CutLoadedLinks(aNew);
        for (Node *pNode = First(); pNode; pNode = First())
            delete pNode;
    }
    NodeSweep(const NodeSweep &) = delete;
    NodeSweep &operator=(const NodeSweep &) = delete;

private:
    Node *First() const
    {
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            if (!m_aBefore.contains(pNode))
                return pNode;
        return nullptr;
    }
    QSet<Node *> m_aBefore;
};

} // namespace kalvex::test
