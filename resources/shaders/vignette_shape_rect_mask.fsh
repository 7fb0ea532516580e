// A rectangular vignette mask in the drawing colour, starting at the relative distance Zb.
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

void main()
{
	float d = max(abs(m.x - 0.5), abs(m.y - 0.5)) * 2.0;
	gl_FragColor = vec4(S.rgb, S.a * smoothstep(min(Zb, 0.99), 1.0, d));
}
