// Paints a sprite in one colour (u_colorizator, alpha the share of the paint) and keeps its shape
// and its paper shading. Textures are premultiplied.
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_colorizator;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float shade = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    vec3 painted = u_colorizator.rgb * (0.55 * texel.a + 0.45 * shade);
    gl_FragColor = v_color * vec4(mix(texel.rgb, painted, u_colorizator.a), texel.a);
}
