#pragma once
// The four centred box windows whose average approximates a Gaussian of radius r: half-widths
// trunc(r) and r × 176/256, 122/256 and 65/256 rounded. Their stacked boxes give a stepped
// bell-shaped kernel; each output needs four added and four subtracted samples whatever r is.

namespace softfocus {

struct BoxRadii
{
    int r[4] = {0, 0, 0, 0};
    /// The first position of the walk, where every window still lies before the line.
    int iStart = 0;
    /// The widest half-width: the interior, free of bounds tests, is where it fits in the line.
    int iWidest = 0;
    /// Every window is a single sample: the blur is a copy.
    bool bCopy = true;
};

/// The radii for r. A radius below 128/176 (all windows single samples), negative or not
/// finite gives a copy; one above 4 × the longer side + 4, beyond which every window covers
/// the whole line anyway, is lowered to that.
BoxRadii MakeBoxRadii(float fRadius, int iLongerSide);

} // namespace softfocus
