// Shows the adjusted image where the original's luminance, compressed by H, lies in the luminance range v = (low, high) with soft edges Zb.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec2 v;
uniform float Zb;
uniform float H;

float luminance(vec3 c)
{
	return dot(c, vec3(0.3, 0.59, 0.11));
}

float histogramGradient(float l)
{
	return smoothstep(v.x - Zb, v.x, l) * (1.0 - smoothstep(v.y, v.y + Zb, l));
}

void main()
{
	vec4 original = texture2D(Nb, m);
	vec4 adjusted = texture2D(Qb, Lb);
	float f = histogramGradient(luminance(original.rgb) * H);
	vec4 result = mix(original, adjusted, f);
	gl_FragColor = result;
}
