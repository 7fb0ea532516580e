// Draws a texture inside a frame of width Zb (texture coordinates) in the drawing colour.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;

void main()
{
	if (min(min(m.x, 1.0 - m.x), min(m.y, 1.0 - m.y)) < Zb)
		gl_FragColor = S;
	else
		gl_FragColor = texture2D(Nb, m);
}
