#pragma once
// The file-reference node that resolves the files a scene refers to. For now only the node
// itself exists, created and kept by the kernel; the scene code completes it.

#include "Node.h"

namespace kalvex {

class XRef : public virtual Node
{
    KALVEX_DECLARE_CLASS(XRef)

public:
    XRef();
    ~XRef() override;
};

} // namespace kalvex
