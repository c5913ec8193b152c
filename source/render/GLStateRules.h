#pragma once
// The OpenGL state that every drawing routine must leave as it found it: the rule table that
// `Kernel::GLCheckStates` walks, and the list it collects the violated rules' texts in.

#include "Store.h"

#include <QtCore/QString>

#include <cstdint>
#include <span>

namespace kalvex::detail {

/// One piece of state and its initial value.
struct GLStateRule
{
    enum class Kind
    {
        Boolean,     ///< glGetBooleanv, first value
        Integer,     ///< glGetIntegerv, first value
        TwoIntegers, ///< glGetIntegerv, first and second value
        Float        ///< glGetFloatv, first value; NaN differs from every value
    };
    uint32_t m_eState; ///< the OpenGL enumerator queried
    Kind m_eKind;
    float m_fExpected; ///< booleans 0 or 1; integers and enumerators exactly representable
    const char *m_pHelp;
};

/// The 36 rules in their reporting order.
std::span<const GLStateRule> GLStateRules();

/// The help texts of the rules violated during the current check; empty between checks.
/// Built with the framework's other load-time objects.
extern Store<QString> s_aGLCheckMessages;

} // namespace kalvex::detail
