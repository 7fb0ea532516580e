// A round vignette mask in the drawing colour, starting at the relative radius Zb.
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

void main()
{
	float d = length(m - vec2(0.5)) * 2.0;
	gl_FragColor = vec4(S.rgb, S.a * smoothstep(min(Zb, 0.99), 1.0, d));
}
