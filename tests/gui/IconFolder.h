#pragma once
// A temporary working folder with an "Icons" folder of plain coloured pictures, so that code
// which reads its pictures by relative path finds test pictures whose pixels are known. The
// previous working folder comes back when it ends.

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace kalvex::test {

class IconFolder
{
public:
    IconFolder() : m_sPrevious(QDir::currentPath())
    {
        QDir(m_cFolder.path()).mkpath(QStringLiteral("Icons"));
        QDir::setCurrent(m_cFolder.path());
    }
    ~IconFolder() { QDir::setCurrent(m_sPrevious); }
    IconFolder(const IconFolder &) = delete;
    IconFolder &operator=(const IconFolder &) = delete;

    /// Writes "Icons/<name>" (a PNG) filled with the colour.
    void Add(const QString &sName, const QColor &cColor, int iWidth = 8, int iHeight = 8) const
    {
        QImage cImage(iWidth, iHeight, QImage::Format_ARGB32);
        cImage.fill(cColor);
        cImage.save(QStringLiteral("Icons/") + sName, "PNG");
    }

private:
    QTemporaryDir m_cFolder;
    QString m_sPrevious;
};

} // namespace kalvex::test
