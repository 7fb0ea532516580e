// A circle outline in the drawing colour; Zb is the line width as a fraction of the radius.
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

void main()
{
	float d = length(m - vec2(0.5)) * 2.0;
	float w = max(Zb, 0.01);
	float ring = smoothstep(1.0 - w * 1.5, 1.0 - w, d) * (1.0 - smoothstep(1.0 - w * 0.5, 1.0, d));
	gl_FragColor = vec4(S.rgb, S.a * ring);
}
