// Tiny planet of the texture turned by 90 degrees.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	vec2 p = m - vec2(0.5);
	float r = length(p) * 2.0;
	if (r > 1.0)
		discard;
	float angle = atan(p.y, p.x) / 6.2831853 + 0.5;
	gl_FragColor = texture2D(Nb, vec2(1.0 - r, angle)) * S;
}
