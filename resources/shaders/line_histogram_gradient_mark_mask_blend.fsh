// Shows the adjusted image along a linear gradient, limited to the original's luminance range v = (low, high) with soft edges Zb. The masked part is marked in the colour S.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec2 D;
uniform vec2 n;
uniform vec2 v;
uniform float Zb;
uniform vec4 S;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

float lineGradient(vec2 p)
{
	return clamp(dot(p - D, n), 0.0, 1.0);
}

float histogramGradient(float l)
{
	return smoothstep(v.x - Zb, v.x, l) * (1.0 - smoothstep(v.y, v.y + Zb, l));
}

void main()
{
	vec4 original = texture2D(Nb, m);
	vec4 adjusted = texture2D(Qb, Lb);
	float f = lineGradient(m) * histogramGradient(luminance(original.rgb));
	vec4 result = mix(original, adjusted, f);
	result.rgb = mix(result.rgb, S.rgb, S.a * 1.0 * f);
	gl_FragColor = result;
}
