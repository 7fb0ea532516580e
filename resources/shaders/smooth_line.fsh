// An anti-aliased line across its width: the texture coordinate v runs from 0 to 1 over the width.
precision mediump float;

varying vec2 m;

uniform vec4 S;

void main()
{
	float d = abs(m.y * 2.0 - 1.0);
	gl_FragColor = vec4(S.rgb, S.a * (1.0 - smoothstep(0.7, 1.0, d)));
}
