// Decoration: three soft balls in the drawing colour circling the centre with the phase Zb.
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

void main()
{
	float alpha = 0.0;
	for (int i = 0; i < 3; i++) {
		float angle = Zb + float(i) * 2.0943951;
		vec2 centre = vec2(0.5) + 0.3 * vec2(cos(angle), sin(angle));
		alpha = max(alpha, 1.0 - smoothstep(0.05, 0.15, length(m - centre)));
	}
	gl_FragColor = vec4(S.rgb, S.a * alpha);
}
