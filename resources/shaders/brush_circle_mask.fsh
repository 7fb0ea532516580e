// Brush mask: H inside radius n around D, falling linearly to 0 at radius v; written to all channels.
precision mediump float;

varying vec2 m;

uniform float n;
uniform float v;
uniform vec2 D;
uniform float H;

void main()
{
	float d = length(m - D);
	float mask = H * clamp((v - d) / max(v - n, 0.0001), 0.0, 1.0);
	gl_FragColor = vec4(mask);
}
