#pragma once
// A current scene for widget tests, whose content version the widgets raise.

#include "scene/XScene.h"
#include "scene/XSceneServices.h"

namespace kalvex::test {

class CurrentScene
{
public:
    CurrentScene() : m_pScene(new XScene()) { detail::MakeSceneCurrent(m_pScene); }
    ~CurrentScene()
    {
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }
    CurrentScene(const CurrentScene &) = delete;
    CurrentScene &operator=(const CurrentScene &) = delete;
    unsigned Version() const { return m_pScene->Version(); }

private:
    XScene *m_pScene;
};

} // namespace kalvex::test
