// Draws the first texture with its alpha multiplied by the second texture's alpha.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	c.a *= texture2D(Qb, Lb).a;
	gl_FragColor = c * S;
}
