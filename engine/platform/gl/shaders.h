#pragma once
// GLSL sources of the renderer's programs.
namespace engine::gl::shaders {

// Meshes, one instance per object: a diffuse light, ambient and fog.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normal_matrix;
layout(location = 10) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec4 u_uv_transform;  // scale in xy, offset in zw
uniform mat4 u_shadow_view_projection;
uniform mat4 u_still_shadow_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_shadow;
out vec3 v_still_shadow;
out vec4 v_color;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_color = a_color;
  v_world = world.xyz;
  v_shadow = (u_shadow_view_projection * world).xyz * 0.5 + 0.5;
  v_still_shadow = (u_still_shadow_view_projection * world).xyz * 0.5 + 0.5;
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
uniform sampler2DShadow u_shadow_map;        // what moves
uniform sampler2DShadow u_still_shadow_map;  // the still scenery, over more ground
uniform float u_shadow_strength;  // 0: no shadows in this view
uniform float u_shadow_texel;
uniform float u_still_shadow_texel;
uniform int u_plain;     // 1: the texture's average colour instead of the texture
uniform vec4 u_average;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_shadow;
in vec3 v_still_shadow;
in vec4 v_color;
out vec4 o_color;
// How much of the sun one map lets through: four filtered lookups, each itself
// a 2x2 average, so shadow edges come out soft.
float lit_in(sampler2DShadow map, vec3 at, float texel) {
  float d = texel * 0.75;
  float ref = at.z - 0.0015;
  return 0.25 * (texture(map, vec3(at.xy + vec2(-d, -d), ref)) +
                 texture(map, vec3(at.xy + vec2(d, -d), ref)) +
                 texture(map, vec3(at.xy + vec2(-d, d), ref)) +
                 texture(map, vec3(at.xy + vec2(d, d), ref)));
}
// Shadows reach as far as the moving map does; the still map always covers more.
float sunlit() {
  if (u_shadow_strength <= 0.0 || any(lessThan(v_shadow, vec3(0.0))) ||
      any(greaterThan(v_shadow, vec3(1.0))))
    return 1.0;
  float lit = min(lit_in(u_shadow_map, v_shadow, u_shadow_texel),
                  lit_in(u_still_shadow_map, v_still_shadow, u_still_shadow_texel));
  return 1.0 - u_shadow_strength * (1.0 - lit);
}
void main() {
  vec4 c = (u_plain != 0 ? u_average : texture(u_texture, v_uv)) * u_color * v_color;
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    if (diffuse > 0.0) diffuse *= sunlit();
    c.rgb *= u_ambient + u_light_color * diffuse;
  }
  o_color = vec4(apply_fog(c.rgb, v_world), c.a);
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
// corners of a pixel differ enough in brightness, it blends along the edge they show.
inline constexpr const char* kSmoothVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSmoothFragment = R"(#version 330 core
uniform sampler2D u_scene;
uniform vec2 u_texel;
in vec2 v_uv;
out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 offset) { return texture(u_scene, v_uv + offset * u_texel).rgb; }
ivec2 last;
float corner(ivec2 p, ivec2 offset) {
  return luma(texelFetch(u_scene, clamp(p + offset, ivec2(0), last), 0).rgb);
}
void main() {
  last = textureSize(u_scene, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 middle = texelFetch(u_scene, p, 0).rgb;
  float m = luma(middle);
  float nw = corner(p, ivec2(-1, 1)), ne = corner(p, ivec2(1, 1));
  float sw = corner(p, ivec2(-1, -1)), se = corner(p, ivec2(1, -1));
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) {  // no edge here
    o_color = vec4(middle, 1.0);
    return;
  }
  vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -8.0, 8.0);
  vec3 near_pair = 0.5 * (at(along * (-1.0 / 6.0)) + at(along * (1.0 / 6.0)));
  vec3 wide = near_pair * 0.5 + 0.25 * (at(along * -0.5) + at(along * 0.5));
  float w = luma(wide);
  o_color = vec4(w < lo || w > hi ? near_pair : wide, 1.0);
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
