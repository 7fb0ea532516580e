// An inverted round brush dab: the drawing colour everywhere but the dab (hardness Zb).
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

float dab(vec2 p)
{
	return 1.0 - smoothstep(min(Zb, 0.99), 1.0, length(p - vec2(0.5)) * 2.0);
}

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * (1.0 - dab(m)));
}
