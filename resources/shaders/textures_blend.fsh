// Mixes the second texture over the first by Zb.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform float Zb;

void main()
{
	float f = clamp(Zb, 0.0, 1.0);
	gl_FragColor = mix(texture2D(Nb, m), texture2D(Qb, Lb), f);
}
