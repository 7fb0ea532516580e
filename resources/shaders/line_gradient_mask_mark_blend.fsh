// Shows the adjusted image along a linear gradient (point D, direction n / width). The masked part is marked in the colour S.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec2 D;
uniform vec2 n;
uniform vec4 S;

float lineGradient(vec2 p)
{
	return clamp(dot(p - D, n), 0.0, 1.0);
}

void main()
{
	vec4 original = texture2D(Nb, m);
	vec4 adjusted = texture2D(Qb, Lb);
	float f = lineGradient(m);
	vec4 result = mix(original, adjusted, f);
	result.rgb = mix(result.rgb, S.rgb, S.a * 1.0 * f);
	gl_FragColor = result;
}
