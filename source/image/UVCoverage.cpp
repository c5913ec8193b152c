// Coverage of a UV triangle on the texel centres of a tile.
#include "UVCoverage.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

void RasterizeUVTriangle(const float a[2], const float b[2], const float c[2], int iWidth, int iHeight,
                         const std::function<void(int y, int x0, int x1)> &fRow)
{
    const double p[3][2] = {{a[0], a[1]}, {b[0], b[1]}, {c[0], c[1]}};
    for (const auto &q : p)
        if (!std::isfinite(q[0]) || !std::isfinite(q[1]))
            return;
    const double fArea = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    if (!(std::fabs(fArea) >= 1e-12) || iWidth <= 0 || iHeight <= 0)
        return;
    const double fSign = fArea > 0.0 ? 1.0 : -1.0;

    // A point is inside when it lies on the inner side of every edge, or on an edge.
    const auto fInside = [&](double x, double y) {
        for (int e = 0; e < 3; ++e)
        {
            const double *s = p[e];
            const double *t = p[(e + 1) % 3];
            if (fSign * ((t[0] - s[0]) * (y - s[1]) - (t[1] - s[1]) * (x - s[0])) < 0.0)
                return false;
        }
        return true;
    };

    const double fLowX = std::min({p[0][0], p[1][0], p[2][0]});
    const double fHighX = std::max({p[0][0], p[1][0], p[2][0]});
    const double fLowY = std::min({p[0][1], p[1][1], p[2][1]});
    const double fHighY = std::max({p[0][1], p[1][1], p[2][1]});
    // Clamped before the conversion: a far-away corner must not overflow the row numbers.
    const int y0 = int(std::clamp(std::ceil(fLowY - 0.5), 0.0, double(iHeight)));
    const int y1 = int(std::clamp(std::floor(fHighY - 0.5), -1.0, double(iHeight - 1)));
    for (int y = y0; y <= y1; ++y)
    {
        const double cy = double(y) + 0.5;
        // The run of centres between the edges: each edge bounds x from one side.
        double lo = fLowX;
        double hi = fHighX;
        for (int e = 0; e < 3; ++e)
        {
            const double *s = p[e];
            const double *t = p[(e + 1) % 3];
            const double B = fSign * (t[1] - s[1]);
            if (B == 0.0)
                continue;
            const double x = s[0] + (t[0] - s[0]) * (cy - s[1]) / (t[1] - s[1]);
            if (B > 0.0)
                hi = std::min(hi, x);
            else
                lo = std::max(lo, x);
        }
        // The run's ends are settled by the exact test, one texel either side of the estimate.
        int x0 = int(std::clamp(std::ceil(lo - 0.5) - 1.0, 0.0, double(iWidth)));
        int x1 = int(std::clamp(std::floor(hi - 0.5) + 1.0, -1.0, double(iWidth - 1)));
        while (x0 <= x1 && !fInside(double(x0) + 0.5, cy))
            ++x0;
        while (x1 >= x0 && !fInside(double(x1) + 0.5, cy))
            --x1;
        if (x0 <= x1)
            fRow(y, x0, x1 + 1);
    }
}

} // namespace kalvex
