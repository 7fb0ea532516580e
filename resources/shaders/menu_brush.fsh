// Brush preview: a disc in the drawing colour whose edge softens from the hardness Zb (0..1) outwards.
precision mediump float;

varying vec2 m;

uniform float Zb;
uniform vec4 S;

void main()
{
	float d = length(m - vec2(0.5)) * 2.0;
	gl_FragColor = vec4(S.rgb, S.a * (1.0 - smoothstep(min(Zb, 0.99), 1.0, d)));
}
