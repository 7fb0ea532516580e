// Mixes the second texture over the first by Zb along a linear gradient, plus a vignette of strength H.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform float Zb;
uniform vec2 D;
uniform vec2 n;
uniform float H;

float lineGradient(vec2 p)
{
	return clamp(dot(p - D, n), 0.0, 1.0);
}

float vignette(vec2 p)
{
	return smoothstep(0.5, 1.0, length(p - vec2(0.5)) * 2.0) * H;
}

void main()
{
	float f = clamp(Zb * lineGradient(m) + vignette(m), 0.0, 1.0);
	gl_FragColor = mix(texture2D(Nb, m), texture2D(Qb, Lb), f);
}
