// Draws an object texture whose alpha fades out smoothly within Zb of its border.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	vec2 e = min(m, 1.0 - m) / max(Zb, 0.0001);
	c.a *= smoothstep(0.0, 1.0, min(e.x, e.y));
	gl_FragColor = c * S;
}
