#pragma once
// Damaged copies of a file the container wrote: every change to what the container records
// about its own structure (the header's positions, the class table, the contents table, the
// file's end), and a check that reading each copy either fails with a message or gives what
// the sound file gave.

#include "ClassDesc.h"
#include "Error.h"
#include "Node.h"
#include "objectmodel/LoadedLinkRules.h"
#include "objectmodel/XStream.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneLoadSupport.h"
#include "scene/XScene.h"
#include "support/SceneTreeSignature.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVector>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace kalvex::test {

struct Mutant
{
    QString m_sWhat;
    QByteArray m_aBytes;
    bool m_bTooNew = false; ///< a class version above what this program writes
    bool m_bOlder = false;  ///< a lower class version: the record reads as a genuine older one would
};

// Every structural mutation of the file: the header's positions, each class-table name and
// version, the count fields, each contents entry's name, position and length, and the end.
std::vector<Mutant> StructuralMutants(const QByteArray &aSound)
{
    std::vector<Mutant> aMutants;
    const auto Add = [&](const QString &sWhat, const std::function<void(QByteArray &)> &Change) {
        QByteArray aBytes = aSound;
        Change(aBytes);
        aMutants.push_back({sWhat, aBytes});
    };
    const auto AddValue = [&](const QString &sWhat, qsizetype iAt, auto tValue) {
        Add(sWhat, [&](QByteArray &a) { Put(a, iAt, tValue); });
    };
    const int64_t iTable = ValueAt<int64_t>(aSound, 4);
    const int64_t iThumbnail = ValueAt<int64_t>(aSound, 12);
    for (int64_t iValue : {iTable - 1, iTable + 1, int64_t(0), int64_t(aSound.size())})
        AddValue(QStringLiteral("table position %1").arg(iValue), 4, iValue);
    for (int64_t iValue : {iThumbnail - 1, iThumbnail + 1, int64_t(aSound.size()), int64_t(1) << 40, int64_t(20)})
        AddValue(QStringLiteral("thumbnail position %1").arg(iValue), 12, iValue);

    // Class table: count, then per class a name (length, bytes) and a version.
    qsizetype iAt = 268;
    const int32_t iClasses = ValueAt<int32_t>(aSound, iAt);
    for (int32_t iValue : {iClasses - 1, iClasses + 1})
        AddValue(QStringLiteral("class count %1").arg(iValue), iAt, iValue);
    iAt += 4;
    for (int32_t c = 0; c < iClasses; ++c)
    {
        const int32_t iLength = ValueAt<int32_t>(aSound, iAt);
        const qsizetype iName = iAt + 4, iVersionAt = iName + iLength;
        const int32_t iVersion = ValueAt<int32_t>(aSound, iVersionAt);
        const QString sName = QString::fromLatin1(aSound.mid(iName, iLength));
        Add(QStringLiteral("class %1 name").arg(sName), [&](QByteArray &a) { a[iName] = char(a[iName] ^ 0x20); });
        AddValue(QStringLiteral("class %1 name length").arg(sName), iAt, iLength + 1);
        for (int32_t iValue : {iVersion + 1, iVersion - 1, int32_t(-1), int32_t(0x7fffffff)})
            if (iValue != iVersion)
            {
                AddValue(QStringLiteral("class %1 version %2").arg(sName).arg(iValue), iVersionAt, iValue);
                // A version no release could have come to is damage, not a newer file.
                aMutants.back().m_bTooNew = iValue > iVersion && iValue <= 10000 && ClassDesc::ByName(sName);
                aMutants.back().m_bOlder = iValue >= 0 && iValue < iVersion;
            }
        iAt = iVersionAt + 4;
    }

    // Contents table: count, then per entry a name, its position and its length.
    iAt = qsizetype(iTable);
    const int32_t iEntries = ValueAt<int32_t>(aSound, iAt);
    for (int32_t iValue : {iEntries - 1, iEntries + 1})
        AddValue(QStringLiteral("entry count %1").arg(iValue), iAt, iValue);
    iAt += 4;
    for (int32_t e = 0; e < iEntries; ++e)
    {
        const int32_t iLength = ValueAt<int32_t>(aSound, iAt);
        const qsizetype iName = iAt + 4, iPositionAt = iName + iLength, iLengthAt = iPositionAt + 8;
        const int64_t iPosition = ValueAt<int64_t>(aSound, iPositionAt);
        const int64_t iSize = ValueAt<int64_t>(aSound, iLengthAt);
        Add(QStringLiteral("entry %1 name").arg(e), [&](QByteArray &a) { a[iName] = char(a[iName] ^ 0x20); });
        for (int64_t iValue : {iPosition - 1, iPosition + 1, int64_t(0), iTable})
            AddValue(QStringLiteral("entry %1 position %2").arg(e).arg(iValue), iPositionAt, iValue);
        for (int64_t iValue : {iSize - 1, iSize + 1, int64_t(0)})
            if (iValue != iSize)
                AddValue(QStringLiteral("entry %1 length %2").arg(e).arg(iValue), iLengthAt, iValue);
        iAt = iLengthAt + 8;
    }

    for (int iCut = 1; iCut <= 8; ++iCut)
        Add(QStringLiteral("cut by %1").arg(iCut), [&](QByteArray &a) { a.chop(iCut); });
    for (int iExtra : {1, 8})
        Add(QStringLiteral("%1 bytes appended").arg(iExtra), [&](QByteArray &a) { a.append(QByteArray(iExtra, '\0')); });
    return aMutants;
}

/// The bytes of the scene as the container writes it, through the file given.
inline QByteArray SavedSceneBytes(XScene &cScene, const QString &sFile)
{
    WriteSceneFile(cScene, sFile);
    return FileBytes(sFile);
}

/// The signature of the root when it is a scene: its node tree (SceneTreeSignature), then the
/// text fNodeText adds for each node of the tree below it, depth first.
inline QString SceneSignatureWith(const Node &cRoot, const std::function<void(const TreeNode &, QString &)> &fNodeText)
{
    const auto *pScene = dynamic_cast<const XScene *>(&cRoot);
    if (!pScene)
        return QStringLiteral("not a scene");
    QString sText = SceneTreeSignature(*pScene);
    const std::function<void(const TreeNode *)> Walk = [&](const TreeNode *pNode) {
        for (; pNode; pNode = pNode->NextSibling())
        {
            fNodeText(*pNode, sText);
            Walk(pNode->FirstChild());
        }
    };
    Walk(pScene->FirstChild());
    return sText;
}

/// Reads every structural mutant of the sound file as a scene is opened (the container's
/// structure checked as it is read, the first node taken as the root): each must either fail
/// with a message (an error, a read that says it left content out, or a first node of another
/// class than the sound file's, whose nodes are then all deleted as the scene load deletes
/// them) or give a root whose signature is that of the sound file (a lower class version
/// only needs to read without fault: a genuine older record may be converted). A root read is deleted
/// afterwards; a failed read must leave nothing of the file behind. Gives the number of
/// mutants that read the same root.
inline int ExpectEveryMutantFailsOrReadsTheSame(const QByteArray &aSound, const std::function<QString(const Node &)> &fSignature)
{
    QTemporaryDir cFolder;
    const QString sFile = QDir(cFolder.path()).filePath(QStringLiteral("mutant.kvx"));
    const ClassDesc *pRootClass = nullptr;
    const auto Read = [&](QString &outError, bool &outValid) -> std::unique_ptr<Node> {
        XStream cStream;
        cStream.m_bCheckStructure = true;
        try
        {
            cStream.Open(sFile, false);
            std::unique_ptr<Node> pRoot(cStream.ReadPointer());
            outValid = cStream.IsValid();
            if (!pRootClass || (pRoot && pRoot->RuntimeClass() == pRootClass))
                return pRoot;
            pRoot.release();
            QVector<Node *> aNodes;
            for (const XStream::ContentsEntry &cEntry : cStream.Contents())
                if (cEntry.m_pNode && !aNodes.contains(cEntry.m_pNode))
                    aNodes.push_back(cEntry.m_pNode);
            detail::CutLoadedLinks(aNodes);
            for (Node *pNode : std::as_const(aNodes))
                delete pNode;
            outError = QStringLiteral("the first node is not the root");
        }
        catch (Error *pError)
        {
            outError = pError->Message();
            pError->Discard();
        }
        return nullptr;
    };
    EXPECT_TRUE(WriteFileBytes(sFile, aSound));
    QString sError;
    bool bValid = false;
    std::unique_ptr<Node> pSound = Read(sError, bValid);
    EXPECT_TRUE(pSound && bValid) << sError.toStdString();
    if (!pSound)
        return 0;
    const QString sExpected = fSignature(*pSound);
    pRootClass = pSound->RuntimeClass();
    pSound.reset();

    int iSame = 0;
    for (const Mutant &cMutant : StructuralMutants(aSound))
    {
        SCOPED_TRACE(cMutant.m_sWhat.toStdString());
        EXPECT_TRUE(WriteFileBytes(sFile, cMutant.m_aBytes));
        int iNodesBefore = 0;
        for (const Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            ++iNodesBefore;
        sError.clear();
        bValid = false;
        if (std::unique_ptr<Node> pRoot = Read(sError, bValid); pRoot && bValid)
        {
            // A lower class version may convert values as a genuine older file needs.
            if (!cMutant.m_bOlder)
            {
                EXPECT_EQ(fSignature(*pRoot).toStdString(), sExpected.toStdString());
            }
            ++iSame;
            continue;
        }
        EXPECT_TRUE(!sError.isEmpty() || !bValid) << "a failed read says why";
        int iNodesAfter = 0;
        for (const Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            ++iNodesAfter;
        if (!sError.isEmpty())
        {
            EXPECT_EQ(iNodesAfter, iNodesBefore) << "a failed read keeps none of its nodes";
        }
    }
    return iSame;
}

} // namespace kalvex::test
