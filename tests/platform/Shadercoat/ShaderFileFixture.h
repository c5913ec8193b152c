#pragma once
// A GL test context with a folder of scrambled shader files, and pixel comparison, for the
// tests of the shader programs and effects.
#include "render/CgCode.h"

#include "support/gl/GLTestContext.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace kalvex::test {

using Pixel = std::array<int, 4>;

// Writes the text as a scrambled ".bin" shader file in the folder and answers its path.
inline QString WriteShaderFile(const QTemporaryDir &cFolder, const char *pName, const char *pText)
{
    QByteArray aText(pText);
    detail::CgCode(detail::CgKeyName(pName), aText.data(), size_t(aText.size()));
    const QString sPath = cFolder.filePath(QString::fromLatin1(pName));
    QFile cFile(sPath);
    if (cFile.open(QIODevice::WriteOnly))
        cFile.write(aText);
    return sPath;
}

struct ShadercoatFixture
{
    GLTestContext m_cGL{16, 16};
    QTemporaryDir m_cFolder;

    QOpenGLFunctions_4_5_Compatibility &GL() { return m_cGL.GL(); }

    QString WriteShader(const char *pName, const char *pText) { return WriteShaderFile(m_cFolder, pName, pText); }

    // A 1 × 1 texture whose green channel is the value.
    GLuint Texture(uint8_t iGreen)
    {
        const uint8_t aTexel[4] = {0, iGreen, 0, 255};
        GLuint iTexture = 0;
        GL().glGenTextures(1, &iTexture);
        GL().glBindTexture(GL_TEXTURE_2D, iTexture);
        GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GL().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, aTexel);
        GL().glBindTexture(GL_TEXTURE_2D, 0);
        return iTexture;
    }

    // Draws the unit quad (0, 0)-(1, 1) on a cleared target.
    void Draw()
    {
        m_cGL.Clear();
        m_cGL.DrawQuad(0.0f, 0.0f, 1.0f, 1.0f);
    }
};

inline testing::AssertionResult Near(const Pixel &cActual, const Pixel &cExpected)
{
    for (size_t c = 0; c < 4; ++c)
        if (std::abs(cActual[c] - cExpected[c]) > 1)
            return testing::AssertionFailure() << "(" << cActual[0] << ", " << cActual[1] << ", " << cActual[2]
                                               << ", " << cActual[3] << ") instead of (" << cExpected[0] << ", "
                                               << cExpected[1] << ", " << cExpected[2] << ", " << cExpected[3] << ")";
    return testing::AssertionSuccess();
}

inline const Pixel s_cClear = {0, 0, 0, 0};

} // namespace kalvex::test
