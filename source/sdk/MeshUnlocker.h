#pragma once
/// \file MeshUnlocker.h
/// The interface a lock holder hands to `Mesh::Lock`.

namespace kalvex {

class Mesh;

/// Asked by a locked mesh whether its lock may be released. The default answers true.
class MeshUnlocker
{
public:
    MeshUnlocker() = default;
    MeshUnlocker(const MeshUnlocker &) = default;
    MeshUnlocker &operator=(const MeshUnlocker &) = default;
    virtual ~MeshUnlocker() = default;

    virtual bool Unlock(Mesh *) { return true; }
};

} // namespace kalvex
