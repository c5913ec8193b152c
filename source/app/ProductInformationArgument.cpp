#include "app/ProductInformationArgument.h"

#include <QtCore/QXmlStreamWriter>

namespace kalvex::detail {

QString ProductInformationArgument(const QList<std::pair<QString, QString>> &aAttributes)
{
    QString sElement;
    QXmlStreamWriter cWriter(&sElement);
    cWriter.writeEmptyElement(QStringLiteral("ProductInformation"));
    for (const auto &[sName, sValue] : aAttributes)
        cWriter.writeAttribute(sName, sValue);
    // Ending the document writes the element's "/>", and a line end that is no part of it.
    cWriter.writeEndDocument();
    if (sElement.endsWith(u'\n'))
        sElement.chop(1);
    sElement.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + sElement + u'"';
}

} // namespace kalvex::detail
