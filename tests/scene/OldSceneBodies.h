#pragma once
// Hand-made scene bodies of older versions, field by field: the scene tests read them, and the
// scene body's fuzz target starts from them.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>

namespace kalvex::test {

/// The bytes of a stream file of an older version, written field by field.
class BodyBytes
{
public:
    explicit BodyBytes(int32_t iVersion) { Int(iVersion); }
    BodyBytes &Int(int32_t iValue)
    {
        m_aBytes.append(reinterpret_cast<const char *>(&iValue), sizeof(iValue));
        return *this;
    }
    BodyBytes &Text(const QString &sText)
    {
        const QByteArray aUtf8 = sText.toUtf8();
        Int(int32_t(aUtf8.size()));
        m_aBytes.append(aUtf8);
        return *this;
    }
    BodyBytes &Block(const QByteArray &aBytes)
    {
        Int(int32_t(aBytes.size()));
        m_aBytes.append(aBytes);
        return *this;
    }
    BodyBytes &Zeros(int iCount)
    {
        m_aBytes.append(QByteArray(iCount, '\0'));
        return *this;
    }
    /// A null node reference of files from 300 to 502: an empty class name and index −1.
    BodyBytes &NullReference() { return Text(QString()).Int(-1); }
    /// The node's name and its four null tree links, as files from 300 to 344 hold them.
    BodyBytes &TreeNode(const QString &sName)
    {
        Text(sName);
        for (int i = 0; i < 4; ++i)
            NullReference();
        return *this;
    }
    /// The view's settings record of files from 314 on: eleven switches.
    BodyBytes &ViewSettings() { return Zeros(11); }
    /// A camera record of files from 300 to 338: fixed values (all zero), the tree node,
    /// rotation centre and three locks.
    BodyBytes &CameraRecord()
    {
        Zeros(213);
        TreeNode(QStringLiteral("Old camera"));
        return Zeros(12 + 3);
    }
    const QByteArray &Bytes() const { return m_aBytes; }

private:
    QByteArray m_aBytes;
};

} // namespace kalvex::test
