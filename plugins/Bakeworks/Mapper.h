#pragma once
// The extraction that other plug-ins create through Bakeworks::CreateInstances. It keeps
// everything it is given and logs it when run; it samples nothing and writes no map.

#include "Info.h"

#include <QtCore/QList>

#include <memory>
#include <vector>

namespace kalvex {

/// Owns its components (one "Vector Displacement Map", linked to this extraction) and the
/// tangent generator it was handed. Thread-safety: GUI thread only.
class Mapper : public Info
{
    KALVEX_DECLARE_CLASS(Mapper)

public:
    Mapper();
    ~Mapper() override;

    void SetTargetCount(int iCount) override;
    void SetTarget(int iIndex, SubdivisionLevel *pLevel) override;
    void SetSourceCount(unsigned iCount) override;
    void SetSource(unsigned iIndex, SubdivisionLevel *pLevel) override;
    Component *ComponentByName(const QString &sName) const override;
    void SetSmoothing(bool bTargets, bool bSources) override;
    void SetMapWidth(int iWidth) override;
    void SetMapHeight(int iHeight) override;
    void SetTangentGenerator(TangentGenerator *pGenerator) override;
    /// Logs the targets, sources, map size, smoothing switches, the tangent generator's class
    /// and each enabled component with its file; false, since no map is written.
    bool Execute(bool bInteractive) override;

    QList<SubdivisionLevel *> m_aTargets;
    QList<SubdivisionLevel *> m_aSources;
    int m_iMapWidth = 0;
    int m_iMapHeight = 0;
    bool m_bLowLimitSurface = false;
    bool m_bHighLimitSurface = false;
    std::unique_ptr<TangentGenerator> m_pTangentGenerator;
    std::vector<std::unique_ptr<Component>> m_aComponents;
};

} // namespace kalvex
