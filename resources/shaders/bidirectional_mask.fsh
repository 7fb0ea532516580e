// A two-sided gradient mask in the drawing colour (centre line through D, n / width).
precision mediump float;

varying vec2 m;

uniform vec4 S;
uniform vec2 D;
uniform vec2 n;

float bidirectGradient(vec2 p)
{
	return clamp(abs(dot(p - D, n)), 0.0, 1.0);
}

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * bidirectGradient(m));
}
