// The solo view of one paint layer: the layer's tile (or the red checker standing in for a
// missing tile) over the grey checker background, lit by the scene's lights.
//
// KV_FLATSHADING is defined while the view's flat-lighting switch is OFF: the surface is then
// shaded by the lights of "newLights". Without it (flat lighting on) every point shows the
// texture at full strength.
#define KV_USERTYPE_LightDirectional 0
#define KV_USERTYPE_LightPoint 1
#define KV_USERTYPE_LightIBL 3

// One scene light; type -1 marks an element no light fills.
struct Light
{
    int type;
    mat4 matrix;
    vec4 color;
    vec3 position;    // direction for a directional light, place for a point light
    float attenuation;
};

uniform Light newLights[KV_LIGHT_COUNT];
uniform int newLightsCount;
uniform mat4 modelMatrix;
uniform mat4 inverseTransposedModelMatrix;
uniform mat4 cameraMatrix;
uniform vec3 vCameraPosition;
uniform mat4 mModelViewMatrix;
uniform mat4 mInverseTransposedModelViewMatrix;
uniform mat4 lightMatrix;
uniform sampler2D diffuseTexture;
uniform sampler2D backgroundTexture;

varying vec2 vUV;
varying vec3 vWorldPosition;
varying vec3 vWorldNormal;

#ifdef KV_VERTEX
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    vUV = gl_MultiTexCoord0.xy;
    vWorldPosition = (modelMatrix * gl_Vertex).xyz;
    vWorldNormal = (inverseTransposedModelMatrix * vec4(gl_Normal, 0.0)).xyz;
}
#endif

#ifdef KV_FRAGMENT
// The light falling on a point of normal n (turned towards the viewer) from each light.
vec3 Lighting(vec3 n)
{
    vec3 vSum = vec3(0.0);
    for (int i = 0; i < KV_LIGHT_COUNT; ++i)
    {
        if (i >= newLightsCount)
            break;
        Light l = newLights[i];
        if (l.type == KV_USERTYPE_LightDirectional)
            vSum += l.color.rgb * max(dot(n, normalize(l.position)), 0.0);
        else if (l.type == KV_USERTYPE_LightPoint)
        {
            vec3 vToLight = l.position - vWorldPosition;
            float fDistance = length(vToLight);
            vSum += l.color.rgb * max(dot(n, vToLight / max(fDistance, 1e-6)), 0.0) / (1.0 + l.attenuation * fDistance);
        }
        else if (l.type == KV_USERTYPE_LightIBL)
            vSum += l.color.rgb;
    }
    return vSum;
}

void main()
{
    vec4 vLayer = texture2D(diffuseTexture, vUV);
    vec4 vBackground = texture2D(backgroundTexture, vUV * 8.0);
    vec3 vColor = mix(vBackground.rgb, vLayer.rgb, vLayer.a);
#ifdef KV_FLATSHADING
    vec3 n = normalize(vWorldNormal);
    if (dot(n, vCameraPosition - vWorldPosition) < 0.0)
        n = -n;
    vColor *= Lighting(n);
#endif
    gl_FragColor = vec4(vColor, 1.0);
}
#endif
