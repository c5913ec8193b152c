#pragma once
// The paint transfer tests' set-up: the recording services, materials of paint channels (the
// layer plug-in's), per-face layouts of small quad and triangle meshes, and tiles read and
// written as RGBA8 pictures.

#include "Tintcarry/Tintcarry.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"

#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Texture.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ProgressBar.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/LayerMask.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace kalvex::test {

/// The progress runs and status lines shown while it lives, through a bar of its own.
class RecordedProgress
{
public:
    /// A bar that keeps the last value it was given.
    class Bar : public GUI::ProgressBar
    {
    public:
        Bar() : GUI::ProgressBar(nullptr) {}
        void SetValue(int64_t iValue) override
        {
            m_iLast = iValue;
            GUI::ProgressBar::SetValue(iValue);
        }
        int64_t m_iLast = 0;
    };

    RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = m_pBar.get();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int, const QString &sText) { Lines().append(sText); };
        detail::s_cProgressState.m_bProcessEvents = false;
        Lines().clear();
    }
    ~RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
        detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
        detail::s_cProgressState.m_bProcessEvents = true;
    }
    RecordedProgress(const RecordedProgress &) = delete;
    RecordedProgress &operator=(const RecordedProgress &) = delete;
    /// Every status line set, titles of progress runs included.
    static QStringList &Lines()
    {
        static QStringList s_aLines;
        return s_aLines;
    }

    QApplication &m_cApplication = GuiApplication();
    std::unique_ptr<Bar> m_pBar = std::make_unique<Bar>();
};

/// The unit UV cell (u, v).
inline AxisAlignedBoundingBox UVCell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

/// A material of paint channels made by the class name "TextureChannel".
struct PaintMaterial
{
    explicit PaintMaterial(const QString &sName = QStringLiteral("Skin (ptex)"))
    {
        [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
        m_cMaterial.SetName(sName);
    }
    TextureChannel *AddChannel(const QString &sName)
    {
        auto *pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(sName));
        EXPECT_NE(pChannel, nullptr);
        return pChannel;
    }
    static TextureSet *AddLayer(TextureChannel *pChannel, const QString &sName, const QString &sFile = QString())
    {
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        pLayer->SetName(sName);
        if (!sFile.isEmpty())
            pLayer->OwnPool()->SetFileName(sFile);
        return pLayer;
    }
    static TextureSet *AddMask(TextureChannel *pChannel, TextureSet *pLayer, const QString &sName)
    {
        return AddLayerMask(pChannel, pLayer, sName);
    }

    PaintTestMaterial m_cMaterial;
};

/// RGBA8 texels of a tile on the graphics card, rows from the bottom.
inline std::vector<uint8_t> ReadTile(Texture &cTile)
{
    if (cTile.Location() != 1)
        cTile.SetLocation(1);
    return TexImage<uint8_t>(cTile.OpenGLName(), GL_RGBA).values;
}

inline void WriteTile(Texture &cTile, const std::vector<uint8_t> &aTexels)
{
    auto &cGL = ViewGL();
    cGL.glBindTexture(GL_TEXTURE_2D, cTile.OpenGLName());
    cGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(cTile.Width()), GLsizei(cTile.Height()), GL_RGBA,
                        GL_UNSIGNED_BYTE, aTexels.data());
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    cTile.AddToDirtyTile(0, 0);
    cTile.AddToDirtyTile(int(cTile.Width()), int(cTile.Height()));
}

/// Texels that name their place and the tile: (x, y, tile, 255).
inline std::vector<uint8_t> NamedTexels(int iSize, uint8_t iTile)
{
    std::vector<uint8_t> aTexels(size_t(iSize) * size_t(iSize) * 4);
    for (int y = 0; y < iSize; ++y)
        for (int x = 0; x < iSize; ++x)
        {
            uint8_t *p = &aTexels[(size_t(y) * size_t(iSize) + size_t(x)) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = iTile;
            p[3] = 255;
        }
    return aTexels;
}

/// One face's corners in UV, in corner order.
using FaceUVs = std::vector<std::array<float, 2>>;

/// A level of separate faces (quads when every face has four corners, else triangles) whose
/// corner k of face f has texture coordinate index c(f, k) and the given coordinates.
inline std::unique_ptr<XSubdivisionLevel> LayoutLevel(const std::vector<FaceUVs> &aFaces)
{
    const bool bQuads = aFaces.front().size() == 4;
    const unsigned iCorners = bQuads ? 4 : 3;
    const unsigned n = unsigned(aFaces.size());
    auto pLevel = std::make_unique<XSubdivisionLevel>(n, n * iCorners, 0u, n * iCorners, bQuads);
    pLevel->AddFaceComponent(Topology::compTCI);
    for (unsigned f = 0; f < n; ++f)
        for (unsigned k = 0; k < iCorners; ++k)
        {
            const unsigned c = f * iCorners + k;
            const auto &uv = aFaces[f][k];
            pLevel->SetVertexPosition(c, Vector(uv[0], uv[1], 0.0f));
            if (bQuads)
            {
                pLevel->SetQuadIndex(f, k, c);
                pLevel->SetQuadTCI(f, k, c);
            }
            else
            {
                pLevel->SetTriangleIndex(f, k, c);
                pLevel->SetTriangleTCI(f, k, c);
            }
            pLevel->VertexTC(c) = TC(uv[0], uv[1]);
        }
    return pLevel;
}

/// The corners of the square [u0, u0 + s] × [v0, v0 + s], started at the given corner of the
/// lower-left-first order, so that the start corner (the smallest) is corner `iStart`.
inline FaceUVs Square(float u0, float v0, float s, int iStart)
{
    const std::array<std::array<float, 2>, 4> aCorners = {{{u0, v0}, {u0 + s, v0}, {u0 + s, v0 + s}, {u0, v0 + s}}};
    FaceUVs aFace(4);
    for (int k = 0; k < 4; ++k)
        aFace[size_t(k)] = aCorners[size_t((k - iStart + 4) % 4)];
    return aFace;
}

} // namespace kalvex::test
