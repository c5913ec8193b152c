#pragma once
// The reference count of the radial-menu library's menus: the creator holds the first
// reference, and the menu is freed with its last.

namespace Radialcmd {

class RefCounted
{
public:
    RefCounted(const RefCounted &) = delete;
    RefCounted &operator=(const RefCounted &) = delete;

    void addRef() { ++m_iReferences; }
    /// Drops one reference; the object is deleted with the last.
    void release()
    {
        if (--m_iReferences == 0)
            delete this;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    int m_iReferences = 1;
};

} // namespace Radialcmd
