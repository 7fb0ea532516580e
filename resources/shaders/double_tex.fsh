// Draws the second texture masked by the alpha of the first (the brush); Pc > 0.5 drops fully transparent fragments.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform float Pc;

void main()
{
	vec4 colour = texture2D(Qb, Lb);
	colour.a *= texture2D(Nb, m).a;
	if (Pc > 0.5 && colour.a <= 0.0)
		discard;
	gl_FragColor = colour;
}
