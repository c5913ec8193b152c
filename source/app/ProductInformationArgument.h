#pragma once
// The crash-report sender's product description: one "<ProductInformation .../>" element,
// written by an XML writer so that no value can leave its attribute, inside one double-quoted
// command-line argument in which each of the element's double quotes stands as three.

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace kalvex::detail {

QString ProductInformationArgument(const QList<std::pair<QString, QString>> &aAttributes);

} // namespace kalvex::detail
