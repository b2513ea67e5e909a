// Lifts a sprite towards white, as a flash of light over paper. Textures are premultiplied.
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = v_color * vec4(mix(texel.rgb, vec3(texel.a), 0.45), texel.a);
}
