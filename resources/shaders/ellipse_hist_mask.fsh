// An ellipse mask (centre D, n = 1 / semi-axes) limited to the image's (texture's) luminance range v = (low, high) with soft edges Zb.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;
uniform vec2 D;
uniform vec2 n;
uniform vec2 v;
uniform float Zb;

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
	float e = length((m - D) * n);
	float f = (1.0 - step(1.0, e)) * histogramGradient(luminance(texture2D(Nb, m).rgb));
	gl_FragColor = vec4(S.rgb, S.a * f);
}
