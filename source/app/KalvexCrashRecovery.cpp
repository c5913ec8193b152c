// The crash-recovery save of the scene. This platform has no application-recovery service
// that would call it after a failure, so nothing registers it; it saves on request only,
// never from a signal handler.
#include "app/Kalvex.h"

#include "Kernel.h"
#include "Scene.h"
#include "app/TemporaryFolder.h"
#include "scene/SceneFileHooks.h"
#include "scene/SceneCopyScope.h"

namespace kalvex {

int32_t SaveCrashRecoveryFile(void *pParameter)
{
    if (!pParameter)
        return 0;
    detail::SetCrashRecoverySave(true);
    if (Scene *pScene = Kernel()->Scene())
    {
        // An absolute path in the temporary folder: the current folder may be anywhere.
        const QString sFile = detail::ApplicationTemporaryFolder() + QStringLiteral("/kalvex-crash-recovery-file.kvx");
        const SceneCopyScope cCopy(pScene);
        try
        {
            pScene->Save(sFile);
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
    }
    detail::SetCrashRecoverySave(false);
    return 0;
}

} // namespace kalvex
