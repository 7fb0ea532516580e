// A disc in the drawing colour fading from the centre to the edge.
precision mediump float;

varying vec2 m;

uniform vec4 S;

void main()
{
	float d = length(m - vec2(0.5)) * 2.0;
	gl_FragColor = vec4(S.rgb, S.a * (1.0 - smoothstep(0.0, 1.0, d)));
}
