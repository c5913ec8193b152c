#pragma once
// The interface services of a program without a controller that runs commands on an active
// geometry: they keep the active geometry and the last heads-up message, installed while the
// object lives.

#include "objectmodel/InterfaceServices.h"

#include <QtCore/QString>

namespace kalvex::test {

class ActiveGeometryInterface : public detail::InterfaceServices
{
public:
    ActiveGeometryInterface() : m_pBefore(detail::InterfaceServices::Install(this)) {}
    ~ActiveGeometryInterface() override { detail::InterfaceServices::Install(m_pBefore); }
    ActiveGeometryInterface(const ActiveGeometryInterface &) = delete;
    ActiveGeometryInterface &operator=(const ActiveGeometryInterface &) = delete;
    void SetActiveGeometry(Geometry *pGeometry) override { m_pActive = pGeometry; }
    Geometry *ActiveGeometry() const override { return m_pActive; }
    void ShowHUDMessage(int, const QString &sText, const QString &, const QString &) override { m_sLast = sText; }

    Geometry *m_pActive = nullptr;
    QString m_sLast; ///< the last heads-up message shown

private:
    detail::InterfaceServices *m_pBefore;
};

} // namespace kalvex::test
