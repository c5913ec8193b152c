// Drawing a collected dab: per touched tile one draw of its index list into the tile through
// the stroke's frame buffer, the program reading the tile's texels under the dab from a copy
// and, for the tools that read the layer, the tile as the stroke found it.
#include "Pigmentstroke.h"

#include "PaintGL.h"

#include "Shadercoat/CgProgram.h"

#include "CheckableFloatArray.h"
#include "Kernel.h"
#include "ScratchCopy.h"
#include "SubdivisionLevel.h"
#include "Texture.h"

#include <QtGui/QOffscreenSurface>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

using paintgl::CurrentGL;
using paintgl::GL;

/// The texels under the tile's index list (texture coordinates, rows from the first row
/// uploaded), widened by 2 texels and clipped to the tile.
QRect TexelsUnder(const Store<unsigned> &aIndices, const Store<TC> &aCoordinates, unsigned iWidth, unsigned iHeight)
{
    float fMinU = 1.0f, fMinV = 1.0f, fMaxU = 0.0f, fMaxV = 0.0f;
    for (uint32_t i = 0; i < aIndices.ItemCount(); ++i)
    {
        const uint32_t iEntry = aIndices[i];
        if (iEntry >= aCoordinates.ItemCount())
            continue;
        const TC &t = aCoordinates[iEntry];
        fMinU = std::min(fMinU, t.u);
        fMinV = std::min(fMinV, t.v);
        fMaxU = std::max(fMaxU, t.u);
        fMaxV = std::max(fMaxV, t.v);
    }
    if (fMinU > fMaxU || fMinV > fMaxV)
        return QRect();
    const int x0 = int(std::floor(fMinU * float(iWidth))) - 2;
    const int y0 = int(std::floor(fMinV * float(iHeight))) - 2;
    const int x1 = int(std::ceil(fMaxU * float(iWidth))) + 2;
    const int y1 = int(std::ceil(fMaxV * float(iHeight))) + 2;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(QRect(0, 0, int(iWidth), int(iHeight)));
}

} // namespace

bool Pigmentstroke::ReadsTheLayer() const
{
    const int iMode = ShaderMode();
    return m_eToolKind == tkEffect || iMode == 1 || iMode == 2 || CheckableFloatArray::s_bActive;
}

void Pigmentstroke::TakeSnapshot(Tile &cTile)
{
    Texture *pPaint = cTile.m_pPaint;
    Node *pNode = Kernel()->CreateClassInstance(Texture::StaticClass());
    auto *pSnapshot = dynamic_cast<Texture *>(pNode);
    if (!pSnapshot)
    {
        delete pNode;
        return;
    }
    RestoreGLState();
    pSnapshot->Create(pPaint->Width(), pPaint->Height(), 4, pPaint->Format());
    pPaint->CopyTo(*pSnapshot);
    if (GL *pGL = CurrentGL())
        pGL->glFlush();
    cTile.m_pSnapshot = pSnapshot;
    PrepareBatchState();
    SetBatchParameters();
}

void Pigmentstroke::RenderDab()
{
    GL *pGL = CurrentGL();
    SubdivisionLevel *pLevel = m_pCurrentLevel;
    if (!pGL || !pLevel || !m_iFramebuffer)
    {
        ResetDabBuffers();
        for (Tile *pTile : m_aTiles)
            pTile->m_aIndices.Clear();
        return;
    }
    if (m_bGLNeedsSetUp || !m_bGLSetUp)
        PrepareBatchState();
    SetBatchParameters();
    const bool bReadsLayer = ReadsTheLayer();
    const GLenum eFaces = pLevel->Type() == Topology::typeTriangle ? GL_TRIANGLES : GL_QUADS;

    for (Tile *pTile : m_aTiles)
    {
        Texture *pPaint = pTile->m_pPaint;
        if (!pTile->m_aIndices.ItemCount() || !pPaint || !pPaint->Width() || !pPaint->Height())
            continue;
        if (ProgramsUsable())
        {
            if (bReadsLayer)
            {
                if (!pTile->m_pSnapshot)
                    TakeSnapshot(*pTile);
                pGL->glActiveTexture(GL_TEXTURE0 + tuSnapshot);
                pGL->glBindTexture(GL_TEXTURE_2D, pTile->m_pSnapshot ? pTile->m_pSnapshot->OpenGLName() : 0u);
            }
            const GLuint iPaint = pPaint->OpenGLName();
            // The program reads the texels it draws over from a copy: never the target itself.
            const uint32_t iCopy =
                ScratchCopy::Copy(iPaint, TexelsUnder(pTile->m_aIndices, m_aTexCoordinates, pPaint->Width(), pPaint->Height()));
            pGL->glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
            pGL->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iPaint, 0);
            pGL->glDrawBuffer(GL_COLOR_ATTACHMENT0);
            pGL->glViewport(0, 0, GLsizei(pPaint->Width()), GLsizei(pPaint->Height()));
            pGL->glActiveTexture(GL_TEXTURE0 + tuTile);
            pGL->glBindTexture(GL_TEXTURE_2D, iCopy);
            pGL->glActiveTexture(GL_TEXTURE0 + tuDab);
            m_pVertexProgram->Bind();
            m_pPaintProgram->Bind();
            pGL->glDrawElements(eFaces, GLsizei(pTile->m_aIndices.ItemCount()), GL_UNSIGNED_INT, &pTile->m_aIndices[0]);
        }
        pTile->m_aIndices.Clear();
    }
    ResetDabBuffers();

    if (m_pFlushContext && QOpenGLContext::currentContext())
    {
        QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
        QSurface *pSurface = pCurrent->surface();
        m_pFlushContext->makeCurrent(m_pFlushSurface);
        pCurrent->makeCurrent(pSurface);
    }
}

} // namespace kalvex
