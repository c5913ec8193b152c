#pragma once
// Hand-built stream files for tests and the fuzz corpus. The bytes are laid out here from the
// container's description, with no code of the stream itself, so that the reader is checked
// against an independent writer.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace kalvex::test {

/// Appends little-endian numbers and stream texts to a byte array.
class ByteWriter
{
public:
    ByteWriter &U8(uint8_t iValue) { return Raw(&iValue, 1); }
    ByteWriter &I32(int32_t iValue) { return Raw(&iValue, 4); }
    ByteWriter &I64(int64_t iValue) { return Raw(&iValue, 8); }
    ByteWriter &F32(float fValue) { return Raw(&fValue, 4); }
    /// A text: its UTF-8 byte count (32 bits), then the bytes.
    ByteWriter &Text(const QString &sText) { return Utf8(sText.toUtf8()); }
    ByteWriter &Utf8(const QByteArray &aBytes)
    {
        I32(int32_t(aBytes.size()));
        return Bytes(aBytes);
    }
    ByteWriter &Bytes(const QByteArray &aBytes)
    {
        m_aBytes.append(aBytes);
        return *this;
    }
    ByteWriter &Zeros(int iCount)
    {
        m_aBytes.append(QByteArray(iCount, '\0'));
        return *this;
    }
    ByteWriter &Raw(const void *pData, int iSize)
    {
        m_aBytes.append(static_cast<const char *>(pData), iSize);
        return *this;
    }
    void PatchI64(int64_t iAt, int64_t iValue) { std::memcpy(m_aBytes.data() + iAt, &iValue, 8); }
    int64_t Size() const { return m_aBytes.size(); }
    const QByteArray &Data() const { return m_aBytes; }

private:
    QByteArray m_aBytes;
};

inline bool SaveBytes(const QString &sFileName, const QByteArray &aBytes)
{
    QFile cFile(sFileName);
    return cFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && cFile.write(aBytes) == aBytes.size();
}

inline QByteArray LoadBytes(const QString &sFileName)
{
    QFile cFile(sFileName);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

/// One node stored in a file: its class name and the bytes of its data.
struct FixtureEntry
{
    QString m_sClassName;
    QByteArray m_aData;
};

/// A container file of a given version:
/// - 505 and above: version, table position, thumbnail position, header word, zeros to 268,
///   class table, owner data, the entries' data, contents table;
/// - 503, 504: version, table position, class table at 12, the rest as above;
/// - 502: version, class table at 4, owner data (no contents table);
/// - 501 and below: version, owner data at 4.
struct Fixture
{
    int32_t m_iVersion = 505;
    std::vector<std::pair<QString, int32_t>> m_aClasses;
    QByteArray m_aOwnerData;
    std::vector<FixtureEntry> m_aEntries;
    int64_t m_iThumbnailPosition = 0;
    int32_t m_iHeaderWord = 0;

    QByteArray Build() const
    {
        ByteWriter cOut;
        cOut.I32(m_iVersion);
        if (m_iVersion > 502)
            cOut.I64(0);
        if (m_iVersion > 504)
        {
            cOut.I64(m_iThumbnailPosition).I32(m_iHeaderWord);
            cOut.Zeros(268 - 24);
        }
        if (m_iVersion > 501)
        {
            cOut.I32(int32_t(m_aClasses.size()));
            for (const auto &[sName, iVersion] : m_aClasses)
                cOut.Text(sName).I32(iVersion);
        }
        cOut.Bytes(m_aOwnerData);
        if (m_iVersion <= 502)
            return cOut.Data();
        std::vector<std::pair<int64_t, int64_t>> aPlaces;
        for (const FixtureEntry &cEntry : m_aEntries)
        {
            aPlaces.emplace_back(cOut.Size(), cEntry.m_aData.size());
            cOut.Bytes(cEntry.m_aData);
        }
        const int64_t iTable = cOut.Size();
        cOut.I32(int32_t(m_aEntries.size()));
        for (size_t i = 0; i < m_aEntries.size(); ++i)
            cOut.Text(m_aEntries[i].m_sClassName).I64(aPlaces[i].first).I64(aPlaces[i].second);
        cOut.PatchI64(4, iTable);
        return cOut.Data();
    }
};

/// The node part of stored data for a given file version of the node class: the string ID,
/// from version 1 the display name, from version 2 the added attributes (none here).
inline QByteArray NodePart(const QString &sStringID, const QString &sDisplayName, int iNodeFileVersion)
{
    ByteWriter cOut;
    cOut.Text(sStringID);
    if (iNodeFileVersion > 0)
        cOut.Text(sDisplayName);
    if (iNodeFileVersion > 1)
        cOut.I32(0);
    return cOut.Data();
}

/// A small scene of tree nodes for every layout: a root with two children, as the tree node
/// stores itself (node part; parent, first child, previous and next sibling; locked and
/// visible flags). Used as seeds of the fuzz corpus.
inline std::vector<QByteArray> TreeFixtures()
{
    auto TreeData = [](const QString &sName, int32_t iParent, int32_t iChild, int32_t iPrevious, int32_t iNext) {
        ByteWriter cOut;
        cOut.Bytes(NodePart(sName, sName, 2)).I32(iParent).I32(iChild).I32(iPrevious).I32(iNext).U8(0).U8(1);
        return cOut.Data();
    };
    std::vector<QByteArray> aFixtures;
    for (int32_t iVersion : {505, 504})
    {
        Fixture cFile;
        cFile.m_iVersion = iVersion;
        cFile.m_aClasses = {{QStringLiteral("Node"), 2}, {QStringLiteral("TreeNode"), 0}};
        cFile.m_aOwnerData = ByteWriter().I32(0).Data();
        cFile.m_aEntries = {{QStringLiteral("TreeNode"), TreeData(QStringLiteral("root"), -1, 1, -1, -1)},
                            {QStringLiteral("TreeNode"), TreeData(QStringLiteral("a"), 0, -1, -1, 2)},
                            {QStringLiteral("TreeNode"), TreeData(QStringLiteral("b"), 0, -1, 1, -1)}};
        aFixtures.push_back(cFile.Build());
    }
    {
        // 502: references carry class names; the first child is stored inline.
        Fixture cFile;
        cFile.m_iVersion = 502;
        cFile.m_aClasses = {{QStringLiteral("Node"), 1}};
        ByteWriter cOut;
        cOut.Text(QStringLiteral("TreeNode")).I32(-1);
        cOut.Bytes(NodePart(QStringLiteral("root"), QStringLiteral("root"), 1));
        cOut.Text(QString()).I32(-1);                    // parent: none
        cOut.Text(QStringLiteral("TreeNode")).I32(-1);   // first child, inline
        cOut.Bytes(NodePart(QStringLiteral("a"), QStringLiteral("a"), 1));
        cOut.Text(QStringLiteral("TreeNode")).I32(0);    // its parent: node table index 0
        cOut.Text(QString()).I32(-1).Text(QString()).I32(-1).Text(QString()).I32(-1);
        cOut.U8(0).U8(1);
        cOut.Text(QString()).I32(-1).Text(QString()).I32(-1);
        cOut.U8(0).U8(1);
        cFile.m_aOwnerData = cOut.Data();
        aFixtures.push_back(cFile.Build());
    }
    {
        Fixture cFile;
        cFile.m_iVersion = 299;
        cFile.m_aOwnerData = ByteWriter().Text(QStringLiteral("TreeNode")).Text(QStringLiteral("root")).Data();
        aFixtures.push_back(cFile.Build());
    }
    return aFixtures;
}

} // namespace kalvex::test
