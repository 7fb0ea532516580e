// The first texture minus the second, clamped at 0, with the first's alpha.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;

void main()
{
	vec4 a = texture2D(Nb, m);
	gl_FragColor = vec4(max(a.rgb - texture2D(Qb, Lb).rgb, 0.0), a.a);
}
