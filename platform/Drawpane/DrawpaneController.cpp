/*
 * Builds the one controller on the first call of `theOne`; each `Initialize` raises the count and
 * replaces the texts kept before.
 */
#include "Drawpane/DrawpaneController.h"

namespace orvt::Drawpane {

DrawpaneController &DrawpaneController::theOne()
{
    static DrawpaneController s_cController;
    return s_cController;
}

bool DrawpaneController::Initialize(const QString &sLanguage, const QString &sSecond, const QString &sThird)
{
    ++m_iInitializeCount;
    m_sLanguage = sLanguage;
    m_sSecond = sSecond;
    m_sThird = sThird;
    return !sLanguage.isEmpty();
}

} // namespace orvt::Drawpane
