#pragma once
// Damaged copies of a saved scene that the loader must refuse, each with the texts that name
// its cause: first words that are no version, a 1-byte file, a class table short by one and a
// class name one byte longer, a transformation whose flags are FF FF FF 7F, and contents
// entries whose data overlaps or runs past the data. The refusal tests and the scene-load
// fuzz target's seeds are made from them.

#include "scene/FileBytesAt.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <cstdint>
#include <functional>
#include <vector>

namespace kalvex::test {

/// One entry of a file's contents table.
struct StoredEntry
{
    QString m_sClass;
    qsizetype m_iNameAt = 0;     ///< where its name's length is stored
    qsizetype m_iPositionAt = 0; ///< where its position is stored; its length follows
    int64_t m_iPosition = 0;
    int64_t m_iLength = 0;
};

inline QVector<StoredEntry> StoredEntries(const QByteArray &aFile)
{
    QVector<StoredEntry> aEntries;
    qsizetype iAt = qsizetype(ValueAt<int64_t>(aFile, 4));
    const int32_t iCount = ValueAt<int32_t>(aFile, iAt);
    iAt += 4;
    for (int32_t i = 0; i < iCount && iAt < aFile.size(); ++i)
    {
        StoredEntry cEntry;
        cEntry.m_iNameAt = iAt;
        const int32_t iName = ValueAt<int32_t>(aFile, iAt);
        cEntry.m_sClass = QString::fromUtf8(aFile.mid(iAt + 4, iName));
        cEntry.m_iPositionAt = iAt + 4 + iName;
        cEntry.m_iPosition = ValueAt<int64_t>(aFile, cEntry.m_iPositionAt);
        cEntry.m_iLength = ValueAt<int64_t>(aFile, cEntry.m_iPositionAt + 8);
        aEntries.push_back(cEntry);
        iAt = cEntry.m_iPositionAt + 16;
    }
    return aEntries;
}

struct RefusalCase
{
    QString m_sWhat;
    QByteArray m_aBytes;
    QStringList m_aCause; ///< texts the refusal holds
};

/// The damaged copies of a scene file the program saved, which stores a transformation followed
/// by another node; empty when the file holds none.
inline std::vector<RefusalCase> RefusalCases(const QByteArray &aSound)
{
    const QVector<StoredEntry> aEntries = StoredEntries(aSound);
    qsizetype iTransformation = -1;
    for (qsizetype i = 0; i + 1 < aEntries.size() && iTransformation < 0; ++i)
        if (aEntries[i].m_sClass == QLatin1String("XTransformation"))
            iTransformation = i;
    if (iTransformation < 0)
        return {};
    const StoredEntry cTransformation = aEntries[iTransformation];
    const StoredEntry cNext = aEntries[iTransformation + 1];
    const int64_t iTable = ValueAt<int64_t>(aSound, 4);
    const int32_t iClasses = ValueAt<int32_t>(aSound, 268);
    const int32_t iFirstName = ValueAt<int32_t>(aSound, 272);

    const QString sNoSceneFile = QStringLiteral("It is not a Kalvex scene file.");
    const QString sDamaged = QStringLiteral("The file is damaged: ");
    std::vector<RefusalCase> aCases;
    const auto Add = [&](const QString &sWhat, const std::function<void(QByteArray &)> &fDamage, const QStringList &aCause) {
        QByteArray aBytes = aSound;
        fDamage(aBytes);
        aCases.push_back({sWhat, aBytes, aCause});
    };
    for (const int32_t iWord : {0, 1, -1, -2, int32_t(0x80000000u)})
        Add(QStringLiteral("version word %1").arg(iWord), [iWord](QByteArray &a) { Put(a, 0, iWord); }, {sNoSceneFile});
    Add(QStringLiteral("a 1-byte file"), [](QByteArray &a) { a.truncate(1); }, {sNoSceneFile});
    Add(QStringLiteral("class table short by one"), [&](QByteArray &a) { Put(a, 268, iClasses - 1); },
        {sDamaged + QStringLiteral("its data does not begin where its class table ends")});
    Add(QStringLiteral("first class name one byte longer"), [&](QByteArray &a) { Put(a, 272, iFirstName + 1); },
        {sDamaged, QStringLiteral("of its class table")});
    Add(QStringLiteral("transformation flags FF FF FF 7F"),
        [&](QByteArray &a) { Put(a, qsizetype(cTransformation.m_iPosition), uint32_t(0x7FFFFFFF)); },
        {sDamaged + QStringLiteral("its XTransformation node (contents entry %1, at byte %2) cannot be read")
                        .arg(iTransformation)
                        .arg(cTransformation.m_iPosition),
         QStringLiteral("a flag at byte %1 holds 255, which is neither 0 nor 1").arg(cTransformation.m_iPosition)});
    Add(QStringLiteral("an entry whose data starts inside the one before"),
        [&](QByteArray &a) { Put(a, cNext.m_iPositionAt, cNext.m_iPosition - 1); },
        {sDamaged + QStringLiteral("the data of its %1 node (contents entry %2) overlaps that of its XTransformation node "
                                   "(contents entry %3)")
                        .arg(cNext.m_sClass)
                        .arg(iTransformation + 1)
                        .arg(iTransformation)});
    Add(QStringLiteral("an entry whose data runs into the next"),
        [&](QByteArray &a) { Put(a, cTransformation.m_iPositionAt + 8, cTransformation.m_iLength + 1); },
        {sDamaged, QStringLiteral("overlaps")});
    Add(QStringLiteral("an entry whose data runs past the end"),
        [&](QByteArray &a) { Put(a, cNext.m_iPositionAt + 8, iTable - cNext.m_iPosition + 1); },
        {sDamaged + QStringLiteral("the data of its %1 node (contents entry %2, %3 bytes from byte %4) runs past the end "
                                   "of the data")
                        .arg(cNext.m_sClass)
                        .arg(iTransformation + 1)
                        .arg(iTable - cNext.m_iPosition + 1)
                        .arg(cNext.m_iPosition)});
    return aCases;
}

} // namespace kalvex::test
