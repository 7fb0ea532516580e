// Draws a texture with its alpha inverted.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(c.rgb, 1.0 - c.a) * S;
}
