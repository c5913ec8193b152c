#include "CLocale.h"

namespace vx::detail {
namespace {

locale_t VxCLocale()
{
    // Made once and kept for the whole process; a failure leaves the thread's locale as it is.
    static const locale_t s_pCLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return s_pCLocale;
}

} // namespace

CLocaleScope::CLocaleScope()
    : m_pPrevious(VxCLocale() ? uselocale(VxCLocale()) : locale_t(nullptr))
{
}

CLocaleScope::~CLocaleScope()
{
    if (m_pPrevious)
        uselocale(m_pPrevious);
}

} // namespace vx::detail
