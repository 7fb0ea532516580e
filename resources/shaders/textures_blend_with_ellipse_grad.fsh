// Mixes the second texture over the first by Zb outside an ellipse (centre D, n = 1 / semi-axes).
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform float Zb;
uniform vec2 D;
uniform vec2 n;

float ellipseGradient(vec2 p)
{
	return clamp(length((p - D) * n), 0.0, 1.0);
}

void main()
{
	float f = clamp(Zb * ellipseGradient(m), 0.0, 1.0);
	gl_FragColor = mix(texture2D(Nb, m), texture2D(Qb, Lb), f);
}
