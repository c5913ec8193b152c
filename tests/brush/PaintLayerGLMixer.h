/*
 * Keeps up to two layer descriptions until Mix draws them in index order into the target as
 * full-size quads, so count and data must be set before Mix. It needs a current OpenGL context
 * with the compatibility functions.
 */
#pragma once
// A small mixer on the graphics card for the paint layer merge test and benchmark: it draws
// each described layer's colour texture over the whole target, scaled by its opacity, with
// ordinary alpha blending (the normal blend mode only).

#include "Texture.h"
#include "TextureMixer.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <array>
#include <utility>

namespace kalvex::test {

class PaintGLMixer : public TextureMixer
{
public:
    void SetBlendMode(int) override {}
    // The array has two places, so a count of 3 becomes 2 and the loop in Mix stays inside it.
    void SetLayerCount(unsigned iCount) override { m_iCount = iCount < 2 ? iCount : 2; }
    void SetLayerData(unsigned iLayer, int iColor, float fOpacity, int, float) override
    {
        if (iLayer < 2)
            m_aLayers[iLayer] = {unsigned(iColor), fOpacity};
    }
    void Mix(Texture *pTarget, unsigned iWidth, unsigned iHeight, enum Image::Format eFormat) override
    {
        auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
        // Without the functions the target is left untouched.
        if (!pGL)
            return;
        if (pTarget->Width() != iWidth || pTarget->Height() != iHeight || !pTarget->OpenGLName())
            pTarget->Create(iWidth, iHeight, 4, eFormat);
        pTarget->SetAsRenderTarget();
        // With both matrices at identity, corners from -1 to 1 cover the whole viewport.
        pGL->glMatrixMode(GL_PROJECTION);
        pGL->glLoadIdentity();
        pGL->glMatrixMode(GL_MODELVIEW);
        pGL->glLoadIdentity();
        pGL->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        pGL->glClear(GL_COLOR_BUFFER_BIT);
        pGL->glDisable(GL_DEPTH_TEST);
        pGL->glEnable(GL_TEXTURE_2D);
        pGL->glEnable(GL_BLEND);
        // Opaque red, then green at 0.5: red keeps 1 × 0.5 and green gets 1 × 0.5, about 128 of
        // 255 each.
        pGL->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (unsigned i = 0; i < m_iCount; ++i)
        {
            // Name 0 means that the layer has no texture here.
            if (!m_aLayers[i].first)
                continue;
            pGL->glBindTexture(GL_TEXTURE_2D, m_aLayers[i].first);
            pGL->glColor4f(1.0f, 1.0f, 1.0f, m_aLayers[i].second);
            pGL->glBegin(GL_QUADS);
            pGL->glTexCoord2f(0, 0);
            pGL->glVertex2f(-1, -1);
            pGL->glTexCoord2f(1, 0);
            pGL->glVertex2f(1, -1);
            pGL->glTexCoord2f(1, 1);
            pGL->glVertex2f(1, 1);
            pGL->glTexCoord2f(0, 1);
            pGL->glVertex2f(-1, 1);
            pGL->glEnd();
        }
        pGL->glBindTexture(GL_TEXTURE_2D, 0);
        pGL->glDisable(GL_BLEND);
        pGL->glDisable(GL_TEXTURE_2D);
        pTarget->RestoreRenderTarget();
        // Waits until the card has drawn, so time measured around Mix includes the drawing.
        pGL->glFinish();
    }

private:
    unsigned m_iCount = 0;
    std::array<std::pair<unsigned, float>, 2> m_aLayers{};
};

} // namespace kalvex::test
