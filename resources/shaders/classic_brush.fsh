// A hard round dab in the drawing colour with an anti-aliased edge.
precision mediump float;

varying vec2 m;

uniform vec4 S;

float classicDab(vec2 p)
{
	return 1.0 - smoothstep(0.94, 1.0, length(p - vec2(0.5)) * 2.0);
}

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * classicDab(m));
}
