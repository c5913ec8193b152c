#version 130
// The colour effects: the effect kernel that follows this text (one of the paint_FX_*
// files) is applied to the tile as the stroke found it (unit 4), so that a stroke applies
// its effect once however often its dabs overlap, and mixed into the texel by the dab's
// coverage. "effectsParameters" holds the kernel's values; its [3][3] is the dab's strength.
#include "paint_utilities.bin"
#include "paint_common.bin"

uniform sampler2D snapshotImage;
uniform mat4 effectsParameters;
uniform float modifier;

vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier);

void main()
{
    vec4 dab = paintDab(effectsParameters[3][3]);
    vec4 snapshot = texelFetch(snapshotImage, ivec2(gl_FragCoord.xy), 0);
    gl_FragColor = mix(paintCurrent(), effectKernel(snapshot, effectsParameters, modifier), dab.a);
}
