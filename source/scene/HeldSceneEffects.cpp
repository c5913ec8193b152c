/*
 * Swaps the global scene file hooks for capturing ones, then replays what they caught. The lambdas
 * capture nothing and reach the current object through a static pointer. Apply restores the hooks
 * before replaying, so the replay reaches the real ones; destruction alone drops what was held.
 * Nested objects must end in reverse order, since each puts back the hooks and pointer it found.
 */
#include "scene/HeldSceneEffects.h"

#include "Kernel.h"
#include "Stream.h"
#include "render/ViewSettingsRecord.h"
#include "scene/SceneCreationHooks.h"

namespace kalvex::detail {

HeldSceneEffects *HeldSceneEffects::s_pActive = nullptr;

HeldSceneEffects::HeldSceneEffects() : m_cSaved(s_cSceneFileHooks), m_pOuter(s_pActive)
{
    s_pActive = this;
    s_cSceneFileHooks.m_pAddBookmark = [](const StoredBookmark &cBookmark) { s_pActive->m_aBookmarks.append(cBookmark); };
    s_cSceneFileHooks.m_pSerializeViewSettings = [](Stream &cStream) {
        if (cStream.IsStoring())
            return s_pActive->m_cSaved.m_pSerializeViewSettings && s_pActive->m_cSaved.m_pSerializeViewSettings(cStream);
        // The record is passed over now and read for real by Apply.
        s_pActive->m_iViewSettingsPosition = int64_t(cStream.CurrentPosition());
        ViewSettingsRecord cScratch;
        SerializeViewSettings(cStream, cScratch, nullptr);
        return true;
    };
}

HeldSceneEffects::~HeldSceneEffects()
{
    Restore();
}

void HeldSceneEffects::Restore()
{
    // The destructor comes here again after Apply and must not overwrite hooks installed since.
    if (m_bRestored)
        return;
    m_bRestored = true;
    s_cSceneFileHooks = m_cSaved;
    s_pActive = m_pOuter;
}

void HeldSceneEffects::Apply(Stream &cStream, bool bReplace)
{
    Restore();
    // -1 means that no record was met; 0 is a valid position.
    if (m_iViewSettingsPosition >= 0)
    {
        const uint64_t iResume = cStream.CurrentPosition();
        cStream.SetCurrentPosition(uint64_t(m_iViewSettingsPosition));
        if (!s_cSceneFileHooks.m_pSerializeViewSettings || !s_cSceneFileHooks.m_pSerializeViewSettings(cStream))
        {
            // With no hook to take the record, its preferences are still read.
            ViewSettingsRecord cRecord;
            SerializeViewSettings(cStream, cRecord, Kernel()->Preferences());
        }
        cStream.SetCurrentPosition(iResume);
    }
    if (bReplace && s_cSceneCreationHooks.m_pRemoveSceneTrayItems)
        s_cSceneCreationHooks.m_pRemoveSceneTrayItems();
    if (s_cSceneFileHooks.m_pAddBookmark)
        for (const StoredBookmark &cBookmark : std::as_const(m_aBookmarks))
            s_cSceneFileHooks.m_pAddBookmark(cBookmark);
}

} // namespace kalvex::detail
