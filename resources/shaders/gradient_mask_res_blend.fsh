// Mixes the original (first texture) and the result (second) by the alpha of a gradient mask (third).
precision mediump float;

varying vec2 m;
varying vec2 Lb;
varying vec2 Mb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform sampler2D Tb;

void main()
{
	gl_FragColor = mix(texture2D(Nb, m), texture2D(Qb, Lb), texture2D(Tb, Mb).a);
}
