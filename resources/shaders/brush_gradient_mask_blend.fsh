// Mixes the original and the edited image by a brush mask (third texture) times a linear gradient (point D, n / width).
precision mediump float;

varying vec2 m;
varying vec2 Lb;
varying vec2 Mb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform sampler2D Tb;
uniform vec2 D;
uniform vec2 n;

float lineGradient(vec2 p)
{
	return clamp(dot(p - D, n), 0.0, 1.0);
}

void main()
{
	float f = texture2D(Tb, Mb).a * lineGradient(m);
	gl_FragColor = mix(texture2D(Nb, m), texture2D(Qb, Lb), f);
}
