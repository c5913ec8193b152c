#version 120
// Shadow depth map, vertex program. The light sets the fixed-function matrices to its view and
// projection, so the position comes from them; shadowMatrix takes the model point into the
// map's texture space (with the light's depth bias), carried to the fragment in texture
// coordinate set 0, a built-in that also matches when the two programs are bound apart. A posed
// geometry casts the shadow of its pose: the point is skinned first.
#include "FilterRequirementShaders/Skinning.bin"

uniform mat4 shadowMatrix;

void main()
{
    vec4 p = gl_Vertex;
    vec3 n = gl_Normal;
    Skin(p, n);
    gl_Position = gl_ModelViewProjectionMatrix * p;
    gl_TexCoord[0] = shadowMatrix * p;
}
