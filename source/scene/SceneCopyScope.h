#pragma once
// A save that writes a copy of the scene (a recovery file, an export) is no save of the user's:
// for its lifetime the scene keeps the file it is taken as and its modified mark, so that its
// changes are still offered for saving to its own file.

#include "scene/XScene.h"

#include <QtCore/QString>

namespace kalvex {

class SceneCopyScope
{
public:
    explicit SceneCopyScope(Scene *pScene)
        : m_pScene(dynamic_cast<XScene *>(pScene)), m_sFileName(m_pScene ? m_pScene->FileName() : QString()),
          m_bDirty(m_pScene && m_pScene->Dirty())
    {
    }
    ~SceneCopyScope()
    {
        if (!m_pScene)
            return;
        m_pScene->SetFileName(m_sFileName);
        m_pScene->SetDirtyFromHistory(m_bDirty);
    }
    SceneCopyScope(const SceneCopyScope &) = delete;
    SceneCopyScope &operator=(const SceneCopyScope &) = delete;

private:
    XScene *m_pScene;
    QString m_sFileName;
    bool m_bDirty;
};

} // namespace kalvex
