#pragma once
// A stand-in for a layer view: an object named "view" that records where its context menu
// was asked for.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>

namespace kalvex::test {

class MenuViewDouble : public QObject
{
    Q_OBJECT

public:
    explicit MenuViewDouble(QObject *pParent) : QObject(pParent) { setObjectName(QStringLiteral("view")); }

    QList<QPoint> m_aMenuPositions;

public slots:
    void showMenu(QPoint p) { m_aMenuPositions.append(p); }
};

} // namespace kalvex::test
