// Merges two brush layers by laying the second over the first.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;

void main()
{
	vec4 a = texture2D(Nb, m);
	vec4 b = texture2D(Qb, Lb);
	gl_FragColor = b + a * (1.0 - b.a);
}
