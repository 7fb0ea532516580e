// A lasso fill in the drawing colour at opacity H with a full-opacity border of width Zb (u is the distance from the outline).
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform float H;
uniform vec4 S;

void main()
{
	float border = 1.0 - smoothstep(0.0, max(Zb, 0.0001), m.x);
	gl_FragColor = vec4(S.rgb, S.a * mix(H, 1.0, border));
}
