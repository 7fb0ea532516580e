// Draws a texture whose alpha fades to 0 within Zb of its border.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	float edge = min(min(m.x, 1.0 - m.x), min(m.y, 1.0 - m.y));
	c.a *= smoothstep(0.0, max(Zb, 0.0001), edge);
	gl_FragColor = c * S;
}
