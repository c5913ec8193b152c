#pragma once
// Geometries for the geometry and sculpt-layer tests: a geometry owning a chain of levels
// built from the shared test meshes, renderers that count what they are told, and a stream
// over memory that claims any version and gives node references back as they were written.

#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "Stream.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestLevels.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <functional>
#include <vector>

namespace kalvex::test {

/// What the renderers of a test were told.
struct RendererCounts
{
    int m_iMeshChanges = 0;
    int m_iPositionChanges = 0;
};

/// A renderer (level of detail 1.0, or another) that counts into the test's record; the
/// level owns it as a child.
class CountingRenderer : public MeshRenderer
{
public:
    CountingRenderer(RendererCounts &cCounts, float fLOD) : m_cCounts(cCounts), m_fLOD(fLOD) {}
    void OnMeshChange() override { ++m_cCounts.m_iMeshChanges; }
    void OnVertexPositionChange(unsigned, unsigned) override { ++m_cCounts.m_iPositionChanges; }
    void OnVertexStateChange(unsigned, unsigned) override {}
    float LODLevel() const override { return m_fLOD; }
    void SetLODLevel(float fLevel) override { m_fLOD = fLevel; }
    bool WireFrameMode() const override { return false; }
    void SetWireFrameMode(bool) override {}

    RendererCounts &m_cCounts;
    float m_fLOD;
};

inline CountingRenderer *AttachRenderer(XSubdivisionLevel &cLevel, RendererCounts &cCounts, float fLOD = 1.0f)
{
    auto *pRenderer = new CountingRenderer(cCounts, fLOD);
    cLevel.AddChild(pRenderer);
    cLevel.m_aRenderers.Add(pRenderer);
    return pRenderer;
}

/// The services, a temporary folder, level messages on, and one geometry that the test may
/// give levels; the geometry goes first, taking its levels and layers with it.
struct GeometryFixture
{
    GeometryFixture()
    {
        m_bLevelMessages = detail::SubdivisionSettings::LevelMessages();
        detail::SubdivisionSettings::SetLevelMessages(true);
        m_pGeometry = new XGeometry();
    }
    ~GeometryFixture()
    {
        delete m_pGeometry;
        detail::SubdivisionSettings::SetLevelMessages(m_bLevelMessages);
    }
    GeometryFixture(const GeometryFixture &) = delete;
    GeometryFixture &operator=(const GeometryFixture &) = delete;

    /// Level 0 from the mesh, then iLevels − 1 subdivisions.
    XSubdivisionLevel *Build(const PlainMesh &cMesh, unsigned iLevels)
    {
        XSubdivisionLevel *pBase = MakeLevel(cMesh).release();
        m_pGeometry->AddLevel(pBase, false);
        for (unsigned i = 1; i < iLevels; ++i)
            EXPECT_TRUE(m_pGeometry->GetHighestLevel()->MapNextLevel(true));
        return pBase;
    }
    XSubdivisionLevel *Level(unsigned i) const
    {
        XSubdivisionLevel *p = m_pGeometry->GetLowestLevel();
        while (p && i-- > 0)
            p = p->NextLevel(false);
        return p;
    }
    std::vector<QString> Boxes() const
    {
        std::vector<QString> aTexts;
        for (const auto &cCall : m_cServices.m_cApplication.m_aMessageBoxes)
            aTexts.push_back(cCall.m_sText);
        return aTexts;
    }

    TemporaryFolder m_cTemp;
    ServiceFixture m_cServices;
    XGeometry *m_pGeometry = nullptr;

private:
    bool m_bLevelMessages;
};

/// A stream over memory. Storing appends to the bytes; loading reads them back from the
/// start. A node reference is written as its pointer value, so reading into the same objects
/// gives the same references back. Every class reads at its registered stream version unless
/// the test says otherwise.
class MemoryStream : public Stream
{
public:
    explicit MemoryStream(int iVersion = 505) : m_iVersion(iVersion) {}

    bool IsStoring() const override { return m_bStoring; }
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    int Version() const override { return m_iVersion; }
    int ClassVersion(const ClassDesc *pClass) const override
    {
        return m_iClassVersion != s_iRegistered ? m_iClassVersion : pClass->FileVersion();
    }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        const uint64_t iLeft = uint64_t(m_aBytes.size()) - m_iPosition;
        if (iSize > iLeft)
            throw new Error(QStringLiteral("read past the end"), Error::ecGeneral, nullptr, nullptr, 0);
        std::memcpy(pData, m_aBytes.constData() + m_iPosition, iSize);
        m_iPosition += iSize;
        return iSize;
    }
    void WritePointer(Node *pNode) override { Write(&pNode, sizeof(pNode)); }
    Node *ReadPointer() override
    {
        Node *pNode = nullptr;
        Read(&pNode, sizeof(pNode));
        return pNode;
    }
    void ReportCorruption() override
    {
        throw new Error(QStringLiteral("corrupt"), Error::ecGeneral, nullptr, nullptr, 0);
    }

    /// Switches to loading from the start of what was written.
    void Rewind()
    {
        m_bStoring = false;
        m_iPosition = 0;
    }

    static constexpr int s_iRegistered = -1000;
    int m_iVersion;
    int m_iClassVersion = s_iRegistered;
    bool m_bStoring = true;
    QByteArray m_aBytes;
    uint64_t m_iPosition = 0;
};

/// The bytes the call writes at the version.
inline QByteArray Written(const std::function<void(Stream &)> &fWrite, int iVersion = 505)
{
    MemoryStream cStream(iVersion);
    fWrite(cStream);
    return cStream.m_aBytes;
}

template <class T>
QByteArray Bytes(const T &tValue)
{
    return QByteArray(reinterpret_cast<const char *>(&tValue), sizeof(T));
}

} // namespace kalvex::test
