// An ellipse mask in the drawing colour (centre D, n = 1 / semi-axes), soft over the outer Zb of the radius.
precision mediump float;

varying vec2 m;

uniform vec4 S;
uniform vec2 D;
uniform vec2 n;
uniform float Zb;

void main()
{
	float e = length((m - D) * n);
	gl_FragColor = vec4(S.rgb, S.a * (1.0 - smoothstep(1.0 - Zb, 1.0, e)));
}
