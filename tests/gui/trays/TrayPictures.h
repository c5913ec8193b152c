#pragma once
// Small pictures for tray buttons, in a temporary folder: PNGs by Qt, TIFFs by ImageMagick.

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace kalvex::test {

struct TrayPictures
{
    /// A PNG of the size filled with the colour.
    QString Png(const QString &sName, const QColor &cColor, int iSize = 16)
    {
        QImage cImage(iSize, iSize, QImage::Format_RGB32);
        cImage.fill(cColor);
        const QString sPath = m_cFolder.filePath(sName);
        EXPECT_TRUE(cImage.save(sPath));
        return sPath;
    }
    /// A TIFF of 32-bit floating-point samples with the ImageMagick picture options given.
    QString FloatTiff(const QString &sName, const QStringList &aPicture)
    {
        const QString sPath = m_cFolder.filePath(sName);
        QProcess::execute(QStringLiteral(KALVEX_CONVERT),
                          aPicture + QStringList{QStringLiteral("-define"), QStringLiteral("quantum:format=floating-point"),
                                                 QStringLiteral("-depth"), QStringLiteral("32"), QStringLiteral("-compress"),
                                                 QStringLiteral("None"), sPath});
        EXPECT_TRUE(QFileInfo::exists(sPath)) << sName.toStdString();
        return sPath;
    }
    /// A file of the name holding bytes that are no picture.
    QString Broken(const QString &sName)
    {
        const QString sPath = m_cFolder.filePath(sName);
        QFile cFile(sPath);
        EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write("not a picture at all");
        return sPath;
    }

    QTemporaryDir m_cFolder;
};

} // namespace kalvex::test
