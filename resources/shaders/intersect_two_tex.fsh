// The intersection of two masks: the first texture with the second's alpha multiplied in.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(c.rgb, c.a * texture2D(Qb, Lb).a);
}
