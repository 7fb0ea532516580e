// A linear-gradient mask in the drawing colour (point D, direction n / width).
precision mediump float;

varying vec2 m;

uniform vec4 S;
uniform vec2 D;
uniform vec2 n;

float lineGradient(vec2 p)
{
	return clamp(dot(p - D, n), 0.0, 1.0);
}

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * lineGradient(m));
}
