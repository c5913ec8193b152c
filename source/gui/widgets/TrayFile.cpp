#include "gui/widgets/TrayFile.h"

#include <QtCore/QStringList>
#include <QtCore/QTextStream>

namespace GUI {

QList<TrayFileLine> ReadTrayFile(QIODevice &cDevice)
{
    QList<TrayFileLine> aLines;
    QTextStream cStream(&cDevice);
    cStream.setEncoding(QStringConverter::Utf8);
    for (QString sLine = cStream.readLine(); !sLine.isEmpty(); sLine = cStream.readLine())
    {
        const QStringList aFields = sLine.split(QLatin1Char(';'));
        const auto Field = [&aFields](qsizetype i) { return i < aFields.size() ? aFields[i] : QString(); };
        aLines.append({Field(0), Field(1), Field(2), Field(3), Field(4), Field(5).toInt() == 1});
    }
    return aLines;
}

} // namespace GUI
