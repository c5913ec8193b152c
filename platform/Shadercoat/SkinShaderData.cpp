#include "Shadercoat/SkinShaderData.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/Shadercoat.h"
#include "Texture.h"
#include "render/SceneViewRequirements.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <map>

namespace kalvex {

namespace {

/// What a program fed once receives at every later feed.
struct FedProgram
{
    detail::SkinningParameters m_cSkinning;
    ShaderParameter m_cLighting; ///< "bLighting"
};

/// The palette of one OpenGL context and the skinning parameters of the programs it fed.
struct ContextPalette
{
    Texture *m_pTexture = nullptr;
    Image *m_pImage = nullptr;
    /// By the build of the program.
    std::map<uint64_t, FedProgram> m_aParameters;
};

template <class T>
T *NewInstance()
{
    try
    {
        Node *pNode = Kernel()->CreateClassInstance(T::StaticClass());
        auto *pObject = dynamic_cast<T *>(pNode);
        if (!pObject)
            delete pNode;
        return pObject;
    }
    catch (Error *pError)
    {
        pError->Discard();
        return nullptr;
    }
}

/// A zeroed 4-row palette texture and image, or false (both null) when either cannot be made.
bool CreatePalette(ContextPalette &c)
{
    c.m_pTexture = NewInstance<Texture>();
    c.m_pImage = NewInstance<Image>();
    try
    {
        if (c.m_pTexture && c.m_pImage)
        {
            c.m_pImage->Create(detail::s_iPaletteTextureWidth, 4, 4, Image::e32float, false, PixelDescriptor::eRGBA);
            for (int iRow = 0; iRow < 4; ++iRow)
                if (auto *pRow = static_cast<float *>(c.m_pImage->Data(iRow, true)))
                    std::fill(pRow, pRow + 4 * detail::s_iPaletteTextureWidth, 0.0f);
            c.m_pTexture->Create(detail::s_iPaletteTextureWidth, 4, 4, Image::e32float);
            c.m_pTexture->SetFiltered(false);
            c.m_pTexture->SetConvert32To16bitFloat(false);
            return true;
        }
    }
    catch (Error *pError)
    {
        Kernel()->Log(QStringLiteral("Joint palette texture not created: %1\n").arg(pError->Message()));
        pError->Discard();
    }
    delete c.m_pTexture;
    delete c.m_pImage;
    c.m_pTexture = nullptr;
    c.m_pImage = nullptr;
    return false;
}

} // namespace

struct SkinShaderData::Impl
{
    std::map<QOpenGLContext *, ContextPalette> m_aContexts;
    bool m_bMissingLogged = false;

    ContextPalette &Palette(QOpenGLContext *pContext)
    {
        auto it = m_aContexts.find(pContext);
        if (it != m_aContexts.end())
            return it->second;
        ContextPalette &c = m_aContexts[pContext];
        if (!CreatePalette(c) && !m_bMissingLogged)
        {
            m_bMissingLogged = true;
            Kernel()->Log(QStringLiteral("No joint palette texture: posed geometries are drawn unposed\n"));
        }
        // Emitted while the native context still exists. Its texture is deleted only where
        // deleting cannot reach another context's texture of the same name; otherwise the
        // OpenGL texture ends with its context and the object is left.
        QObject::connect(pContext, &QOpenGLContext::aboutToBeDestroyed, pContext,
                         [this, pContext] {
                             auto itDying = m_aContexts.find(pContext);
                             if (itDying == m_aContexts.end())
                                 return;
                             QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
                             if (!pCurrent || QOpenGLContext::areSharing(pCurrent, pContext))
                                 delete itDying->second.m_pTexture;
                             delete itDying->second.m_pImage;
                             m_aContexts.erase(itDying);
                         },
                         Qt::DirectConnection);
        return c;
    }

    // The palette and the fixed-function lighting now on into the program of that build.
    void Feed(ShaderProgram::ProgramHandle iProgram, uint64_t iBuild, const TransformationPalette *pPalette)
    {
        QOpenGLContext *pContext = QOpenGLContext::currentContext();
        ShaderProgram::Context *pLayer = CgProgram::cgContext();
        if (!iProgram || !pContext || !pLayer)
            return;
        ContextPalette &c = Palette(pContext);
        auto it = c.m_aParameters.find(iBuild);
        if (it == c.m_aParameters.end())
        {
            it = c.m_aParameters.emplace(iBuild, FedProgram()).first;
            detail::SetupSkinning(*pLayer, it->second.m_cSkinning, iProgram, c.m_pTexture, c.m_pImage);
            it->second.m_cLighting = pLayer->NamedParameter(iProgram, "bLighting");
        }
        detail::ApplySkinning(*pLayer, it->second.m_cSkinning, pPalette);
        auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext);
        if (pGL && pGL->initializeOpenGLFunctions())
        {
            GLint iTwoSided = GL_FALSE;
            pGL->glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &iTwoSided);
            const int iLighting = !pGL->glIsEnabled(GL_LIGHTING) ? 0 : iTwoSided ? 2 : 1;
            pLayer->SetParameter(it->second.m_cLighting, iLighting);
        }
    }
};

SkinShaderData::SkinShaderData() : m_pImpl(std::make_unique<Impl>()) {}

SkinShaderData::~SkinShaderData() = default;

SkinShaderData *SkinShaderData::Data()
{
    // Kept until the process ends, like the programs it feeds.
    static SkinShaderData *s_pData = new SkinShaderData();
    return s_pData;
}

void SkinShaderData::SetupMaterial(Material *pMaterial, const TransformationPalette *pPalette)
{
    auto *pShaded = dynamic_cast<Shadercoat *>(pMaterial);
    ShaderEffect *pEffect = pShaded ? pShaded->Effect() : nullptr;
    if (pEffect && pEffect->IsBuilt())
        m_pImpl->Feed(pEffect->Program(), pEffect->BuildSerial(), pPalette);
}

void SkinShaderData::SetupProgram(CgProgram *pProgram, const TransformationPalette *pPalette)
{
    if (!pProgram || !pProgram->Program())
        return;
    m_pImpl->Feed(pProgram->Program(), pProgram->BuildSerial(), pPalette);
}

} // namespace kalvex
