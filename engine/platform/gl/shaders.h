#pragma once
// GLSL sources of the renderer's programs.
namespace engine::gl::shaders {

// Meshes, one instance per object: a diffuse light, ambient and fog. Compiled in variants,
// because the software driver runs both sides of every branch: with SHADOWS the sun's shadow
// map darkens what it hides; with PLAIN (pictures in textures, such as the minimap) each
// material shows its texture's average colour, without fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normal_matrix;
layout(location = 10) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec4 u_uv_transform;  // scale in xy, offset in zw
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHADOWS
uniform mat4 u_shadow_view_projection;
out vec3 v_shadow;
#endif
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_color = a_color;
  v_world = world.xyz;
#ifdef SHADOWS
  v_shadow = (u_shadow_view_projection * world).xyz * 0.5 + 0.5;
#endif
  v_normal = a_normal_matrix * a_normal;
  v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kFogFunction = R"(
uniform vec3 u_camera;
uniform vec3 u_fog_color;
uniform float u_fog_density;
vec3 apply_fog(vec3 color, vec3 world) {
  float d = u_fog_density * length(world - u_camera);
  return mix(u_fog_color, color, exp(-d * d));
}
)";

inline constexpr const char* kMeshFragment = R"(
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
#ifdef SHADOWS
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
in vec3 v_shadow;
// How much of the sun reaches the point: four filtered lookups, each itself a 2x2
// average, so shadow edges come out soft.
float sunlit() {
  if (any(lessThan(v_shadow, vec3(0.0))) || any(greaterThan(v_shadow, vec3(1.0)))) return 1.0;
  float d = u_shadow_texel * 0.75;
  float ref = v_shadow.z - 0.0015;
  float lit = 0.25 * (texture(u_shadow_map, vec3(v_shadow.xy + vec2(-d, -d), ref)) +
                      texture(u_shadow_map, vec3(v_shadow.xy + vec2(d, -d), ref)) +
                      texture(u_shadow_map, vec3(v_shadow.xy + vec2(-d, d), ref)) +
                      texture(u_shadow_map, vec3(v_shadow.xy + vec2(d, d), ref)));
  return 1.0 - u_shadow_strength * (1.0 - lit);
}
#endif
#ifdef PLAIN
uniform vec4 u_average;
#endif
void main() {
#ifdef PLAIN
  vec4 c = u_average * u_color * v_color;
#else
  vec4 c = texture(u_texture, v_uv) * u_color * v_color;
#endif
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_direction), 0.0);
#ifdef SHADOWS
    if (diffuse > 0.0) diffuse *= sunlit();
#endif
    c.rgb *= u_ambient + u_light_color * diffuse;
  }
#ifdef PLAIN
  o_color = c;
#else
  o_color = vec4(apply_fog(c.rgb, v_world), c.a);
#endif
}
)";

// Casters into the sun's shadow map: depth only.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_model;
uniform mat4 u_view_projection;
void main() {
  gl_Position = u_view_projection * a_model * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// A full-view triangle at the far plane painting the sky gradient by view direction.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
uniform vec3 u_sky;
uniform vec3 u_horizon;
in vec2 v_ndc;
out vec4 o_color;
void main() {
  vec4 a = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y, 0.0, 1.0);
  o_color = vec4(mix(u_horizon, u_sky, pow(up, 0.5)), 1.0);
}
)";

// The finished 3D picture onto the screen with its stair-stepped edges smoothed: where the
// corners of a pixel differ enough in brightness, it blends two samples along the edge they
// show. The software driver works out both sides of the edge test for every pixel, and a
// filtered lookup at a point of its choosing costs it more than plain reads of the pixels
// around: the blend comes from those, as the filtered samples would give it.
inline constexpr const char* kSmoothVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSmoothFragment = R"(#version 330 core
uniform sampler2D u_scene;
out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
ivec2 last;
vec3 near(ivec2 p, ivec2 offset) {
  return texelFetch(u_scene, clamp(p + offset, ivec2(0), last), 0).rgb;
}
void main() {
  last = textureSize(u_scene, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 middle = texelFetch(u_scene, p, 0).rgb;
  vec3 nw = near(p, ivec2(-1, 1)), ne = near(p, ivec2(1, 1));
  vec3 sw = near(p, ivec2(-1, -1)), se = near(p, ivec2(1, -1));
  float m = luma(middle);
  float lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se);
  float lo = min(m, min(min(lnw, lne), min(lsw, lse)));
  float hi = max(m, max(max(lnw, lne), max(lsw, lse)));
  if (hi - lo < max(0.05, hi * 0.125)) {  // no edge here
    o_color = vec4(middle, 1.0);
    return;
  }
  vec2 along = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float damp = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -8.0, 8.0) / 6.0;
  // The mean of the filtered samples at middle + along and middle - along: up to a pixel away
  // from the 3x3 around the pixel, the rest of the reach (a third of a pixel at most, along
  // the edge's main axis) from the two pixels beyond.
  vec2 w = min(abs(along), 1.0);
  float beyond = max(max(abs(along.x), abs(along.y)) - 1.0, 0.0);
  ivec2 two = abs(along.x) > abs(along.y) ? ivec2(2, 0) : ivec2(0, 2);
  vec3 sides = near(p, ivec2(1, 0)) + near(p, ivec2(-1, 0));
  vec3 ends = near(p, ivec2(0, 1)) + near(p, ivec2(0, -1));
  vec3 corners = along.x * along.y > 0.0 ? ne + sw : nw + se;
  vec3 blend = middle * ((1.0 - w.x) * (1.0 - w.y)) +
               0.5 * (sides * (w.x * (1.0 - w.y)) + ends * ((1.0 - w.x) * w.y) +
                      corners * (w.x * w.y));
  blend = mix(blend, 0.5 * (near(p, two) + near(p, -two)), beyond);
  o_color = vec4(blend, 1.0);
}
)";

// Camera-facing quads and ribbons (particles, lines) with a colour per vertex.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_world = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
uniform sampler2D u_texture;
uniform int u_round;  // soft round particles instead of the texture
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 c = v_color;
  if (u_round != 0)
    c.a *= 1.0 - smoothstep(0.5, 1.0, length(v_uv * 2.0 - 1.0));
  else
    c *= texture(u_texture, v_uv);
  o_color = vec4(apply_fog(c.rgb, v_world), c.a);
}
)";

}  // namespace engine::gl::shaders
