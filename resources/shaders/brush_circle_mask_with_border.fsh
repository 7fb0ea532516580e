// Brush mask (H inside radius n around D, easing to 0 at v) with a thin outline at radius v.
precision mediump float;

varying vec2 m;

uniform float n;
uniform float v;
uniform vec2 D;
uniform float H;

void main()
{
	float d = length(m - D);
	float mask = H * (1.0 - smoothstep(min(n, v - 0.0001), v, d));
	float border = 1.0 - smoothstep(0.0, 0.01, abs(d - v));
	gl_FragColor = vec4(max(mask, border));
}
