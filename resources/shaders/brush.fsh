// A round brush dab in the drawing colour with hardness Zb (0 soft, 1 hard).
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
	gl_FragColor = vec4(S.rgb, S.a * dab(m));
}
