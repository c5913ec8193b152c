#pragma once
// Stored records of extraction operations built by hand, for every version the reader knows:
// a memory stream that claims a stream version and the class versions of `Info` and
// `Mapper`, and the writer of one record in the field order of that version.

#include "Bakeworks/Info.h"
#include "Bakeworks/Mapper.h"

#include "Kernel.h"
#include "TangentGenerator.h"
#include "TreeNode.h"
#include "objectmodel/MemoryStream.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex::test {

/// A memory stream of the given version with the given class versions of `Info` and
/// `Mapper` (−1: the class is missing from the file).
class VersionedStream : public detail::MemoryStream
{
public:
    VersionedStream(int iVersion, int iInfoVersion, int iMapperVersion)
        : m_iVersion(iVersion), m_iInfoVersion(iInfoVersion), m_iMapperVersion(iMapperVersion)
    {
    }
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    int Version() const override { return m_iVersion; }
    int ClassVersion(const ClassDesc *pClass) const override
    {
        if (pClass == Info::StaticClass())
            return m_iInfoVersion;
        if (pClass == Mapper::StaticClass())
            return m_iMapperVersion;
        return MemoryStream::ClassVersion(pClass);
    }

    int m_iVersion, m_iInfoVersion, m_iMapperVersion;
};

/// The fields of one stored operation; each is written only where its version holds it.
struct OperationRecord
{
    QString m_sOldName;                          ///< before 300
    std::vector<Node *> m_aTargets;              ///< one before 401
    int32_t m_iTargetMode = 0;
    int32_t m_iLowInteger = 0;                   ///< before 318
    Node *m_pOldSource = nullptr;                ///< a level before 209, a geometry before 378
    bool m_bSourceCount = true;                  ///< after 353
    std::vector<Node *> m_aSources;
    bool m_bLow = false, m_bHigh = false;        ///< from 318
    int32_t m_iHighInteger = 0;                  ///< before 318
    QString m_sReserved;
    // Before 378: the normal-map and displacement-map settings.
    bool a = false, s = true, b = false;
    QString na, nb;
    int32_t t = 1, f = -1, g = -1;
    bool d = true;                               ///< after 319
    // Info version 0: the resolution, the ray settings and the locate method.
    int32_t w = 0, h = 0;
    float r = 1.0f;
    int32_t c = 0;
    bool p = true;
    int32_t l = -1;
    TangentGenerator *m_pGenerator = nullptr;     ///< its own record, from 127
    bool m_bSmoothUVs = false;                    ///< from 156
    TreeNode *m_pTreeNode = nullptr;              ///< its record after 339 (an unnamed node's when null)
    /// Mapper version 0 after 377: class names with their component records.
    std::vector<std::pair<QString, Node *>> m_aNamedComponents;
    // Mapper version 1 and later.
    std::vector<Node *> m_aComponents;
    Node *m_pLayout = nullptr, *m_pLocator = nullptr;
    int32_t m_iLocateMethod = 0;                  ///< Mapper version 2
};

/// Writes the record as a stream of its version holds it.
inline void WriteRecord(VersionedStream &o, OperationRecord &cRecord)
{
    const int V = o.m_iVersion, CI = o.m_iInfoVersion, CM = o.m_iMapperVersion;
    const uint8_t iZero = 0;
    const int32_t iNothing = 0;
    QString sEmpty;
    if (V < 300)
        o << cRecord.m_sOldName;
    if (V < 401)
        o.WritePointer(cRecord.m_aTargets.empty() ? nullptr : cRecord.m_aTargets[0]);
    else
    {
        o << uint32_t(cRecord.m_aTargets.size());
        for (Node *pTarget : cRecord.m_aTargets)
            o.WritePointer(pTarget);
        o << cRecord.m_iTargetMode;
    }
    if (V < 318)
        o << cRecord.m_iLowInteger;
    if (CI < 1)
        o << iZero;
    if (V < 378)
        o.WritePointer(cRecord.m_pOldSource);
    if (V > 353 && cRecord.m_bSourceCount)
    {
        o << uint32_t(cRecord.m_aSources.size());
        for (Node *pSource : cRecord.m_aSources)
            o.WritePointer(pSource);
    }
    if (V >= 300)
        o << sEmpty;
    if (V < 318)
        o << cRecord.m_iHighInteger;
    else
        o << cRecord.m_bLow << cRecord.m_bHigh;
    o << cRecord.m_sReserved;
    if (V < 378)
        o << cRecord.a << cRecord.na << cRecord.s << cRecord.b << cRecord.nb;
    if (CI < 1)
        o << iZero << iNothing << iNothing << cRecord.w << cRecord.h << iNothing;
    if (V < 378)
        o << cRecord.t << cRecord.f << cRecord.g;
    if (V < 127)
        o << iZero << iZero;
    else if (cRecord.m_pGenerator)
        cRecord.m_pGenerator->Serialize(o);
    if (CI < 1)
        o << cRecord.r << cRecord.c << cRecord.p;
    if (V >= 156)
        o << cRecord.m_bSmoothUVs;
    if (V >= 212 && CI < 1)
        o << iZero;
    if (V > 219 && V < 319)
        o << iNothing;
    if (V > 221 && CI < 1)
        o << iZero;
    if (V < 378)
    {
        if (V > 222)
            o << iZero;
        if (V > 319)
            o << cRecord.d;
    }
    if (V > 339)
    {
        TreeNode cUnnamed;
        (cRecord.m_pTreeNode ? cRecord.m_pTreeNode : &cUnnamed)->TreeNode::Serialize(o);
    }
    if (V > 347 && CI < 1)
        o << iNothing << cRecord.l;
    if (V > 377 && CM < 1)
    {
        for (auto &[sName, pComponent] : cRecord.m_aNamedComponents)
        {
            o << sName;
            pComponent->Serialize(o);
        }
        o << sEmpty;
    }
    if (CM > 0)
    {
        o << uint32_t(cRecord.m_aComponents.size());
        for (Node *pComponent : cRecord.m_aComponents)
            o.WritePointer(pComponent);
        o.WritePointer(cRecord.m_pLayout);
        o.WritePointer(cRecord.m_pLocator);
    }
    if (CM >= 2)
        o << cRecord.m_iLocateMethod;
}

} // namespace kalvex::test
