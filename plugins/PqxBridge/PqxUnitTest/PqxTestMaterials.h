#pragma once
// The material classes the self-test's cases walk.

#include <functional>

namespace kalvex {
class ClassDesc;
class Material;
} // namespace kalvex

namespace kalvex::pqxselftest {

/// The name of the standard material class whose values the cases check.
inline constexpr const char *s_pStandardMaterialClass = "KVStandardMaterial";

/// Calls the function with every registered class derived from `Material` other than `Material`
/// itself, in registry order.
void ForEachMaterialClass(const std::function<void(const ClassDesc &)> &fVisit);
/// Whether the class is the standard material class.
bool IsStandardMaterialClass(const ClassDesc &cClass);
/// A new instance of the class as a material (null when it gives none); the caller owns it.
Material *CreateMaterialOf(const ClassDesc &cClass);
/// A new instance of the standard material class, or null when no such class is registered.
Material *CreateStandardMaterial();

} // namespace kalvex::pqxselftest
