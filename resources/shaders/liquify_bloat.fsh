// Liquify displacement field (rg, 0.5 = none), brush centre D, radius Zb, strength H: swells away from the centre.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 D;
uniform float Zb;
uniform float H;

float falloff()
{
	float d = length(m - D) / max(Zb, 0.0001);
	return H * (1.0 - smoothstep(0.0, 1.0, d));
}

void main()
{
	vec4 field = texture2D(Nb, m);
	vec2 shift = field.rg - 0.5;
	shift -= (m - D) * falloff();
	gl_FragColor = vec4(clamp(shift + 0.5, 0.0, 1.0), field.ba);
}
