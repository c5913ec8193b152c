#pragma once
// The services of an owner that is not built yet: the built-in least form unless the owner
// (or a test double) is installed in its place. Shared by every services interface that a
// lower folder calls and a higher one implements.

namespace kalvex::detail {

/// The installed services, or the built-in ones (one per services class, made on first use).
template <class T>
T &CurrentService(T *pInstalled)
{
    static T s_cBuiltIn;
    return pInstalled ? *pInstalled : s_cBuiltIn;
}

} // namespace kalvex::detail
