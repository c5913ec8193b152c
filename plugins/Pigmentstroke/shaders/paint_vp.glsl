#version 130
// The paint brush's vertex program: every face is drawn in texture space, its tile position
// (u, 1 − v, 0.5) taken to clip space by "modelViewProj". The coordinate arrays pass through:
// 0 the dab image's (or the opacity texture's), 1 the tile's, 2 the stencil's, 3 the world
// position. Coordinate 4 carries the angle between the vertex normal and the camera's
// direction (in the geometry's local space), for the facing-angle falloff.

uniform mat4 modelViewProj;
uniform vec3 cameraDir;

void main()
{
    gl_Position = modelViewProj * gl_Vertex;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_TexCoord[2] = gl_MultiTexCoord2;
    gl_TexCoord[3] = gl_MultiTexCoord3;
    float lengths = length(gl_Normal) * length(cameraDir);
    float cosine = lengths > 0.0 ? dot(gl_Normal, cameraDir) / lengths : 1.0;
    gl_TexCoord[4] = vec4(acos(clamp(cosine, -1.0, 1.0)), 0.0, 0.0, 1.0);
}
