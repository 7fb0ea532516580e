// Merges two brush layers by keeping the stronger mask.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;

void main()
{
	gl_FragColor = max(texture2D(Nb, m), texture2D(Qb, Lb));
}
