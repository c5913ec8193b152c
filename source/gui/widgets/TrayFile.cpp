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

void WriteTrayFile(QIODevice &cDevice, const QList<TrayFileLine> &aLines)
{
    QTextStream cStream(&cDevice);
    cStream.setEncoding(QStringConverter::Utf8);
    const auto OneLine = [](QString sField) {
        sField.remove(QLatin1Char('\n'));
        sField.remove(QLatin1Char('\r'));
        return sField;
    };
    for (const TrayFileLine &cLine : aLines)
        cStream << OneLine(cLine.m_sKind) << ';' << OneLine(cLine.m_sName) << ';' << OneLine(cLine.m_sImagePath) << ';'
                << OneLine(cLine.m_sLabel) << ';' << OneLine(cLine.m_sExtra) << ';' << (cLine.m_bLabelEdited ? '1' : '0')
                << '\n';
}

} // namespace GUI
