// What every level of the luminance pyramid shares: each texel holds, in green, the largest
// `Value` of the 2 × 2 source texels it covers; the last column and row also take the source's
// odd column or row, so that no source texel is left out. The including program defines
// `Value`. "resolution" is the source's size, "inverseResolution" its reciprocal.

uniform sampler2D colorTexture;
uniform vec2 resolution;
uniform vec2 inverseResolution;

// The value of the source texel at the integer coordinates.
float Value(vec2 texel);

void main()
{
    vec2 o = floor(gl_FragCoord.xy);
    vec2 last = floor(resolution * 0.5) - 1.0;
    vec2 reach = vec2(o.x == last.x && mod(resolution.x, 2.0) > 0.5 ? 2.0 : 1.0,
                      o.y == last.y && mod(resolution.y, 2.0) > 0.5 ? 2.0 : 1.0);
    float m = -10000.0;
    for (float y = 0.0; y <= reach.y; y += 1.0)
        for (float x = 0.0; x <= reach.x; x += 1.0)
            m = max(m, Value(2.0 * o + vec2(x, y)));
    gl_FragColor = vec4(m, m, m, 1.0);
}
