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
#include "support/ServiceFixture.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <functional>
#include <vector>

namespace kalvex::test {

// The meshes live in a namespace of their own: the mesh tests' and the level tests' shared
// meshes use the same names for other types.
namespace geometry {

/// Positions and quads (four vertex indices each).
struct QuadMesh
{
    std::vector<Vector> m_aPositions;
    std::vector<std::array<uint32_t, 4>> m_aQuads;
};

/// The unit cube, outward-facing quads.
inline QuadMesh Cube()
{
    QuadMesh m;
    for (int i = 0; i < 8; ++i)
        m.m_aPositions.push_back(Vector(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
    m.m_aQuads = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return m;
}

/// nx × ny quads on [0, nx] × [0, ny], vertex (i, j) = j × (nx + 1) + i.
inline QuadMesh Grid(unsigned nx, unsigned ny)
{
    QuadMesh m;
    for (unsigned j = 0; j <= ny; ++j)
        for (unsigned i = 0; i <= nx; ++i)
            m.m_aPositions.push_back(Vector(float(i), float(j), 0.0f));
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const uint32_t v = j * (nx + 1) + i;
            m.m_aQuads.push_back({v, v + 1, v + nx + 2, v + nx + 1});
        }
    return m;
}

/// Level 0 of the mesh, as an import builds it.
inline std::unique_ptr<XSubdivisionLevel> MakeLevel(const QuadMesh &cMesh)
{
    auto pLevel = std::make_unique<XSubdivisionLevel>(unsigned(cMesh.m_aQuads.size()), unsigned(cMesh.m_aPositions.size()),
                                                      0u, 0u, true);
    pLevel->SetName(QStringLiteral("Body"));
    for (unsigned v = 0; v < cMesh.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, cMesh.m_aPositions[v]);
    for (unsigned f = 0; f < cMesh.m_aQuads.size(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pLevel->SetQuadIndex(f, k, cMesh.m_aQuads[f][k]);
    pLevel->BuildAdjacency(true);
    return pLevel;
}

} // namespace geometry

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
        m_aOldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_cTemp.path().toUtf8());
        m_bLevelMessages = detail::SubdivisionSettings::LevelMessages();
        detail::SubdivisionSettings::SetLevelMessages(true);
        m_pGeometry = new XGeometry();
    }
    ~GeometryFixture()
    {
        delete m_pGeometry;
        detail::SubdivisionSettings::SetLevelMessages(m_bLevelMessages);
        qputenv("TMPDIR", m_aOldTemp);
    }
    GeometryFixture(const GeometryFixture &) = delete;
    GeometryFixture &operator=(const GeometryFixture &) = delete;

    /// Level 0 from the mesh, then iLevels − 1 subdivisions.
    XSubdivisionLevel *Build(const geometry::QuadMesh &cMesh, unsigned iLevels)
    {
        XSubdivisionLevel *pBase = geometry::MakeLevel(cMesh).release();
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

    QTemporaryDir m_cTemp;
    ServiceFixture m_cServices;
    XGeometry *m_pGeometry = nullptr;

private:
    QByteArray m_aOldTemp;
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

inline void ExpectError(const std::function<void()> &fCall, const char *pMessage, const char *pFunction = nullptr,
                        const char *pFile = nullptr, int iLine = -1)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error, expected: " << pMessage;
    }
    catch (Error *pError)
    {
        EXPECT_EQ(int(pError->Code()), int(Error::ecGeneral));
        EXPECT_EQ(pError->Message(), QString::fromLatin1(pMessage));
        if (pFunction)
        {
            EXPECT_STREQ(pError->Function(), pFunction);
        }
        if (pFile)
        {
            EXPECT_STREQ(pError->File(), pFile);
        }
        if (iLine >= 0)
        {
            EXPECT_EQ(int(pError->Line()), iLine);
        }
        pError->Discard();
    }
}

} // namespace kalvex::test
