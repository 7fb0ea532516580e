// Red-eye removal inside the circle of radius v around D: red is lowered to the mean of green and blue where it dominates.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 D;
uniform float v;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	float inside = 1.0 - smoothstep(0.8 * v, v, length(m - D));
	float redness = clamp((c.r - max(c.g, c.b)) * 4.0, 0.0, 1.0);
	c.r = mix(c.r, (c.g + c.b) * 0.5, inside * redness);
	gl_FragColor = c * S;
}
