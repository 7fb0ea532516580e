// A tab-bar texture cut to a circle, tinted by the drawing colour.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m) * S;
	c.a *= 1.0 - smoothstep(0.96, 1.0, length(m - vec2(0.5)) * 2.0);
	gl_FragColor = c;
}
