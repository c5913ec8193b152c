// The layered texture's blend mode for each blend mode of the paint layer mixer.
#include "TextureChannelExporterBase.h"

#include "PqxBlendModes.h"
#include "PqxExportOptions.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "TextureMixer.h"
#include "TexturePool.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {
namespace {

constexpr int s_iOver = 4;

} // namespace

int TextureChannelExporterBase::ToPqxBlendMode(int iMode, PqxExportOptions &cContext)
{
    // The pool is only asked for its mixer's names; it goes on every way out.
    std::unique_ptr<Node> pPoolNode;
    try
    {
        pPoolNode.reset(Kernel()->CreateClassInstance(TexturePool::StaticClass()));
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    const auto *pPool = dynamic_cast<const TexturePool *>(pPoolNode.get());
    TextureMixer *pMixer = pPool ? pPool->Mixer() : nullptr;
    if (!pMixer)
        return s_iOver;
    const int iPqxMode =
        iMode >= 0 && size_t(iMode) < s_aPqxBlendModes.size() ? s_aPqxBlendModes[size_t(iMode)] : s_iNoPqxBlendMode;
    if (iPqxMode != s_iNoPqxBlendMode)
        return iPqxMode;
    Kernel()->Log(QCoreApplication::translate("NodeExporter", "Paint Layer Blend Mode: %1 is not supported in PQX, it "
                                                              "will be converted to the Normal blend mode.")
                      .arg(pMixer->BlendModeName(iMode)) +
                  QLatin1Char('\n'));
    cContext.m_bProblems = true;
    return s_iOver;
}

} // namespace kalvex
