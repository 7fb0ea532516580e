// Magnifier loupe with a darkened rim: the texture inside the circle of radius Zb whose box starts at n.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec2 n;

void main()
{
	vec2 centre = n + vec2(Zb);
	float d = length(m - centre);
	float edge = 0.02 * Zb;
	vec4 c = texture2D(Nb, m);
	c.rgb *= 1.0 - 0.3 * smoothstep(0.85 * Zb, Zb, d);
	gl_FragColor = vec4(c.rgb, c.a * (1.0 - smoothstep(Zb - edge, Zb, d)));
}
