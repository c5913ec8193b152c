/*
 * Draws half the view through the position output shader and reads the written positions back, to
 * check that skinning moves vertices as the palette says. Each case picks matrices or dual
 * quaternions, a uniform array or a texture as the palette, and a weight, then names one pixel
 * that must be covered and one that must stay empty. The covered pixel must also hold its own
 * device position, so the shader has to output the skinned position and not the one it was given.
 */
#include "CgFile.h"
#include "Matrix.h"
#include "ShaderProgramContext.h"

#include "support/gl/GLTestContext.h"
#include "ShippedShader.h"

#include <QtCore/QDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <vector>

using kalvex::CgFile;
using kalvex::ShaderProfile;
using kalvex::ShaderProgram;
using kalvex::test::GLTestContext;
using kalvex::test::ShippedShader;

namespace {

// One palette entry in the packing the skinning code documents: for matrices the three rows of
// the transformation acting on column vectors, for dual quaternions real and dual part as
// (w, x, y, z).
using Entry = std::vector<float>;
// The fourth float of each row is the translation, so the first row reads x' = x - 1.
const Entry s_aMoveLeft = {1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1, 0};
const Entry s_aTurnLeft = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; // (x, y) → (−y, x)
const Entry s_aDualMoveLeft = {1, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0};
// A turn by 90° about z: w = cos 45° and z = sin 45°, both 0.7071. The dual part is zero, so
// nothing is moved, and the result matches s_aTurnLeft.
const Entry s_aDualTurnLeft = {0.70710678f, 0, 0, 0.70710678f, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

TEST(SkinningShader, PositionPassMovesVerticesByBoneZero)
{
    // The right half of the view, drawn with identity matrices: the position texel of a pixel is
    // its own normalised device position. Bone 0, which every vertex names with weight 1 in
    // attributes 4 and 5, moves the half to the left, or turns it into the upper half; with
    // weight 0 the vertices stay on the identity.
    struct Case
    {
        const char *pWhat;
        bool bSkinning;
        int iMatrixMode;
        bool bTexture;
        Entry aEntry;
        std::pair<int, int> cCovered;
        std::pair<int, int> cEmpty;
        // Comes last with a default, so that just the two cases without weight have to give it.
        float fWeight = 1.0f;
    };
    // The three pixels tell the outcomes apart. The undisturbed quad covers columns 8 to 15, the
    // moved one columns 0 to 7, the turned one rows 8 to 15. A turn the wrong way would fill rows
    // 0 to 7, leaving (4, 12) empty and (12, 4) covered.
    const std::pair<int, int> cRight(12, 4);
    const std::pair<int, int> cLeft(4, 4);
    const std::pair<int, int> cUpperLeft(4, 12);
    const Case aCases[] = {
        {"no skinning", false, 1, false, s_aMoveLeft, cRight, cUpperLeft},
        {"matrix move", true, 1, false, s_aMoveLeft, cLeft, cRight},
        {"matrix turn", true, 1, false, s_aTurnLeft, cUpperLeft, cRight},
        {"dual quaternion move", true, 0, false, s_aDualMoveLeft, cLeft, cRight},
        {"dual quaternion turn", true, 0, false, s_aDualTurnLeft, cUpperLeft, cRight},
        {"texture matrix move", true, 1, true, s_aMoveLeft, cLeft, cRight},
        {"texture dual quaternion turn", true, 0, true, s_aDualTurnLeft, cUpperLeft, cRight},
        {"no weight stays", true, 1, false, s_aMoveLeft, cRight, cUpperLeft, 0.0f},
        {"no weight stays, dual quaternion", true, 0, true, s_aDualTurnLeft, cRight, cUpperLeft, 0.0f},
    };
    // Positions reach down to -1 and are compared to 1e-4, which a normalised 8-bit target could
    // not hold.
    GLTestContext cGL(16, 16, GLTestContext::Colour::Floats);
    ASSERT_TRUE(cGL.IsCurrent());
    ShaderProgram::Context cPrograms;
    const QByteArray aVertex = ShippedShader("Shaders/FilterRequirementShaders/PositionOutputVertex.bin");
    QByteArray aTextureVertex = aVertex;
    aTextureVertex.replace("#version 120\n", "#version 120\n#define PALETTE_TEXTURE\n");
    const QByteArray aFragment = ShippedShader("Shaders/FilterRequirementShaders/PositionOutputFragment.bin");
    GLuint iPalette = 0;
    cGL.GL().glGenTextures(1, &iPalette);

    for (const Case &c : aCases)
    {
        // Built anew for each case, so no uniform value carries over from the one before.
        const auto iVertex = cPrograms.CreateProgram((c.bTexture ? aTextureVertex : aVertex).constData(), ShaderProfile::GLSLVertex);
        const auto iFragment = cPrograms.CreateProgram(aFragment.constData(), ShaderProfile::GLSLFragment);
        const auto iProgram = cPrograms.CombinePrograms(iFragment, iVertex);
        ASSERT_NE(iProgram, 0u) << c.pWhat;
        const kalvex::Matrix cIdentity = kalvex::Matrix().SetIdentity();
        cPrograms.SetMatrixParameter(cPrograms.NamedParameter(iProgram, "mModelViewProjMatrix"), cIdentity);
        cPrograms.SetMatrixParameter(cPrograms.NamedParameter(iProgram, "mModelMatrix"), cIdentity);
        cPrograms.SetParameter(cPrograms.NamedParameter(iProgram, "bSkinning"), c.bSkinning ? 1 : 0);
        cPrograms.SetParameter(cPrograms.NamedParameter(iProgram, "bMatrixMode"), c.iMatrixMode);
        cPrograms.SetParameter(cPrograms.NamedParameter(iProgram, "fJointCount"), 1.0f);
        // Sets the current value of a generic attribute, which every vertex receives as long as no
        // array feeds it. This is context state, so it may be set before the program is bound.
        cGL.GL().glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 0.0f);
        cGL.GL().glVertexAttrib4f(5, c.fWeight, 0.0f, 0.0f, 0.0f);
        if (c.bTexture)
        {
            // Bone 0 in texel column 0: rows 3, 2, 1 take the entry's first, second, third four floats.
            std::vector<float> aTexels(512 * 4 * 4, 0.0f);
            // Row 0 of the texture stays zero. The entry's first four floats start at (3 · 512) ·
            // 4 = 6144, the next at 4096, the last at 2048.
            for (int iRow = 0; iRow < 3; ++iRow)
                for (int i = 0; i < 4; ++i)
                    aTexels[size_t(((3 - iRow) * 512) * 4 + i)] = c.aEntry[size_t(iRow * 4 + i)];
            cGL.GL().glBindTexture(GL_TEXTURE_2D, iPalette);
            // The default minification filter needs mipmaps, and with level 0 alone the texture
            // would be incomplete. GL_NEAREST also keeps neighbouring texels from blending into
            // the entry.
            cGL.GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            cGL.GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            cGL.GL().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 512, 4, 0, GL_RGBA, GL_FLOAT, aTexels.data());
            // Cleared so that the texture used in the draw is the one EnableTextureParameter
            // binds.
            cGL.GL().glBindTexture(GL_TEXTURE_2D, 0);
            const kalvex::ShaderParameter cTexture = cPrograms.NamedParameter(iProgram, "matTexture");
            cPrograms.SetTextureParameter(cTexture, iPalette);
            cPrograms.EnableTextureParameter(cTexture);
            cPrograms.SetParameter(cPrograms.NamedParameter(iProgram, "matTextureWidth"), 512);
        }
        else
            cPrograms.SetParameterValues(cPrograms.NamedParameter(iProgram, "matrixpalette[0]"), c.aEntry.data(), 12);

        cPrograms.BindProgram(iProgram);
        cGL.Clear();
        cGL.DrawQuad(0.0f, -1.0f, 1.0f, 1.0f);
        cPrograms.UnbindProgram(ShaderProfile::GLSLVertex);
        const auto [x, y] = c.cCovered;
        const std::array<float, 4> aCovered = cGL.PixelValue(x, y);
        // Centre of the pixel in device coordinates: for (12, 4) that is 12.5 / 8 - 1 = 0.5625 and
        // 4.5 / 8 - 1 = -0.4375.
        EXPECT_NEAR(aCovered[0], (x + 0.5f) / 8.0f - 1.0f, 1e-4f) << c.pWhat;
        EXPECT_NEAR(aCovered[1], (y + 0.5f) / 8.0f - 1.0f, 1e-4f) << c.pWhat;
        EXPECT_NEAR(aCovered[2], 0.0f, 1e-4f) << c.pWhat;
        // An alpha of 1 marks a texel the shader wrote, since the cleared target holds 0 there.
        EXPECT_EQ(aCovered[3], 1.0f) << c.pWhat;
        EXPECT_EQ(cGL.PixelValue(c.cEmpty.first, c.cEmpty.second), (std::array<float, 4>{0, 0, 0, 0})) << c.pWhat;
        cPrograms.DestroyProgram(iVertex);
        cPrograms.DestroyProgram(iFragment);
        cPrograms.DestroyProgram(iProgram);
    }
    cGL.GL().glBindTexture(GL_TEXTURE_2D, 0);
    cGL.GL().glDeleteTextures(1, &iPalette);
    EXPECT_EQ(cGL.GL().glGetError(), GLenum(GL_NO_ERROR));
}
