#pragma once
// The C locale for the formatters of vx, whatever locale the program set for the process.

#include <locale.h>

namespace vx::detail {

/// Makes the calling thread format in the C locale while the object lives.
class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_pPrevious;
};

} // namespace vx::detail
